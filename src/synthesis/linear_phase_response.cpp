// Linear phase with equiripple error. The denominator
//   D(s) = 1 + d1·s + … + dn·s^n
// is designed at unit delay: its phase φ(ω) = arg D(jω) must stay within ±δ
// of ω, touching +δ and −δ alternately at n extremal points ω1 < … < ωn, the
// last at +δ (beyond it the phase falls behind for good). At a point the
// condition arg D(jω) = θ is linear in d: O(ω)·cos θ − E(ω)·sin θ = 0, with
// E and O the real and imaginary parts of D(jω). A Remez exchange solves the
// n conditions for d, moves the points to the extrema of φ(ω) − ω and repeats
// until they stay. Each order starts from the points of the order below
// (continuation from n = 1, whose extremum is known in closed form), which
// keeps every exchange in the basin of its solution.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "numeric/linear_solve.hpp"
#include "synthesis/all_pole_normalisation.hpp"
#include "synthesis/responses.hpp"

namespace filtr {

namespace {

constexpr int kExchangeLimit = 200;
constexpr Wide kPointsSettled = 1e-9L;    // relative to the last point
constexpr Wide kRippleTolerance = 1e-6L;  // of δ, at every extremal point
constexpr int kGridPerPoint = 40;         // scan steps per extremal point
constexpr Wide kScanReach = 30;           // the scan ends at this times ωn
constexpr Wide kSmallestDegrees = 0.01L;
constexpr Wide kLargestDegrees = 5;

using Points = std::vector<Wide>;

// The target phase at extremal point i of n: ω ± δ, +δ at the last.
Wide TargetPhase(Wide omega, int i, int n, Wide delta) {
  return (n - 1 - i) % 2 == 0 ? omega + delta : omega - delta;
}

// The D whose phase is TargetPhase at every point. The unknowns are carried
// as d_k·W^k with W the last point, so that the columns are of one size.
std::optional<WidePolynomial> InterpolatingDenominator(const Points& points, Wide delta) {
  const int n = static_cast<int>(points.size());
  const Wide scale = points.back();
  MatrixOf<Wide> a(n, n);
  VectorOf<Wide> b(n);
  for (int i = 0; i < n; ++i) {
    const Wide theta = TargetPhase(points[i], i, n, delta);
    const Wide c = std::cos(theta), s = std::sin(theta);
    const Wide t = points[i] / scale;
    Wide power = 1;
    for (int k = 1; k <= n; ++k) {
      power *= t;
      // j^k = (−1)^((k−1)/2)·j for odd k (into O), (−1)^(k/2) for even k (into E).
      const Wide sign = ((k / 2) % 2 == 0) ? 1 : -1;
      a(i, k - 1) = k % 2 == 1 ? sign * power * c : -sign * power * s;
    }
    b(i) = s;
  }
  const std::optional<VectorOf<Wide>> y = SolveLinear(a, b);
  if (!y)
    return std::nullopt;
  std::vector<Wide> d(n + 1);
  d[0] = 1;
  Wide power = 1;
  for (int k = 1; k <= n; ++k) {
    power *= scale;
    d[k] = (*y)[k - 1] / power;
  }
  return WidePolynomial(std::move(d));
}

// arg D(jω) − ω, the phase taken on the branch nearest ω.
Wide PhaseError(const WidePolynomial& d, Wide omega) {
  const Wide arg = std::arg(d.At(WideComplex(0, omega)));
  const Wide turn = 2 * std::numbers::pi_v<Wide>;
  return arg + turn * std::round((omega - arg) / turn) - omega;
}

WidePolynomial Derivative(const WidePolynomial& p) {
  std::vector<Wide> c(std::max(p.Degree(), 1), 0);
  for (int k = 1; k <= p.Degree(); ++k)
    c[k - 1] = k * p[k];
  return WidePolynomial(std::move(c));
}

// d/dω of PhaseError: the group delay of D, Re(D'(jω)/D(jω)), less 1.
Wide DelayError(const WidePolynomial& d, const WidePolynomial& slope, Wide omega) {
  const WideComplex s(0, omega);
  return (slope.At(s) / d.At(s)).real() - 1;
}

// The zero of DelayError between lo and hi, where it changes sign.
Wide BisectExtremum(const WidePolynomial& d, const WidePolynomial& slope, Wide lo, Wide hi) {
  const bool risingAtLo = DelayError(d, slope, lo) > 0;
  for (;;) {
    const Wide mid = (lo + hi) / 2;
    if (mid <= lo || mid >= hi)
      return mid;
    ((DelayError(d, slope, mid) > 0) == risingAtLo ? lo : hi) = mid;
  }
}

// The first n extrema of PhaseError above 0, scanned in steps of a fraction
// of `reach` out to kScanReach times it; fewer than n when the scan finds
// fewer.
Points ErrorExtrema(const WidePolynomial& d, int n, Wide reach) {
  const WidePolynomial slope = Derivative(d);
  const Wide h = reach / (kGridPerPoint * n);
  const int steps = static_cast<int>(kScanReach * kGridPerPoint * n);
  Points extrema;
  Wide previous = DelayError(d, slope, 0);
  for (int k = 1; k <= steps && static_cast<int>(extrema.size()) < n; ++k) {
    const Wide value = DelayError(d, slope, k * h);
    if ((value > 0) != (previous > 0))
      extrema.push_back(BisectExtremum(d, slope, (k - 1) * h, k * h));
    previous = value;
  }
  return extrema;
}

enum class Ripple { Equal, Unequal };

// Whether the phase error is ±δ, alternating as TargetPhase asks, at every point.
Ripple RippleAt(const WidePolynomial& d, const Points& points, Wide delta) {
  const int n = static_cast<int>(points.size());
  for (int i = 0; i < n; ++i) {
    const Wide target = TargetPhase(points[i], i, n, delta) - points[i];
    if (std::abs(PhaseError(d, points[i]) - target) > kRippleTolerance * delta)
      return Ripple::Unequal;
  }
  return Ripple::Equal;
}

struct Design {
  Points points;
  WidePolynomial denominator;
};

// The Remez exchange from `start`; nullopt when it loses a point or does not
// settle.
std::optional<Design> Exchange(Points points, Wide delta) {
  const int n = static_cast<int>(points.size());
  for (int round = 0; round < kExchangeLimit; ++round) {
    const std::optional<WidePolynomial> d = InterpolatingDenominator(points, delta);
    if (!d)
      return std::nullopt;
    Points next = ErrorExtrema(*d, n, points.back());
    if (static_cast<int>(next.size()) < n)
      return std::nullopt;
    Wide moved = 0;
    for (int i = 0; i < n; ++i)
      moved = std::max(moved, std::abs(next[i] - points[i]));
    points = std::move(next);
    if (moved <= kPointsSettled * points.back()) {
      const std::optional<WidePolynomial> settled = InterpolatingDenominator(points, delta);
      if (settled && RippleAt(*settled, points, delta) == Ripple::Equal)
        return Design{points, *settled};
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// n = 1: arctan(d·ω) − ω peaks at δ near ω = (3δ/2)^(1/3).
Points FirstOrderStart(Wide delta) {
  return {std::cbrt(Wide(1.5) * delta)};
}

// The points of order n + 1 from those of order n: one more point a spacing
// beyond the last.
Points NextOrderStart(const Points& points) {
  Points next = points;
  const Wide spacing =
      points.size() > 1 ? points.back() - points[points.size() - 2] : points.back();
  next.push_back(points.back() + spacing);
  return next;
}

// The designs of the continuation so far, for the last phase error asked: a
// design of order n resumes from the highest order already found below it,
// exactly as if it had started from order 1 (an order table asks for every
// n in turn). One per thread, so that no lock is needed.
struct Continuation {
  Wide delta = -1;
  std::vector<Design> designs;  // orders 1, 2, ...
};

std::optional<WidePolynomial> EquirippleDenominator(int n, Wide delta) {
  thread_local Continuation cache;
  if (cache.delta != delta) {
    cache.delta = delta;
    cache.designs.clear();
  }
  while (static_cast<int>(cache.designs.size()) < n) {
    const Points start = cache.designs.empty() ? FirstOrderStart(delta)
                                               : NextOrderStart(cache.designs.back().points);
    std::optional<Design> design = Exchange(start, delta);
    if (!design)
      return std::nullopt;
    cache.designs.push_back(*design);
  }
  return cache.designs[n - 1].denominator;
}

}  // namespace

TransferFunction LinearPhaseTransfer(const AskedResponse& asked) {
  if (asked.n < 1 || asked.n > kMaxSections)
    return {};
  const Wide degrees = asked.phaseErrorDegrees;
  if (!(degrees >= kSmallestDegrees && degrees <= kLargestDegrees))
    return {};
  const std::optional<WidePolynomial> d =
      EquirippleDenominator(asked.n, degrees * std::numbers::pi_v<Wide> / 180);
  if (!d)
    return {};
  return AllPoleTransfer(d->Roots());
}

std::optional<WidePolynomial> LinearPhaseDenominator(const AskedResponse& asked) {
  if (asked.n < 1 || asked.n > kMaxSections)
    return std::nullopt;
  const Wide degrees = asked.phaseErrorDegrees;
  if (!(degrees >= kSmallestDegrees && degrees <= kLargestDegrees))
    return std::nullopt;
  return EquirippleDenominator(asked.n, degrees * std::numbers::pi_v<Wide> / 180);
}

}  // namespace filtr
