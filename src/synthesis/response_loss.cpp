#include "synthesis/response_loss.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "base/square.hpp"
#include "synthesis/general_synthesis.hpp"
#include "synthesis/response_table.hpp"
#include "synthesis/responses.hpp"

namespace filtr {

namespace {

constexpr int kMostDoublings = 200;
constexpr int kMostNewtonSteps = 100;

Wide EpsilonOf(Wide db) {
  return std::sqrt(std::expm1(db * std::log(Wide(10)) / 10));
}

// 10·log10(1 + x), to the last digits for a small x too.
Wide DbOfOnePlus(Wide x) {
  return 10 * std::log1p(x) / std::log(Wide(10));
}

AskedResponse AskedAt(const DesignState& state, int n) {
  AskedResponse asked = AskedOf(state);
  asked.n = n;
  return asked;
}

// Whether the prototype of order n has finite transmission zeros: an
// elliptic one above the order 2, whose one zero the even form moves to
// infinity.
bool HasFiniteZeros(const DesignState& state, int n) {
  return ResponseRowOf(state.responseKind).zeros == ResponseZeros::Finite && n > 2;
}

// x^n by n products: a few units in the last place, where powl takes a
// microsecond.
Wide Power(Wide x, int n) {
  Wide product = 1;
  for (int i = 0; i < n; ++i)
    product *= x;
  return product;
}

// The 3.01 dB point of a Chebyshev response, in units of its ripple edge;
// the ripple edge itself for a ripple of 3.01 dB or more.
Wide ChebyshevHalfPower(int n, Wide epsilon) {
  return epsilon < 1 ? std::cosh(std::acosh(1 / epsilon) / n) : Wide(1);
}

Wide ChebyshevValue(int n, Wide x) {
  return x <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
}

// Whether every root of d lies strictly in the left half-plane: the first
// column of its Routh array, from the rows d_n, d_(n−2), … and
// d_(n−1), d_(n−3), …, all of the sign of d_n.
bool IsHurwitz(const WidePolynomial& d) {
  const int n = d.Degree();
  const Wide sign = d.Leading() > 0 ? 1 : -1;
  std::vector<Wide> upper, lower;
  for (int k = n; k >= 0; k -= 2)
    upper.push_back(d[k]);
  for (int k = n - 1; k >= 0; k -= 2)
    lower.push_back(d[k]);
  while (!lower.empty()) {
    if (!(lower[0] * sign > 0))
      return false;
    std::vector<Wide> next;
    for (std::size_t j = 0; j + 1 < upper.size(); ++j) {
      const Wide below = j + 1 < lower.size() ? lower[j + 1] : 0;
      next.push_back(upper[j + 1] - upper[0] * below / lower[0]);
    }
    upper = std::move(lower);
    lower = std::move(next);
  }
  return upper[0] * sign > 0;
}

// Q(x) = D(s)·D(−s) / D(0)² at s² = −x: |D(jω)|² / D(0)² as a polynomial
// in x = ω².
WidePolynomial PowerOfDenominator(const WidePolynomial& d) {
  const WidePolynomial product = d * d.Mirrored();
  std::vector<Wide> q(d.Degree() + 1);
  for (int m = 0; m <= d.Degree(); ++m)
    q[m] = (m % 2 == 0 ? 1 : -1) * product[2 * m] / (d[0] * d[0]);
  return WidePolynomial(std::move(q));
}

WidePolynomial BesselPower(int n) {
  return PowerOfDenominator(BesselDenominator(n));
}

// |S21(jω)|² = 1 / q(halfPower·ω²), with q(0) = 1 and q(halfPower) = 2.
struct PowerDenominator {
  WidePolynomial q;
  Wide halfPower = 1;
};

// q(x) and q'(x) by one Horner pass.
std::pair<Wide, Wide> ValueAndSlope(const WidePolynomial& q, Wide x) {
  Wide value = q.Leading(), slope = 0;
  for (int k = q.Degree() - 1; k >= 0; --k) {
    slope = slope * x + value;
    value = value * x + q[k];
  }
  return {value, slope};
}

// The least x > 0 with q(x) = 2, q(0) = 1: bracketed by doubling from 1,
// then Newton's steps kept inside the bracket (halving it where a step would
// leave it) to the last digits of Wide; none where q stays below 2.
std::optional<PowerDenominator> Normalised(WidePolynomial q) {
  Wide lo = 0, hi = 1;
  for (int i = 0; q.At(hi) < 2; ++i) {
    if (i == kMostDoublings)
      return std::nullopt;
    lo = hi;
    hi *= 2;
  }
  Wide x = (lo + hi) / 2;
  for (int step = 0; step < kMostNewtonSteps; ++step) {
    const auto [value, slope] = ValueAndSlope(q, x);
    (value < 2 ? lo : hi) = x;
    Wide next = x - (value - 2) / slope;
    if (!(next > lo && next < hi))
      next = (lo + hi) / 2;
    const bool settled = std::abs(next - x) <= std::numeric_limits<Wide>::epsilon() * x;
    x = next;
    if (settled)
      break;
  }
  return PowerDenominator{.q = std::move(q), .halfPower = x};
}

using PowerTable = std::array<std::optional<PowerDenominator>, kMaxSections + 1>;

// The normalised power denominators of a response that reads n alone.
PowerTable TableOf(WidePolynomial (*power)(int)) {
  PowerTable table;
  for (int n = kMinSections; n <= kMaxSections; ++n)
    table[n] = Normalised(power(n));
  return table;
}

// The linear-phase power denominators of the last phase error asked, each
// found when first asked for (none off the left half-plane); one set per
// thread, as the equiripple designs they come from.
std::optional<PowerDenominator> LinearPhasePowerOf(const AskedResponse& asked) {
  struct Found {
    bool known = false;
    std::optional<PowerDenominator> power;
  };
  struct Cache {
    Wide phaseErrorDegrees = -1;
    std::array<Found, kMaxSections + 1> byOrder;
  };
  thread_local Cache cache;
  if (cache.phaseErrorDegrees != asked.phaseErrorDegrees)
    cache = {.phaseErrorDegrees = asked.phaseErrorDegrees, .byOrder = {}};
  Found& found = cache.byOrder[asked.n];
  if (!found.known) {
    const std::optional<WidePolynomial> d = LinearPhaseDenominator(asked);
    found = {.known = true,
             .power = d && IsHurwitz(*d) ? Normalised(PowerOfDenominator(*d)) : std::nullopt};
  }
  return found.power;
}

std::optional<PowerDenominator> PowerDenominatorOf(const DesignState& state, int n) {
  switch (state.responseKind) {
    case ResponseKind::Bessel: {
      static const PowerTable table = TableOf(&BesselPower);
      return table[n];
    }
    case ResponseKind::Gaussian: {
      static const PowerTable table = TableOf(&GaussianPowerDenominator);
      return table[n];
    }
    case ResponseKind::Legendre: {
      static const PowerTable table = TableOf(&LegendrePowerDenominator);
      return table[n];
    }
    case ResponseKind::LinearPhase:
      return LinearPhasePowerOf(AskedAt(state, n));
    case ResponseKind::Butterworth:
    case ResponseKind::Chebyshev:
    case ResponseKind::Elliptic:
      break;
  }
  return std::nullopt;
}

// An elliptic prototype's ω at its ripple edge's scale; none where it has
// no transfer function.
std::optional<Wide> OnCutoffScale(const DesignState& state, const AskedResponse& asked,
                                  Wide omega) {
  if (!MovesCutoffToHalfPower(state))
    return EllipticStopbandEdge(asked) ? std::optional<Wide>(omega) : std::nullopt;
  const std::optional<Wide> halfPower = EllipticHalfPowerOmega(asked);
  return halfPower ? std::optional<Wide>(omega * *halfPower) : std::nullopt;
}

bool IsOrder(int n) {
  return n >= kMinSections && n <= kMaxSections;
}

}  // namespace

std::optional<Wide> AllPoleLossDbAt(const DesignState& state, int n, Wide omega) {
  if (!IsOrder(n) || HasFiniteZeros(state, n))
    return std::nullopt;
  const AskedResponse asked = AskedAt(state, n);
  switch (state.responseKind) {
    case ResponseKind::Butterworth:
      return DbOfOnePlus(Power(omega * omega, n));
    case ResponseKind::Chebyshev: {
      const Wide epsilon = EpsilonOf(asked.rippleDb);
      if (!(epsilon > 0))
        return std::nullopt;
      const Wide x = MovesCutoffToHalfPower(state) ? omega * ChebyshevHalfPower(n, epsilon) : omega;
      return DbOfOnePlus(Sqr(epsilon * ChebyshevValue(n, x)));
    }
    case ResponseKind::Elliptic: {
      const std::optional<Wide> x = OnCutoffScale(state, asked, omega);
      if (!x)
        return std::nullopt;
      return DbOfOnePlus(Sqr(EpsilonOf(asked.rippleDb) * *x * *x));
    }
    case ResponseKind::Bessel:
    case ResponseKind::Gaussian:
    case ResponseKind::Legendre:
    case ResponseKind::LinearPhase:
      break;
  }
  const std::optional<PowerDenominator> power = PowerDenominatorOf(state, n);
  if (!power)
    return std::nullopt;
  return 10 * std::log10(power->q.At(power->halfPower * omega * omega));
}

std::optional<Wide> StopbandEdgeOf(const DesignState& state, int n) {
  if (!IsOrder(n) || ResponseRowOf(state.responseKind).zeros != ResponseZeros::Finite)
    return std::nullopt;
  const AskedResponse asked = AskedAt(state, n);
  const std::optional<Wide> edge = EllipticStopbandEdge(asked);
  if (!edge || !MovesCutoffToHalfPower(state))
    return edge;
  const std::optional<Wide> halfPower = EllipticHalfPowerOmega(asked);
  if (!halfPower)
    return std::nullopt;
  return *edge / *halfPower;
}

std::optional<Wide> LeastLossFrom(const DesignState& state, int n, Real omega) {
  if (!HasFiniteZeros(state, n))
    return AllPoleLossDbAt(state, n, omega);
  const std::optional<Wide> edge = StopbandEdgeOf(state, n);
  if (!edge)
    return std::nullopt;
  return *edge <= omega ? Wide(state.response.attenuationDb) : Wide(0);
}

}  // namespace filtr
