// The unit constants of the synthesis: entered frequencies are in MHz, element
// values are kept in nH and pF.
#pragma once

#include <numbers>

#include "model/design_state.hpp"

namespace filtr {

// MHz to angular frequency in rad/s: 2·π·10^6, one constant of Real precision.
inline constexpr Real kRadPerSecondPerMHz = 2 * std::numbers::pi * 1e6;
inline constexpr Real kNanoPerUnit = 1e9;   // henries to nanohenries
inline constexpr Real kPicoPerUnit = 1e12;  // farads to picofarads

}  // namespace filtr
