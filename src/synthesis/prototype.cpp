#include "synthesis/prototype.hpp"

#include <cassert>
#include <cmath>
#include <numbers>

#include "base/square.hpp"

namespace filtr {

namespace {

constexpr Real kPi = std::numbers::pi;

// The ripple constant of the Chebyshev formulas; deliberately 17.37 and not
// 40 / ln 10 (17.372...), so the ripple comes out a hair above the entered one.
constexpr Real kRippleDivisor = 17.37;

// The value the one-sided routines leave in g[n+1] until the ratio replaces it.
constexpr Real kOneSidedPlaceholder = 100;

// a_k = sin((2k − 1)·π / (2n)).
Real A(int k, int n) {
  return std::sin((2 * k - 1) * kPi / (2 * n));
}

Real ChebyshevBeta(Real rippleDb) {
  return std::log(Coth(rippleDb / kRippleDivisor));
}

Real ChebyshevGamma(Real beta, int n) {
  return 1 / Csch(beta / (2 * n));
}

void CheckCount(int n) {
  assert(n >= kMinSections && n <= kMaxSections);
  (void)n;
}

}  // namespace

Real Csch(Real x) {
  const Real ex = std::exp(x);
  const Real emx = std::exp(-x);
  return 2 / (ex - emx);
}

Real Coth(Real x) {
  const Real ex = std::exp(x);
  const Real emx = std::exp(-x);
  return (ex + emx) / (ex - emx);
}

void ButterworthTwoSided(int n, PrototypeValues& g) {
  CheckCount(n);
  for (int k = 1; k <= n; ++k)
    g[k] = 2 * A(k, n);
  g[0] = 1;
  g[n + 1] = 1;
}

void ButterworthOneSided(int n, PrototypeValues& g) {
  CheckCount(n);
  const auto c = [n](int k) { return Sqr(std::cos(k * kPi / (2 * n))); };
  g[1] = A(1, n);
  for (int k = 2; k <= n; ++k)
    g[k] = A(k - 1, n) * A(k, n) / (c(k - 1) * g[k - 1]);
  g[0] = 1;
  g[n + 1] = kOneSidedPlaceholder;
}

void ChebyshevTwoSided(int n, Real rippleDb, PrototypeValues& g) {
  CheckCount(n);
  const Real beta = ChebyshevBeta(rippleDb);
  const Real gamma = ChebyshevGamma(beta, n);
  const auto b = [&](int k) { return Sqr(gamma) + Sqr(std::sin(k * kPi / n)); };
  g[1] = 2 * A(1, n) / gamma;
  for (int k = 2; k <= n; ++k)
    g[k] = 4 * A(k - 1, n) * A(k, n) / (b(k - 1) * g[k - 1]);
  g[0] = 1;
  if (n % 2 == 1) {
    g[n + 1] = 1;
  } else {
    g[n + 1] = Sqr(Coth(ChebyshevBeta(rippleDb) / 4));
  }
}

void ChebyshevOneSided(int n, Real rippleDb, PrototypeValues& g) {
  CheckCount(n);
  const Real beta = ChebyshevBeta(rippleDb);
  const Real gamma = ChebyshevGamma(beta, n);
  const auto b = [&](int k) {
    return (Sqr(gamma) + Sqr(std::sin(k * kPi / (2 * n)))) * Sqr(std::cos(k * kPi / (2 * n)));
  };
  g[1] = A(1, n) / gamma;
  for (int k = 2; k <= n; ++k)
    g[k] = A(k - 1, n) * A(k, n) / (b(k - 1) * g[k - 1]);
  g[0] = 1;
  g[n + 1] = kOneSidedPlaceholder;
}

void ApplyOneSidedRatio(DesignState& state) {
  const DesignParameters& p = state.parameters;
  state.g[state.n() + 1] = p.sourceOhms / p.loadOhms;
}

void ComputePrototypeValues(DesignState& state) {
  const int n = state.n();
  const Real ripple = state.parameters.rippleDb;
  const bool oneSided = state.termination == Termination::OneSided;
  if (state.responseKind == ResponseKind::Butterworth) {
    oneSided ? ButterworthOneSided(n, state.g) : ButterworthTwoSided(n, state.g);
  } else {
    oneSided ? ChebyshevOneSided(n, ripple, state.g) : ChebyshevTwoSided(n, ripple, state.g);
  }
  if (oneSided)
    ApplyOneSidedRatio(state);
}

}  // namespace filtr
