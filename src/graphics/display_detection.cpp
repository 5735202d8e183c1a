/*
 * Tries the terminal's own pixel graphics first and a window second, and hands the caller
 * ownership of the display obtained, or nullptr. The replies to two terminal queries choose the
 * protocol, the picture area and the sixel limit, so both are done before the terminal display is
 * built.
 */
#include "graphics/display_detection.hpp"

#include "graphics/terminal_display.hpp"
#include "graphics/terminal_graphics.hpp"
#include "graphics/window_display_module.hpp"

namespace filtr {

namespace {

std::unique_ptr<Display> TerminalDisplayIfAny(TerminalChannel& terminal,
                                              std::chrono::milliseconds timeout) {
  const auto reply = terminal.QueryUntilDeviceAttributes(kTerminalGraphicsQuery, timeout);
  if (!reply)
    return nullptr;
  const TerminalGraphics protocol = TerminalGraphicsOf(*reply);
  if (protocol == TerminalGraphics::None)
    return nullptr;
  // No reply here becomes an empty string rather than a failure: the first reply already proved
  // graphics support. This query gets the full timeout again, so the default 200 ms can be spent
  // twice.
  const std::string room =
      terminal.QueryUntilDeviceAttributes(kPictureRoomQuery, timeout).value_or("");
  const auto area =
      TextAreaOf(room, WindowSize{.cells = terminal.CellCount(), .pixels = terminal.PixelSize()});
  return std::make_unique<TerminalDisplay>(terminal, protocol, area, SixelLimitOf(room));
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
