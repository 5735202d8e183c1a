// The two-port quantities of the analysis: the chain (ABCD) matrix of a ladder
// from its source port (1) to its load port (2), and the scattering parameters
// it has between two real reference resistances.
//
//   V1 = A·V2 + B·I2,  I1 = C·V2 + D·I2   (I2 flowing out into the load)
//
// The S-parameters are power-wave parameters: with port 1 referred to the
// source resistance and port 2 to the load resistance, |S21|² is the transducer
// gain, the power in the load against the power the source could deliver.
// A ladder of R, L and C is reciprocal: its chain matrix has AD − BC = 1
// exactly, so S12 is S21 (taken as such rather than from the determinant,
// which loses every digit deep in a stopband).
#pragma once

#include <complex>

#include "model/design_state.hpp"

namespace filtr {

using Complex = std::complex<Real>;

struct ChainMatrix {
  Complex a{1};
  Complex b{0};
  Complex c{0};
  Complex d{1};
};

struct SParameters {
  Complex s11;
  Complex s21;
  Complex s12;
  Complex s22;
};

// The S-parameters of the chain between the reference resistances of its ports.
SParameters SParametersOf(const ChainMatrix& chain, Real port1Ohms, Real port2Ohms);

// 20·log10|s|, and its negative, the loss.
Real Decibels(Complex s);
Real LossDb(Complex s);

// The phase of s in degrees, −180 to 180.
Real PhaseDegrees(Complex s);

}  // namespace filtr
