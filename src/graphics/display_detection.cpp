#include "graphics/display_detection.hpp"

#include <algorithm>

#include "graphics/terminal_display.hpp"
#include "graphics/terminal_graphics.hpp"
#include "graphics/window_display_module.hpp"

namespace filtr {

namespace {

// The whole factor by which the picture fits the terminal's pixels.
int TerminalScale(TerminalChannel& terminal) {
  const auto size = terminal.PixelSize();
  if (!size)
    return 1;
  return std::max(1,
                  std::min(size->first / Framebuffer::kWidth, size->second / Framebuffer::kHeight));
}

std::unique_ptr<Display> TerminalDisplayIfAny(TerminalChannel& terminal,
                                              std::chrono::milliseconds timeout) {
  const auto reply = terminal.QueryUntilDeviceAttributes(kTerminalGraphicsQuery, timeout);
  if (!reply)
    return nullptr;
  const TerminalGraphics protocol = TerminalGraphicsOf(*reply);
  if (protocol == TerminalGraphics::None)
    return nullptr;
  const int scale = protocol == TerminalGraphics::Sixel ? TerminalScale(terminal) : 1;
  return std::make_unique<TerminalDisplay>(terminal, protocol, scale);
}

}  // namespace

std::unique_ptr<Display> DetectDisplay(TerminalChannel* terminal, const DetectionOptions& options) {
  if (terminal && options.terminalGraphics == TerminalGraphicsProbe::Query) {
    if (auto display = TerminalDisplayIfAny(*terminal, options.answerTimeout))
      return display;
  }
  if (options.window == WindowProbe::IfWindowSystem)
    return OpenWindowDisplay(options.windowTitle);
  return nullptr;
}

}  // namespace filtr
