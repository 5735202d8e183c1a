// The last steps every all-pole lowpass prototype shares: from the roots of
// its denominator (or of its squared magnitude) to a TransferFunction whose
// 3.01 dB point is at 1 rad/s and whose |S21(0)| is 1.
//
// AllPoleTransfer takes the n poles of a response at any frequency scale. It
// refuses (returns order 0) when a pole is not strictly in the left
// half-plane, when there are more than kMaxSections of them, or when the
// complex ones do not come in conjugate pairs; otherwise it makes the pairs
// exact conjugates, finds the frequency at which |S21|² = 1/2 to the precision
// of Wide, scales the poles by it and sets gain = Π(−pole).
//
// PolesOfSquaredMagnitude takes Q with |S21(jω)|² = 1/Q(ω²) (Q(0) = 1,
// Q > 0 on the real axis) and returns the n left-half-plane poles: the roots
// x of Q give the poles s = −√(−x), one of each pair ±√(−x).
#pragma once

#include <vector>

#include "synthesis/polynomial.hpp"
#include "synthesis/transfer_function.hpp"

namespace filtr {

TransferFunction AllPoleTransfer(const std::vector<WideComplex>& poles);

std::vector<WideComplex> PolesOfSquaredMagnitude(const WidePolynomial& q);

// |S21(jω)|² of the all-pole function with these poles and |S21(0)| = 1.
Wide AllPolePowerGain(const std::vector<WideComplex>& poles, Wide omega);

}  // namespace filtr
