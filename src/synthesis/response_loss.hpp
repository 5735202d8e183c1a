// The loss of a response's lowpass prototype read without its transfer
// function's poles: what the order selection (synthesis/order_selection.hpp)
// reads of each order. Each response is taken as PrototypeTransferOf takes
// it (the state's ripple, attenuation, phase error and cutoff definition, the
// order given apart), with its 1 rad/s where that transfer function has it:
//
//   Butterworth  10·log10(1 + ω^2n);
//   Chebyshev    10·log10(1 + ε²·Tn(ω)²), Tn = cosh(n·acosh ω) above 1;
//   Bessel, linear phase   |S21(jω)|² = D(0)² / |D(jω)|² from the
//                denominator D its transfer function's poles are the roots
//                of (responses.hpp), as the power denominator in ω²;
//   Gaussian, Legendre     |S21(jω)|² = 1 / Q(ω²) from its own Q;
//   elliptic     the stopband edge of the degree equation
//                (EllipticStopbandEdge), the order 2, which has no finite
//                zero, 10·log10(1 + εp²·ω⁴).
//
// The power denominators of Bessel, Gaussian and Legendre depend on n alone
// and are normalised once per process, each to its 3.01 dB point at
// 1 rad/s (the lowest ω at which |S21|² = 1/2, as AllPoleTransfer finds
// it); the linear-phase ones once per phase error and thread, from the
// equiripple designs its transfer function keeps. A cutoff at the 3.01 dB
// point of a Chebyshev or elliptic response scales ω by that point's closed
// form (cosh(acosh(1/ε)/n); EllipticHalfPowerOmega).
//
// None where PrototypeTransferOf has no transfer function: a ripple of
// 0 dB (Chebyshev), a degree equation whose selectivity is 1 to the
// precision of Wide (elliptic), a linear-phase design that does not
// converge or whose denominator has a root off the left half-plane (by the
// Routh–Hurwitz test).
//
// The two routes round apart: the loss agrees with the transfer function's
// LossDbAt to some 1e-12 of itself, Legendre's to 1e-8 at n = 20 (its
// coefficients cancel, on either route), and the edge of an elliptic
// response at its ripple edge is its transfer function's stopbandOmega to
// the last digit (at its 3.01 dB point to 1e-15). The verdict of a mask is
// the same on either route unless the asked attenuation lies within that
// rounding of the loss, or ω within it of the 3.01 dB scaled elliptic
// edge: a tie, which this route decides by its own digits.
#pragma once

#include <optional>

#include "base/real.hpp"
#include "model/design_state.hpp"
#include "synthesis/polynomial.hpp"

namespace filtr {

// The loss in dB at ω of the state's prototype of order n when it is
// all-pole (an elliptic one of order 2 too); none for an elliptic one with
// finite zeros.
std::optional<Wide> AllPoleLossDbAt(const DesignState& state, int n, Wide omega);

// The stopband edge of the state's elliptic prototype of order n: the
// stopbandOmega of its transfer function; none for another response.
std::optional<Wide> StopbandEdgeOf(const DesignState& state, int n);

// The least loss in dB of the state's prototype of order n from ω on: an
// all-pole one's loss at ω (infinite at an infinite ω), and an elliptic
// one's own attenuation when its stopband edge is at most ω, 0 when not.
std::optional<Wide> LeastLossFrom(const DesignState& state, int n, Real omega);

}  // namespace filtr
