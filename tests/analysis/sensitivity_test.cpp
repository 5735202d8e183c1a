// The figures' changes for +1 % of each element: their sum over the elements
// is the change for +1 % of all of them, which scales every frequency by
// 1/1.01 (so the −3 dB frequencies move by −0.99 %); a stopband change equals
// the loss difference an independent chain evaluator finds; a direct
// connection is no element.
#include "analysis/sensitivity.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "design_fixture.hpp"
#include "ladder_evaluator.hpp"
#include "synthesis/design_ladder.hpp"

namespace filtr {
namespace {

constexpr QualityFactors kLossy{.inductorQ = 80, .capacitorQ = 500};

TEST(SensitivityTest, ChangesOfAllElementsAddUpToAFrequencyScaling) {
  const testing::DesignCase kCases[] = {
      {.kind = FilterKind::LowPass, .n = 5},
      {.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 7},
      {.kind = FilterKind::BandPassPolynomial, .response = ResponseKind::Chebyshev, .n = 4},
      {.kind = FilterKind::HighPass, .response = ResponseKind::Elliptic, .n = 5},
  };
  const Real scaled = 100 * (1 / 1.01 - 1);
  for (const testing::DesignCase& c : kCases) {
    const DesignState s = testing::Designed(c);
    const Sensitivity sensitivity =
        MeasureSensitivity(s, LadderNetworkOf(s, Variant::One), kLossless);
    Real lower = 0, upper = 0;
    int lowers = 0, uppers = 0;
    for (const ElementSensitivity& e : sensitivity.elements()) {
      if (e.lowerHalfPowerPercent)
        lower += *e.lowerHalfPowerPercent, ++lowers;
      if (e.upperHalfPowerPercent)
        upper += *e.upperHalfPowerPercent, ++uppers;
    }
    // Second-order terms are a few hundredths of a per cent.
    if (lowers > 0) {
      EXPECT_NEAR(lower, scaled, 0.03) << testing::Describe(c);
    }
    if (uppers > 0) {
      EXPECT_NEAR(upper, scaled, 0.03) << testing::Describe(c);
    }
    EXPECT_GT(lowers + uppers, 0) << testing::Describe(c);
  }
}

TEST(SensitivityTest, StopbandChangeIsTheLossDifferenceOfTheChangedLadder) {
  const DesignState s = testing::Designed({.kind = FilterKind::LowPass, .n = 4});
  const LadderNetwork net = LadderNetworkOf(s, Variant::Two);
  const Sensitivity sensitivity = MeasureSensitivity(s, net, kLossy);
  ASSERT_EQ(sensitivity.elements().size(), 4u);
  const ResponseFigures nominal = MeasureFigures(s, LadderResponse(net, kLossy));
  // The chain from the source end, with the element of `changed` raised 1 %.
  const auto chainWith = [&](int changed) {
    testing::Chain chain;
    const auto branches = net.branches();
    for (int b = static_cast<int>(branches.size()) - 1; b >= 0; --b) {
      const LadderElement& e = branches[b].parts[0];
      const double value = e.value * (b == changed ? 1.01 : 1.0);
      const bool capacitor = IsCapacitor(e.kind);
      chain.push_back({.placement = branches[b].placement == BranchPlacement::Series
                                        ? testing::Branch::Placement::Series
                                        : testing::Branch::Placement::Shunt,
                       .circuit = capacitor ? testing::Branch::Circuit::Capacitor
                                            : testing::Branch::Circuit::Inductor,
                       .nanohenries = capacitor ? 0 : value * 1e9,
                       .picofarads = capacitor ? value * 1e12 : 0});
    }
    return chain;
  };
  for (int k = 0; k < 4; ++k) {
    const ElementSensitivity& e = sensitivity.elements()[k];
    for (int i = 0; i < nominal.stopbandCount; ++i) {
      const Real hertz = nominal.stopband[i].hertz;
      // Lossless chains: the loss of the elements changes the stopband far
      // less than the 1e-3 dB this compares.
      const Real expected =
          testing::TransducerLossDb(chainWith(k), net.sourceOhms, net.loadOhms, hertz) -
          testing::TransducerLossDb(chainWith(-1), net.sourceOhms, net.loadOhms, hertz);
      EXPECT_NEAR(e.stopbandDb[i], expected, 1e-3) << "element " << k << " point " << i;
    }
  }
}

TEST(SensitivityTest, DirectConnectionsAreNoElements) {
  const DesignState s = testing::Designed(
      {.kind = FilterKind::BandPassQuasiPolynomial, .n = 3, .lowerMHz = 100, .upperMHz = 102});
  const LadderNetwork net = LadderNetworkOf(s, Variant::One);
  int parts = 0;
  for (const LadderBranch& b : net.branches())
    parts += IsDirectConnection(b) ? 0 : b.count;
  EXPECT_EQ(MeasureSensitivity(s, net, kLossy).elements().size(), static_cast<std::size_t>(parts));
  EXPECT_LT(parts, 3 * 2 + 4);  // both end couplings are direct connections
}

}  // namespace
}  // namespace filtr
