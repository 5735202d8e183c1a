// The entry point of the window display module, the one function it exports.
// The program loads the module only when it opens a window, so that SDL and
// the window system's libraries are loaded then and not at every start.
//
// filtr_open_window_display opens the window, titled `title`, on the window
// system `windowSystem` (an SDL video driver: "x11", "wayland"); nullptr when
// it cannot be opened there. The caller owns the display and destroys it
// before it closes the module, whose code the display runs.
#pragma once

#include "graphics/display.hpp"

extern "C" {

[[gnu::visibility("default")]] filtr::Display* filtr_open_window_display(const char* title,
                                                                         const char* windowSystem);
}

namespace filtr {

inline constexpr const char* kWindowDisplayEntry = "filtr_open_window_display";

using WindowDisplayEntry = decltype(filtr_open_window_display);

}  // namespace filtr
