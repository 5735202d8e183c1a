// The terminal's own notice, shown while the window is too small for the
// 80 x 25 screen.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

inline constexpr Cp866String kTerminalTooSmall{
    "Окно терминала меньше 80 x 25 знаков: увеличьте его, чтобы продолжить."};

}  // namespace filtr::texts
