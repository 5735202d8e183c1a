// The transfer function of each response, as its lowpass prototype
// (synthesis/transfer_function.hpp). Each response is one function here,
// defined in a file of its own, and one row of kResponseTable
// (synthesis/response_table.hpp).
//
// The all-pole responses other than Chebyshev have their 3.01 dB point at
// 1 rad/s and |S21(0)| = 1. Chebyshev and elliptic responses have their
// ripple edge at 1 rad/s.
#pragma once

#include <optional>

#include "synthesis/polynomial.hpp"
#include "synthesis/transfer_function.hpp"

namespace filtr {

// What a response is asked for; each reads the fields it needs.
struct AskedResponse {
  int n = 3;
  Wide rippleDb = 0.1;            // Chebyshev, elliptic
  Wide attenuationDb = 60;        // elliptic: the least stopband loss
  Wide phaseErrorDegrees = 0.05;  // linear phase: the equiripple phase error
};

TransferFunction ButterworthTransfer(const AskedResponse& asked);
TransferFunction ChebyshevTransfer(const AskedResponse& asked);
// Maximally flat group delay.
TransferFunction BesselTransfer(const AskedResponse& asked);
// |S21|² = 1 / Σ_{k=0..n} (a·ω²)^k / k!, the truncated series of exp(a·ω²).
TransferFunction GaussianTransfer(const AskedResponse& asked);
// Papoulis' optimum monotonic ("L") response: the steepest cutoff of any
// monotonic all-pole response.
TransferFunction LegendreTransfer(const AskedResponse& asked);
// Equiripple error of the phase against a linear phase, ±phaseErrorDegrees
// over as wide a band as n allows.
TransferFunction LinearPhaseTransfer(const AskedResponse& asked);
// Cauer: equiripple in both bands. Odd n the classical response; even n the
// form a ladder between equal terminations realises (EllipticForm).
TransferFunction EllipticTransfer(const AskedResponse& asked);

// What the transfer functions above are found from, shared with the loss
// read without their poles (synthesis/response_loss.hpp); each before the
// normalisation of its cutoff, and none where its transfer function is none.
//
// The denominators D(s), |S21(jω)| = |D(0) / D(jω)|: the reverse Bessel
// polynomial θn, and the equiripple-phase D of the linear-phase response.
WidePolynomial BesselDenominator(int n);
std::optional<WidePolynomial> LinearPhaseDenominator(const AskedResponse& asked);
// The power denominators Q(x), |S21(jω)|² = 1 / Q(ω²): the truncated
// exponential of the Gaussian response, 1 + Ln(x) of Papoulis' (whose
// 3.01 dB point is at 1 rad/s already).
WidePolynomial GaussianPowerDenominator(int n);
WidePolynomial LegendrePowerDenominator(int n);

// Where the elliptic response of EllipticTransfer reaches its attenuation
// (its stopbandOmega, to the last digit) and 3.01 dB, at its ripple edge's
// scale; none where the degree equation's selectivity is 1 to the precision
// of Wide, where EllipticTransfer has no usable poles. The order 2 has no
// finite transmission zero (the even form): its |S21(jω)|² is
// 1 / (1 + εp²·ω⁴).
std::optional<Wide> EllipticStopbandEdge(const AskedResponse& asked);
std::optional<Wide> EllipticHalfPowerOmega(const AskedResponse& asked);

}  // namespace filtr
