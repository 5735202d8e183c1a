// A place where the graphics screen is shown: the terminal's own pixel
// graphics or a window. Opening one takes the screen over; destroying it
// gives the screen back as it was.
#pragma once

#include <optional>

#include "graphics/framebuffer.hpp"
#include "terminal/key.hpp"

namespace filtr {

class Display {
 public:
  virtual ~Display() = default;

  // Shows the picture as it is now.
  virtual void Show(const Framebuffer& frame) = 0;

  // A key the display received itself (a window's keyboard), without
  // waiting; nullopt when none is pending or the display has no keyboard of
  // its own. Closing a window counts as a key.
  virtual std::optional<Key> TakeKey() = 0;
};

}  // namespace filtr
