// The approximate passband loss caused by the finite quality factor of the
// reactive elements: 4.343 · (g[1] + … + g[n]) / effectiveQ dB, where the
// bandpass kinds refer the entered Q to the prototype by their relative
// bandwidth. Fills `effectiveQ` and `approxLossDb`.
#pragma once

#include "model/design_state.hpp"

namespace filtr {

void EstimateLoss(DesignState& state);

}  // namespace filtr
