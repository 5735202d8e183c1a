// A place where the graphics screen is shown: the terminal's own pixel
// graphics or a window. Opening one takes the screen over; destroying it
// gives the screen back as it was.
#pragma once

#include <cstdint>
#include <optional>

#include "graphics/framebuffer.hpp"
#include "terminal/key.hpp"

namespace filtr {

// Whether a display still shows the screen: a window whose window system
// went away (its server ended, its connection was cut) is lost for good.
enum class DisplayState : std::uint8_t { Open, Lost };

class Display {
 public:
  virtual ~Display() = default;

  // Shows the picture as it is now.
  virtual void Show(const Framebuffer& frame) = 0;

  // A key the display received itself (a window's keyboard), without
  // waiting; nullopt when none is pending or the display has no keyboard of
  // its own. Closing a window counts as a key, and so does losing it.
  virtual std::optional<Key> TakeKey() = 0;

  // Lost once the display can show nothing more; it then shows nothing and
  // its keys are over, and it is only destroyed.
  virtual DisplayState State() const { return DisplayState::Open; }
};

}  // namespace filtr
