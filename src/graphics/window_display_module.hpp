// The window display, from its loadable module. When a window system is
// reachable (SDL_VIDEODRIVER names one, or WAYLAND_DISPLAY or DISPLAY is
// set), the module is loaded from the program's own folder (the build's),
// from <prefix>/lib/filtr when the program is installed in <prefix>/bin, or
// from the file that FILTR_WINDOW_DISPLAY_MODULE names, and opens the window.
// Without a window system nothing is loaded. A module that is missing,
// cannot be loaded or lacks its entry point counts as a window that cannot
// be opened: the caller gets nullptr, as when SDL finds no display.
#pragma once

#include <memory>
#include <string>

#include "graphics/display.hpp"

namespace filtr {

// The window, holding the module loaded until it is destroyed; nullptr
// when there is none.
std::unique_ptr<Display> OpenWindowDisplay(const std::string& title);

}  // namespace filtr
