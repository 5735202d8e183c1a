// The graphics screen in the user's terminal, in sixel or kitty graphics:
// the picture replaces the text screen, which is suspended while it is
// shown and redrawn exactly as it was when the display closes.
#pragma once

#include "graphics/display.hpp"
#include "graphics/terminal_graphics.hpp"
#include "terminal/terminal_channel.hpp"

namespace filtr {

class TerminalDisplay final : public Display {
 public:
  // `scale` enlarges each pixel for terminals with many pixels (sixel only).
  TerminalDisplay(TerminalChannel& terminal, TerminalGraphics protocol, int scale);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Show(const Framebuffer& frame) override;
  std::optional<Key> TakeKey() override { return std::nullopt; }

 private:
  TerminalChannel& terminal_;
  TerminalGraphics protocol_;
  int scale_;
};

}  // namespace filtr
