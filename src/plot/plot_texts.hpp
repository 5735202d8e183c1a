// The labels of the response plots, code page 866.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

inline constexpr Cp866String kPlotFrequencyUnit{"МГц"};
inline constexpr Cp866String kPlotLevelTitle{"|S21|, |S11|, dB"};
inline constexpr Cp866String kPlotDelayTitle{"задержка, нс"};
inline constexpr Cp866String kPlotS21{"|S21|"};
inline constexpr Cp866String kPlotS11{"|S11|"};
inline constexpr Cp866String kPlotDelay{"задержка"};

}  // namespace filtr::texts
