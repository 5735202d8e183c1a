// The quasi-polynomial (asymmetric) bandpass: a chain of n shunt LC resonators
// coupled to one another and to the two terminations by series capacitors that
// act as admittance inverters.
//
// Fills `lowerOmega`, `upperOmega`, `bandwidthOmega`, `omega` and
// `relativeBandwidth` (by the narrow-band or the wide-band rule), the two
// termination conductances, tabB[1..n] (resonator inductance, nH), tabA[1..n]
// (resonator capacitance after the coupling contributions, pF, may be
// negative), tabH[0..n] (coupling capacitances Cs1..Csn+1, pF) and the working
// tables tabE (resonator capacitance, F), tabG (inverter admittance, S) and
// tabF[0], tabF[n] (end corrections, F).
//
// Under the narrow-band rule the end inverters equal the terminations exactly,
// so the end coupling capacitances tabH[0] and tabH[n] are +infinity by
// definition (the end resonators connect straight to their terminations) and
// their end corrections take their limit 0.
#pragma once

#include "model/design_state.hpp"

namespace filtr {

// The narrow-band rule is taken when upper / lower edge is not above this.
inline constexpr Real kNarrowBandLimit = 1.05;

void ScaleBandPassQuasiPolynomial(DesignState& state);

}  // namespace filtr
