// The graphics screen in the user's terminal, in sixel or kitty graphics:
// the picture replaces the text screen, which is suspended while it is
// shown and redrawn exactly as it was when the display closes. The picture
// is fitted to the terminal's text area (FitPicture), so that it shows whole
// without scrolling.
#pragma once

#include <optional>

#include "graphics/display.hpp"
#include "graphics/terminal_graphics.hpp"
#include "terminal/terminal_channel.hpp"

namespace filtr {

class TerminalDisplay final : public Display {
 public:
  // `area` is the terminal's text area and `sixelLimit` the largest sixel
  // picture it takes, each nullopt when it is not known.
  TerminalDisplay(TerminalChannel& terminal, TerminalGraphics protocol,
                  const std::optional<TextArea>& area,
                  const std::optional<PictureSize>& sixelLimit);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Show(const Framebuffer& frame) override;
  std::optional<Key> TakeKey() override { return std::nullopt; }

 private:
  TerminalChannel& terminal_;
  TerminalGraphics protocol_;
  PictureSize size_;
  std::optional<TextArea> area_;
};

}  // namespace filtr
