// The finite quality factors of the built elements, as the analysis and the
// SPICE export model them at each angular frequency ω:
//   an inductor L has the series resistance ω·L / QL,
//   a capacitor C has the parallel conductance ω·|C| / QC.
// Both losses grow with frequency, so each element keeps its Q at every
// frequency. An infinite Q is an ideal element. The magnitude of C keeps the
// conductance a loss for the negative capacitances an unrealisable coupled-
// resonator design can have.
#pragma once

#include <limits>

#include "model/design_state.hpp"

namespace filtr {

inline constexpr Real kIdealQ = std::numeric_limits<Real>::infinity();

struct QualityFactors {
  Real inductorQ = kIdealQ;
  Real capacitorQ = kIdealQ;
};

inline constexpr QualityFactors kLossless{};

}  // namespace filtr
