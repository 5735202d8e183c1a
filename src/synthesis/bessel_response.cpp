// Bessel (Thomson): the denominator is the reverse Bessel polynomial
//   θn(s) = Σ_k a_k s^k,  a_k = (2n−k)! / (2^(n−k) · k! · (n−k)!),
// whose group delay is maximally flat at ω = 0.
//
// Its coefficients grow to 39!! ≈ 3·10^23 at n = 20, beyond the integers Wide
// holds exactly, and its roots are sensitive to them: one unit in the last
// place of Wide moves them by about 1e-11. So the coefficients are formed as
// exact 128-bit integers and the roots are found on their images in the
// finer precision (Fine, which holds every coefficient exactly: none has more
// than 79 bits), to its last digits.
#include <vector>

#include "synthesis/all_pole_normalisation.hpp"
#include "synthesis/polynomial.hpp"
#include "synthesis/responses.hpp"

namespace filtr {

namespace {

__extension__ using Exact = unsigned __int128;

// a_n = 1 and a_k = a_(k+1) · (2n−k)(k+1) / (2(n−k)), exact at every step.
std::vector<Exact> ReverseBesselCoefficients(int n) {
  std::vector<Exact> a(n + 1);
  a[n] = 1;
  for (int k = n - 1; k >= 0; --k)
    a[k] = a[k + 1] * static_cast<Exact>((2 * n - k) * (k + 1)) / static_cast<Exact>(2 * (n - k));
  return a;
}

// The integer as the pair of doubles that holds it exactly (below 2^106).
Fine FineOf(Exact a) {
  const double hi = static_cast<double>(a);
  const Exact rounded = static_cast<Exact>(hi);
  const double lo =
      rounded <= a ? static_cast<double>(a - rounded) : -static_cast<double>(rounded - a);
  return double_double::FastTwoSum(hi, lo);
}

std::vector<WideComplex> BesselRoots(int n) {
  std::vector<Fine> fine;
  for (const Exact a : ReverseBesselCoefficients(n))
    fine.push_back(FineOf(a));
  std::vector<WideComplex> roots;
  for (const FineComplex& root : FinePolynomial(std::move(fine)).Roots())
    roots.emplace_back(static_cast<Wide>(root.re), static_cast<Wide>(root.im));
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
