// The polynomial (symmetric) bandpass: every prototype element becomes an LC
// resonator tuned to the geometric centre of the band, for both dual variants.
//
// Fills `lowerOmega`, `upperOmega`, `bandwidthOmega`, `relativeBandwidth`
// (against the arithmetic mean of the edges), `omega` (the geometric mean),
// the two terminations, tabC/tabD (variant 1, pF/nH) and tabA/tabB (variant 2)
// for indices 1..n. Variant 1 starts with a shunt resonator at the load end,
// variant 2 with a series one.
#pragma once

#include "model/design_state.hpp"

namespace filtr {

void ScaleBandPassPolynomial(DesignState& state);

}  // namespace filtr
