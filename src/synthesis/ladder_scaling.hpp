// Lowpass and highpass ladders: the prototype scaled to capacitances (pF) and
// inductances (nH) at the entered cutoff frequency and load resistance.
//
// Both fill `omega`, `loadResistance`, `sourceResistance`, tabA[1..n] (the
// capacitance of each position) and tabB[1..n] (the inductance of each
// position); entry 0 and the entries above n are not written. Which of the two
// a variant takes for each position is the business of LadderVariant.
#pragma once

#include "model/design_state.hpp"

namespace filtr {

void ScaleLowPass(DesignState& state);
void ScaleHighPass(DesignState& state);

}  // namespace filtr
