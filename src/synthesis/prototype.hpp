// The normalised lowpass prototype g[0..n+1] (terminations and cutoff equal to
// 1) for Butterworth and Chebyshev responses, two-sided or one-sided.
//
// The routines fill g[0..n+1] and leave the entries above n + 1 as they were.
// The one-sided routines leave 100 in g[n+1]; the design cycle replaces it with
// the ratio of source to load resistance (ComputePrototypeValues does both).
// The routines make no checks: n must be 2 to 20, and a Chebyshev ripple must
// be above 0 dB (CheckDesign refuses the rest).
#pragma once

#include "model/design_state.hpp"

namespace filtr {

// 2 / (e^x − e^−x), the reciprocal of sinh; x must not be 0.
Real Csch(Real x);
// (e^x + e^−x) / (e^x − e^−x); x must not be 0.
Real Coth(Real x);

void ButterworthTwoSided(int n, PrototypeValues& g);
void ButterworthOneSided(int n, PrototypeValues& g);
void ChebyshevTwoSided(int n, Real rippleDb, PrototypeValues& g);
void ChebyshevOneSided(int n, Real rippleDb, PrototypeValues& g);

// g[n+1] := sourceOhms / loadOhms, so that the source-side termination shown
// by the later stages (g[n+1] · loadOhms) is the entered source resistance.
void ApplyOneSidedRatio(DesignState& state);

// The prototype stage of a design cycle: the routine for the chosen response
// and termination, then the one-sided ratio where it applies.
void ComputePrototypeValues(DesignState& state);

}  // namespace filtr
