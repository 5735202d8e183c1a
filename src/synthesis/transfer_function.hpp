// The transfer function of a lowpass prototype: S21(s) of the lossless ladder
// between its terminations, with its cutoff at 1 rad/s by the definition of
// its response (the 3.01 dB point or the ripple edge),
//
//   S21(s) = gain · Π_k (s² + zeroOmega_k²) / Π_i (s − pole_i),
//
// its n poles in the left half-plane (complex ones in conjugate pairs), its
// finite transmission zeros on the jω axis (none for an all-pole response,
// each listed once for its pair ±j·ω) and the gain that makes the largest
// |S21| on the jω axis 1. When the response knows its reflection zeros in
// closed form (the zeros of S11: the passband maxima of Butterworth,
// Chebyshev and elliptic responses) it lists them; the ladder synthesis
// finds them from the Feldtkeller equation otherwise.
#pragma once

#include <array>

#include "model/ladder_network.hpp"
#include "synthesis/polynomial.hpp"

namespace filtr {

inline constexpr int kMaxTransferZeros = kMaxSections / 2;

struct TransferFunction {
  int order = 0;
  std::array<WideComplex, kMaxSections> poles{};
  int zeroCount = 0;
  std::array<Wide, kMaxTransferZeros> zeroOmegas{};  // ascending
  Wide gain = 1;
  Wide stopbandOmega = 0;       // elliptic: where the loss first reaches the asked attenuation
  int reflectionZeroCount = 0;  // 0: not known in closed form
  std::array<WideComplex, kMaxSections> reflectionZeros{};

  // S21 at the complex frequency s.
  WideComplex At(WideComplex s) const;
  // The loss in dB at ω rad/s, −20·log10|S21(jω)|.
  Wide LossDbAt(Wide omega) const;
};

}  // namespace filtr
