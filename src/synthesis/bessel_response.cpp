// Bessel (Thomson): the denominator is the reverse Bessel polynomial
//   θn(s) = Σ_k a_k s^k,  a_k = (2n−k)! / (2^(n−k) · k! · (n−k)!),
// whose group delay is maximally flat at ω = 0.
//
// Its coefficients grow to 39!! ≈ 3·10^23 at n = 20, beyond the integers Wide
// holds exactly, and its roots are sensitive to them: one unit in the last
// place of Wide moves them by about 1e-11. So the coefficients are formed as
// exact 128-bit integers, the roots found from their Wide images are polished
// by Newton steps evaluated in quadruple precision (the compiler's __float128,
// which holds every coefficient exactly), and come out to the last digits.
#include <vector>

#include "synthesis/all_pole_normalisation.hpp"
#include "synthesis/responses.hpp"

namespace filtr {

namespace {

__extension__ using Exact = unsigned __int128;
__extension__ using Quad = __float128;

constexpr int kPolishSteps = 3;

// a_n = 1 and a_k = a_(k+1) · (2n−k)(k+1) / (2(n−k)), exact at every step.
std::vector<Exact> ReverseBesselCoefficients(int n) {
  std::vector<Exact> a(n + 1);
  a[n] = 1;
  for (int k = n - 1; k >= 0; --k)
    a[k] = a[k + 1] * static_cast<Exact>((2 * n - k) * (k + 1)) / static_cast<Exact>(2 * (n - k));
  return a;
}

struct QuadComplex {
  Quad re = 0, im = 0;
};

QuadComplex Times(QuadComplex a, QuadComplex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

QuadComplex Over(QuadComplex a, QuadComplex b) {
  const Quad norm = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / norm, (a.im * b.re - a.re * b.im) / norm};
}

// One Newton step on the exact polynomial, in quadruple precision.
QuadComplex NewtonStep(const std::vector<Exact>& a, QuadComplex s) {
  QuadComplex value{static_cast<Quad>(a.back()), 0}, slope{0, 0};
  for (int k = static_cast<int>(a.size()) - 2; k >= 0; --k) {
    slope = Times(slope, s);
    slope.re += value.re, slope.im += value.im;
    value = Times(value, s);
    value.re += static_cast<Quad>(a[k]);
  }
  if (slope.re == 0 && slope.im == 0)
    return s;
  const QuadComplex step = Over(value, slope);
  return {s.re - step.re, s.im - step.im};
}

std::vector<WideComplex> BesselRoots(int n) {
  const std::vector<Exact> exact = ReverseBesselCoefficients(n);
  std::vector<Wide> wide(exact.begin(), exact.end());
  std::vector<WideComplex> roots = WidePolynomial(std::move(wide)).Roots();
  for (WideComplex& root : roots) {
    QuadComplex s{static_cast<Quad>(root.real()), static_cast<Quad>(root.imag())};
    for (int step = 0; step < kPolishSteps; ++step)
      s = NewtonStep(exact, s);
    root = WideComplex(static_cast<Wide>(s.re), static_cast<Wide>(s.im));
  }
  return roots;
}

}  // namespace

TransferFunction BesselTransfer(const AskedResponse& asked) {
  if (asked.n < 1 || asked.n > kMaxSections)
    return {};
  return AllPoleTransfer(BesselRoots(asked.n));
}

WidePolynomial BesselDenominator(int n) {
  const std::vector<Exact> exact = ReverseBesselCoefficients(n);
  return WidePolynomial(std::vector<Wide>(exact.begin(), exact.end()));
}

}  // namespace filtr
