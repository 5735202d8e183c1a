#include "synthesis/prototype.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace filtr {
namespace {

enum class Routine {
  ButterworthTwoSided,
  ButterworthOneSided,
  ChebyshevTwoSided,
  ChebyshevOneSided
};

void RunRoutine(Routine routine, int n, Real ripple, PrototypeValues& g) {
  switch (routine) {
    case Routine::ButterworthTwoSided:
      return ButterworthTwoSided(n, g);
    case Routine::ButterworthOneSided:
      return ButterworthOneSided(n, g);
    case Routine::ChebyshevTwoSided:
      return ChebyshevTwoSided(n, ripple, g);
    case Routine::ChebyshevOneSided:
      return ChebyshevOneSided(n, ripple, g);
  }
}

struct PrototypeCase {
  Routine routine;
  int n;
  Real ripple;
  std::vector<Real> g;  // g[0..n+1] to three decimals
};

TEST(PrototypeTest, KnownValuesToThreeDecimals) {
  const PrototypeCase cases[] = {
      {Routine::ButterworthTwoSided, 3, 0, {1, 1, 2, 1, 1}},
      {Routine::ButterworthTwoSided, 4, 0, {1, 0.765, 1.848, 1.848, 0.765, 1}},
      {Routine::ButterworthOneSided, 3, 0, {1, 0.5, 1.333, 1.5, 100}},
      {Routine::ChebyshevTwoSided, 3, 0.1, {1, 1.032, 1.147, 1.032, 1}},
      {Routine::ChebyshevTwoSided, 4, 0.1, {1, 1.109, 1.306, 1.770, 0.818, 1.355}},
      {Routine::ChebyshevTwoSided, 3, 0.2, {1, 1.228, 1.153, 1.228, 1}},
      {Routine::ChebyshevOneSided, 3, 0.2, {1, 0.614, 1.189, 1.190, 100}},
  };
  for (const PrototypeCase& c : cases) {
    PrototypeValues g{};
    RunRoutine(c.routine, c.n, c.ripple, g);
    for (int k = 0; k < static_cast<int>(c.g.size()); ++k) {
      EXPECT_NEAR(g[k], c.g[k], 0.0005)
          << "routine " << static_cast<int>(c.routine) << " n=" << c.n << " k=" << k;
    }
  }
}

TEST(PrototypeTest, EntriesAboveTheSourceTerminationAreNotTouched) {
  for (Routine routine : {Routine::ButterworthTwoSided, Routine::ButterworthOneSided,
                          Routine::ChebyshevTwoSided, Routine::ChebyshevOneSided}) {
    PrototypeValues g;
    g.fill(-7);
    RunRoutine(routine, 5, 0.5, g);
    for (int k = 7; k < static_cast<int>(g.size()); ++k)
      EXPECT_EQ(g[k], -7) << k;
  }
}

TEST(PrototypeTest, TwoSidedOddDesignsAreSymmetric) {
  for (int n = 3; n <= 19; n += 2) {
    for (Real ripple : {0.0, 0.01, 1.0, 10.0}) {
      PrototypeValues g{};
      ripple == 0 ? ButterworthTwoSided(n, g) : ChebyshevTwoSided(n, ripple, g);
      EXPECT_EQ(g[0], 1);
      EXPECT_DOUBLE_EQ(g[n + 1], 1);
      for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(g[k], g[n + 1 - k], 1e-9) << n << " " << k;
    }
  }
}

TEST(PrototypeTest, ChebyshevEvenTwoSidedTerminationsDiffer) {
  for (int n = 2; n <= 20; n += 2) {
    PrototypeValues g{};
    ChebyshevTwoSided(n, 0.5, g);
    EXPECT_GT(g[n + 1], 1) << n;
    // The reference value: coth²(β/4) with β = ln coth(A / 17.37).
    const Real beta = std::log(1 / std::tanh(0.5 / 17.37));
    EXPECT_NEAR(g[n + 1], std::pow(1 / std::tanh(beta / 4), 2), 1e-12);
  }
}

TEST(PrototypeTest, HyperbolicHelpersMatchTheLibrary) {
  for (Real x : {-3.0, -0.01, 0.002, 0.5, 4.0}) {
    EXPECT_NEAR(Csch(x), 1 / std::sinh(x), 1e-9 * std::abs(1 / std::sinh(x)));
    EXPECT_NEAR(Coth(x), 1 / std::tanh(x), 1e-9 * std::abs(1 / std::tanh(x)));
  }
}

TEST(PrototypeTest, DesignCycleSetsTheOneSidedRatio) {
  struct Case {
    ResponseKind response;
    Termination termination;
    Real expectedLast;  // g[n+1] after the prototype stage, n = 3
  };
  const Case cases[] = {
      {ResponseKind::Butterworth, Termination::OneSided, 1000.0 / 75.0},
      {ResponseKind::Chebyshev, Termination::OneSided, 1000.0 / 75.0},
      {ResponseKind::Butterworth, Termination::TwoSided, 1},
      {ResponseKind::Chebyshev, Termination::TwoSided, 1},
  };
  for (const Case& c : cases) {
    DesignState state;
    state.responseKind = c.response;
    state.termination = c.termination;
    ComputePrototypeValues(state);
    EXPECT_NEAR(state.g[4], c.expectedLast, 1e-12);
  }
  DesignState state;
  state.termination = Termination::OneSided;
  ComputePrototypeValues(state);
  EXPECT_NEAR(state.g[4], 13.333333, 5e-7);
}

}  // namespace
}  // namespace filtr
