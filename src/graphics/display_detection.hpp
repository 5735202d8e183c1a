// Finding where the graphics screen can be shown, in this order:
//   1. the terminal's own pixel graphics, when its answer to the
//      device-attributes query lists sixel (attribute 4) or it answers the
//      kitty graphics query: the picture replaces the text screen in the
//      same terminal, so it works over SSH; a second query asks for the
//      room the picture has there (kPictureRoomQuery), to fit it;
//   2. a 640 × 480 window, when a window system is reachable and the window
//      display module loads (window_display_module.hpp);
//   3. nothing: the caller reports "graphics hardware not detected".
// A terminal that does not answer within the timeout has no pixel graphics,
// so detection never hangs. Tests and callers can switch each step off.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/display.hpp"
#include "terminal/terminal_channel.hpp"

namespace filtr {

enum class TerminalGraphicsProbe : std::uint8_t { Query, Skip };
enum class WindowProbe : std::uint8_t { IfWindowSystem, Skip };

struct DetectionOptions {
  TerminalGraphicsProbe terminalGraphics = TerminalGraphicsProbe::Query;
  WindowProbe window = WindowProbe::IfWindowSystem;
  std::chrono::milliseconds answerTimeout{200};
  std::string windowTitle = "filtr";
};

// The display to use, already showing a black screen; nullptr when none.
std::unique_ptr<Display> DetectDisplay(TerminalChannel* terminal, const DetectionOptions& options);

}  // namespace filtr
