// The unit constants, each defined once: frequencies are entered in MHz,
// element values are computed in henries and farads and kept in nH and pF,
// delays are shown in ns.
#pragma once

#include <numbers>

#include "base/real.hpp"

namespace filtr {

inline constexpr Real kHertzPerMHz = 1e6;
// Hz to angular frequency in rad/s: 2·π.
inline constexpr Real kRadPerSecondPerHertz = 2 * std::numbers::pi;
// MHz to angular frequency in rad/s: 2·π·10^6, one constant of Real precision.
inline constexpr Real kRadPerSecondPerMHz = kRadPerSecondPerHertz * kHertzPerMHz;
inline constexpr Real kNanoPerUnit = 1e9;   // henries to nanohenries
inline constexpr Real kPicoPerUnit = 1e12;  // farads to picofarads
inline constexpr Real kNanosecondsPerSecond = 1e9;

}  // namespace filtr
