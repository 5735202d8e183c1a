// Papoulis' optimum monotonic response: |S21(jω)|² = 1 / (1 + Ln(ω²)), where
// Ln(u) is the integral of a perfect square, so that it rises monotonically,
// chosen for the steepest slope at u = 1 and scaled to Ln(1) = 1. With x the
// Legendre variable, x = 2u − 1, and Pi the Legendre polynomials:
//   n = 2k + 1:  Ln ∝ ∫_{−1}^{x} (Σ_{i=0..k} (2i+1) Pi)² dx
//   n = 2k + 2:  Ln ∝ ∫_{−1}^{x} (x + 1) (Σ_{i≡k mod 2} (2i+1) Pi)² dx.
// Everything is carried in u, where the shifted Legendre polynomials Pi(2u−1)
// have integer coefficients and the lower limit is u = 0.
#include <vector>

#include "synthesis/all_pole_normalisation.hpp"
#include "synthesis/responses.hpp"

namespace filtr {

namespace {

enum class Parity { Odd, Even };

// Σ (2i+1)·Pi(2u−1) over i = 0..k, every i for odd n, only i of k's parity
// for even n.
WidePolynomial WeightedLegendreSum(int k, Parity parity) {
  const WidePolynomial x({-1, 2});
  WidePolynomial previous({1});  // P0
  WidePolynomial current = x;    // P1
  WidePolynomial sum({0});
  for (int i = 0; i <= k; ++i) {
    const WidePolynomial& p = i == 0 ? previous : current;
    if (parity == Parity::Odd || i % 2 == k % 2)
      sum = sum + p * Wide(2 * i + 1);
    if (i >= 1) {
      // (i+1)·P(i+1) = (2i+1)·x·Pi − i·P(i−1)
      WidePolynomial next =
          (x * current * Wide(2 * i + 1) - previous * Wide(i)) * (Wide(1) / (i + 1));
      previous = current;
      current = next;
    }
  }
  return sum;
}

// ∫_0^u p(t) dt.
WidePolynomial Integral(const WidePolynomial& p) {
  std::vector<Wide> c(p.Degree() + 2, 0);
  for (int k = 0; k <= p.Degree(); ++k)
    c[k + 1] = p[k] / (k + 1);
  return WidePolynomial(std::move(c));
}

// Ln(u), scaled to Ln(1) = 1.
WidePolynomial PapoulisCharacteristic(int n) {
  const Parity parity = n % 2 == 1 ? Parity::Odd : Parity::Even;
  const int k = parity == Parity::Odd ? (n - 1) / 2 : (n - 2) / 2;
  const WidePolynomial sum = WeightedLegendreSum(k, parity);
  WidePolynomial integrand = sum * sum;
  if (parity == Parity::Even)
    integrand = integrand * WidePolynomial({0, 2});  // x + 1 = 2u
  const WidePolynomial l = Integral(integrand);
  return l * (Wide(1) / l.At(Wide(1)));
}

}  // namespace

TransferFunction LegendreTransfer(const AskedResponse& asked) {
  if (asked.n < 1 || asked.n > kMaxSections)
    return {};
  const WidePolynomial q = WidePolynomial({1}) + PapoulisCharacteristic(asked.n);
  return AllPoleTransfer(PolesOfSquaredMagnitude(q));
}

WidePolynomial LegendrePowerDenominator(int n) {
  return WidePolynomial({1}) + PapoulisCharacteristic(n);
}

}  // namespace filtr
