// The designed ladders checked as circuits: built from their element values as
// they are wired, between their terminations, they must have the response the
// design asked for. This catches a wrong formula where no table has a value.
#include <gtest/gtest.h>

#include <cmath>

#include "ladder_evaluator.hpp"
#include "synthesis/ladder_variant.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

using testing::Branch;
using testing::Chain;
using Placement = Branch::Placement;
using Circuit = Branch::Circuit;

// 10·log10(2): a Butterworth ladder is this far down at its band edges.
const double kHalfPowerDb = 10 * std::log10(2.0);

// Position k of a ladder is shunt when k is odd in the variant that starts
// with a shunt branch at the load end, series otherwise.
Placement PlacementOf(int k, bool shuntAtOddPositions) {
  return (k % 2 == 1) == shuntAtOddPositions ? Placement::Shunt : Placement::Series;
}

// The ladder of a lowpass, highpass or polynomial bandpass variant, from the
// source end (position n) to the load end (position 1).
Chain LadderOf(const DesignState& s, int variant) {
  const ElementTables& t = s.tables;
  const bool shuntAtOdd = variant == 1;
  Chain chain;
  for (int k = s.n(); k >= 1; --k) {
    const Placement placement = PlacementOf(k, shuntAtOdd);
    const bool shunt = placement == Placement::Shunt;
    switch (s.filterKind) {
      case FilterKind::LowPass:
        chain.push_back(shunt ? Branch{placement, Circuit::Capacitor, 0, t.tabA[k]}
                              : Branch{placement, Circuit::Inductor, t.tabB[k], 0});
        break;
      case FilterKind::HighPass:
        chain.push_back(shunt ? Branch{placement, Circuit::Inductor, t.tabB[k], 0}
                              : Branch{placement, Circuit::Capacitor, 0, t.tabA[k]});
        break;
      default:  // polynomial bandpass: variant 1 in tabC/tabD, variant 2 in tabA/tabB
        chain.push_back(variant == 1 ? Branch{placement, Circuit::Resonator, t.tabD[k], t.tabC[k]}
                                     : Branch{placement, Circuit::Resonator, t.tabB[k], t.tabA[k]});
        break;
    }
  }
  return chain;
}

DesignState Designed(FilterKind kind, ResponseKind response, int n, Real rippleDb = 0.2) {
  DesignState s;
  s.filterKind = kind;
  s.responseKind = response;
  s.parameters.sectionCount = static_cast<std::int16_t>(n);
  s.parameters.cutoffMHz = 70;
  s.parameters.lowerEdgeMHz = 140;
  s.parameters.upperEdgeMHz = 210;
  s.parameters.loadOhms = 50;
  s.parameters.rippleDb = rippleDb;
  Synthesize(s);
  return s;
}

// Between the terminations the variant is shown with.
double LossDb(const DesignState& s, int variant, double mhz) {
  const LadderVariant shown = LadderVariantOf(s, static_cast<Variant>(variant));
  return testing::TransducerLossDb(LadderOf(s, variant), shown.sourceResistance,
                                   shown.loadResistance, mhz * 1e6);
}

TEST(LadderResponseTest, ButterworthLaddersAreHalfPowerAtTheirEdges) {
  for (int n = 2; n <= 20; ++n) {
    for (int variant : {1, 2}) {
      const DesignState low = Designed(FilterKind::LowPass, ResponseKind::Butterworth, n);
      EXPECT_NEAR(LossDb(low, variant, 70), kHalfPowerDb, 1e-6) << "lowpass n=" << n;
      EXPECT_NEAR(LossDb(low, variant, 0.001), 0, 1e-6) << "lowpass n=" << n;
      const DesignState high = Designed(FilterKind::HighPass, ResponseKind::Butterworth, n);
      EXPECT_NEAR(LossDb(high, variant, 70), kHalfPowerDb, 1e-6) << "highpass n=" << n;
      EXPECT_NEAR(LossDb(high, variant, 1e6), 0, 1e-6) << "highpass n=" << n;
      const DesignState band =
          Designed(FilterKind::BandPassPolynomial, ResponseKind::Butterworth, n);
      EXPECT_NEAR(LossDb(band, variant, 140), kHalfPowerDb, 1e-6) << "bandpass n=" << n;
      EXPECT_NEAR(LossDb(band, variant, 210), kHalfPowerDb, 1e-6) << "bandpass n=" << n;
      EXPECT_NEAR(LossDb(band, variant, std::sqrt(140.0 * 210.0)), 0, 1e-6) << "bandpass n=" << n;
    }
  }
}

TEST(LadderResponseTest, ChebyshevLowPassRippleIsTheEnteredRipple) {
  for (int n = 3; n <= 19; n += 2) {
    for (double ripple : {0.01, 0.1, 0.5, 1.0, 3.0, 10.0}) {
      const DesignState s = Designed(FilterKind::LowPass, ResponseKind::Chebyshev, n, ripple);
      double worst = 0;
      for (int i = 0; i <= 2000; ++i)
        worst = std::max(worst, LossDb(s, 1, 70.0 * i / 2000));
      // 17.37 instead of 40 / ln 10 makes the ripple a hair larger.
      EXPECT_NEAR(worst, ripple, 0.002) << "n=" << n << " ripple=" << ripple;
      EXPECT_GE(worst, ripple) << "n=" << n << " ripple=" << ripple;
      EXPECT_NEAR(LossDb(s, 2, 70), worst, 1e-6) << "n=" << n;
    }
  }
}

}  // namespace
}  // namespace filtr
