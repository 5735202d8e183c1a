#include "synthesis/all_pole_normalisation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace filtr {

namespace {

// A root whose imaginary part is below this fraction of its modulus is real.
constexpr Wide kRealRelative = 1e-12L;
// A pair matches when the two differ from exact conjugates by this fraction.
constexpr Wide kPairRelative = 1e-9L;
// The scan for the half-power point steps by this factor from below.
constexpr Wide kScanFactor = 1.05L;
constexpr int kScanSteps = 2000;

enum class Pairing { Exact, Broken };

// Poles in the order: each pair as (upper, lower), the upper ones by
// ascending imaginary part, then the real poles by descending real part.
Pairing PairConjugates(std::vector<WideComplex>& poles) {
  std::vector<WideComplex> upper, lower, real;
  for (const WideComplex& p : poles) {
    if (std::abs(p.imag()) <= kRealRelative * std::abs(p))
      real.emplace_back(p.real(), 0);
    else
      (p.imag() > 0 ? upper : lower).push_back(p);
  }
  if (upper.size() != lower.size())
    return Pairing::Broken;
  const auto byImag = [](const WideComplex& a, const WideComplex& b) {
    return std::abs(a.imag()) < std::abs(b.imag());
  };
  std::sort(upper.begin(), upper.end(), byImag);
  std::sort(lower.begin(), lower.end(), byImag);
  poles.clear();
  for (std::size_t k = 0; k < upper.size(); ++k) {
    const WideComplex mate = std::conj(lower[k]);
    if (std::abs(upper[k] - mate) > kPairRelative * std::abs(upper[k]))
      return Pairing::Broken;
    const WideComplex mean = (upper[k] + mate) / Wide(2);
    poles.push_back(mean);
    poles.push_back(std::conj(mean));
  }
  std::sort(real.begin(), real.end(),
            [](const WideComplex& a, const WideComplex& b) { return a.real() > b.real(); });
  poles.insert(poles.end(), real.begin(), real.end());
  return Pairing::Exact;
}

// Whether |S21(jω)|² > 1/2: below the half-power point. The product of the
// factors, each near 1 here, stays far from overflow.
bool AboveHalfPower(const std::vector<WideComplex>& poles, Wide omega) {
  Wide lossRatio = 1;
  for (const WideComplex& p : poles)
    lossRatio *= std::norm(WideComplex(0, omega) - p) / std::norm(p);
  return lossRatio < 2;
}

// The lowest ω with |S21(jω)|² = 1/2, by a geometric scan up from well below
// the smallest pole and bisection to the last bit; 0 when none is found.
Wide HalfPowerOmega(const std::vector<WideComplex>& poles) {
  Wide smallest = std::numeric_limits<Wide>::max();
  for (const WideComplex& p : poles)
    smallest = std::min(smallest, std::abs(p));
  Wide lo = 0;
  Wide hi = smallest / 100;
  int step = 0;
  while (AboveHalfPower(poles, hi)) {
    if (++step > kScanSteps)
      return 0;
    lo = hi;
    hi *= kScanFactor;
  }
  for (;;) {
    const Wide mid = (lo + hi) / 2;
    if (mid <= lo || mid >= hi)
      return mid;
    (AboveHalfPower(poles, mid) ? lo : hi) = mid;
  }
}

}  // namespace

Wide AllPolePowerGain(const std::vector<WideComplex>& poles, Wide omega) {
  Wide power = 1;
  for (const WideComplex& p : poles)
    power *= std::norm(p) / std::norm(WideComplex(0, omega) - p);
  return power;
}

TransferFunction AllPoleTransfer(const std::vector<WideComplex>& poles) {
  TransferFunction none;
  if (poles.empty() || static_cast<int>(poles.size()) > kMaxSections)
    return none;
  for (const WideComplex& p : poles) {
    if (!(p.real() < 0))
      return none;
  }
  std::vector<WideComplex> paired = poles;
  if (PairConjugates(paired) == Pairing::Broken)
    return none;
  const Wide omega = HalfPowerOmega(paired);
  if (!(omega > 0))
    return none;
  TransferFunction t;
  t.order = static_cast<int>(paired.size());
  WideComplex gain = 1;
  for (int k = 0; k < t.order; ++k) {
    t.poles[k] = paired[k] / omega;
    gain *= -t.poles[k];
  }
  t.gain = gain.real();
  return t;
}

std::vector<WideComplex> PolesOfSquaredMagnitude(const WidePolynomial& q) {
  std::vector<WideComplex> poles;
  for (const WideComplex& x : q.Roots())
    poles.push_back(-std::sqrt(-x));
  return poles;
}

}  // namespace filtr
