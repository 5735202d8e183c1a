// The response figures against the closed forms of Butterworth and Chebyshev
// responses, and the self-check against designs that do and do not meet
// their asked response.
#include "analysis/response_figures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/intended_source.hpp"
#include "design_fixture.hpp"
#include "ladder_evaluator.hpp"

namespace filtr {
namespace {

using testing::DesignCase;
using testing::Designed;

// The loss of a Butterworth response at lowpass-equivalent frequency x.
Real ButterworthDb(int n, Real x) {
  return 10 * std::log10(1 + std::pow(x, 2 * n));
}

// The loss of a Chebyshev response at x > 1; the synthesis' ripple constant
// 17.37 (not 40/ln 10) makes the designed ripple a hair above the entered.
Real ChebyshevDb(int n, Real rippleDb, Real x) {
  const Real designed = rippleDb * (40 / std::log(10.0)) / 17.37;
  const Real epsilon2 = std::pow(10, designed / 10) - 1;
  const Real t = std::cosh(n * std::acosh(x));
  return 10 * std::log10(1 + epsilon2 * t * t);
}

ResponseFigures Figures(const DesignState& s, QualityFactors q = kLossless) {
  return MeasureFigures(s, LadderResponse(LadderNetworkOf(s, Variant::One), q));
}

TEST(ResponseFiguresTest, ButterworthLowpassFigures) {
  const DesignState s = Designed({.kind = FilterKind::LowPass, .n = 5});
  const ResponseFigures f = Figures(s);
  ASSERT_TRUE(f.upperHalfPowerHertz.has_value());
  EXPECT_NEAR(*f.upperHalfPowerHertz, 50e6, 1);
  EXPECT_FALSE(f.lowerHalfPowerHertz.has_value());
  ASSERT_EQ(f.stopbandCount, 2);
  EXPECT_DOUBLE_EQ(f.stopband[0].hertz, 100e6);
  EXPECT_NEAR(f.stopband[0].lossDb, ButterworthDb(5, 2), 1e-9);
  EXPECT_NEAR(f.stopband[1].lossDb, ButterworthDb(5, 3), 1e-9);
  EXPECT_NEAR(f.passbandSpreadDb, 10 * std::log10(2.0), 1e-6);
  EXPECT_DOUBLE_EQ(f.reference.hertz, 5e6);
  EXPECT_NEAR(f.reference.lossDb, 0, 1e-6);
}

TEST(ResponseFiguresTest, ChebyshevHighpassFigures) {
  DesignState s =
      Designed({.kind = FilterKind::HighPass, .response = ResponseKind::Chebyshev, .n = 5});
  const ResponseFigures f = Figures(s);
  ASSERT_TRUE(f.lowerHalfPowerHertz.has_value());
  EXPECT_LT(*f.lowerHalfPowerHertz, 50e6);
  EXPECT_FALSE(f.upperHalfPowerHertz.has_value());
  ASSERT_EQ(f.stopbandCount, 2);
  EXPECT_NEAR(f.stopband[0].hertz, 50e6 / 3, 1e-6);
  EXPECT_NEAR(f.stopband[0].lossDb, ChebyshevDb(5, 0.2, 3), 1e-6);
  EXPECT_NEAR(f.stopband[1].lossDb, ChebyshevDb(5, 0.2, 2), 1e-6);
  EXPECT_NEAR(f.passbandSpreadDb, 0.2, 1e-3);
}

TEST(ResponseFiguresTest, BandpassStopbandIsTwoAndThreeBandsAway) {
  const DesignState s = Designed({.kind = FilterKind::BandPassPolynomial, .n = 4});
  const ResponseFigures f = Figures(s);
  ASSERT_TRUE(f.lowerHalfPowerHertz && f.upperHalfPowerHertz);
  EXPECT_NEAR(*f.lowerHalfPowerHertz, 50e6, 1);
  EXPECT_NEAR(*f.upperHalfPowerHertz, 80e6, 1);
  ASSERT_EQ(f.stopbandCount, 4);
  const Real expected[] = {ButterworthDb(4, 3), ButterworthDb(4, 2), ButterworthDb(4, 2),
                           ButterworthDb(4, 3)};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(f.stopband[i].lossDb, expected[i], 1e-9) << i;
  EXPECT_LT(f.stopband[1].hertz, 50e6);
  EXPECT_GT(f.stopband[2].hertz, 80e6);
}

TEST(ResponseFiguresTest, ReferenceLossWithFiniteQIsAtTheCentre) {
  const DesignState s = Designed({.kind = FilterKind::BandPassPolynomial});
  const ResponseFigures ideal = Figures(s);
  const ResponseFigures lossy = Figures(s, {.inductorQ = 50});
  EXPECT_NEAR(ideal.reference.lossDb, 0, 1e-9);
  EXPECT_GT(lossy.reference.lossDb, 0.3);
  EXPECT_DOUBLE_EQ(lossy.reference.hertz, s.results.omega / (2 * std::numbers::pi));
}

TEST(ResponseCheckTest, ExactDesignsAgreeAndApproximateOnesDoNot) {
  struct Case {
    DesignCase design;
    Variant variant;
    bool agrees;
  };
  const Case kCases[] = {
      {{.kind = FilterKind::LowPass, .n = 3}, Variant::One, true},
      {{.kind = FilterKind::HighPass, .response = ResponseKind::Chebyshev, .n = 7},
       Variant::Two,
       true},
      {{.kind = FilterKind::BandPassPolynomial, .response = ResponseKind::Chebyshev, .n = 5},
       Variant::One,
       true},
      // An even-n Chebyshev ladder meets its ripple in both variants: each is
      // terminated as its source-end branch needs (g[n+1]·R after a shunt
      // branch, R / g[n+1] after a series one).
      {{.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 6},
       Variant::Two,
       true},
      {{.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 6},
       Variant::One,
       true},
      // Driven from a source a million times the load, nearly the current
      // source the one-sided prototype assumes: right where the source-end
      // branch is a shunt, not where a series branch sits in the current.
      {{.kind = FilterKind::LowPass,
        .termination = Termination::OneSided,
        .n = 5,
        .sourceOhms = 75e6},
       Variant::One,
       true},
      {{.kind = FilterKind::LowPass,
        .termination = Termination::OneSided,
        .n = 4,
        .sourceOhms = 75e6},
       Variant::One,
       false},
      {{.kind = FilterKind::BandPassQuasiPolynomial, .n = 3}, Variant::One, false},
  };
  for (const Case& c : kCases) {
    const DesignState s = Designed(c.design);
    const ResponseCheck check = CheckResponse(s, LadderNetworkOf(s, c.variant));
    EXPECT_EQ(check.Agrees(), c.agrees)
        << testing::Describe(c.design) << " variant " << static_cast<int>(c.variant) << ": edge "
        << check.edges[0].foundDb << " ripple " << check.foundRippleDb;
  }
}

TEST(ResponseCheckTest, ChebyshevRippleIsChecked) {
  DesignState s =
      Designed({.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 5});
  ResponseCheck check = CheckResponse(s, LadderNetworkOf(s, Variant::Two));
  ASSERT_TRUE(check.expectedRippleDb.has_value());
  EXPECT_NEAR(check.foundRippleDb, 0.2, 1e-3);
  EXPECT_EQ(check.edgeCount, 1);
  EXPECT_NEAR(check.edges[0].foundDb, 0.2, 1e-3);
  check.foundRippleDb = 0.25;
  EXPECT_FALSE(check.Agrees());
}

// The stopband points are checked against the closed form of the asked
// response, and a single one off by more than the tolerance fails the check.
TEST(ResponseCheckTest, StopbandIsCheckedAgainstTheAskedResponse) {
  struct Case {
    DesignCase design;
    Variant variant;
    std::array<Real, 4> omegas;  // lowpass-equivalent, in ascending frequency
  };
  const Case kCases[] = {
      {{.kind = FilterKind::LowPass, .n = 5}, Variant::One, {2, 3}},
      {{.kind = FilterKind::HighPass, .response = ResponseKind::Chebyshev, .n = 6},
       Variant::Two,
       {3, 2}},
      {{.kind = FilterKind::BandPassPolynomial, .response = ResponseKind::Chebyshev, .n = 3},
       Variant::One,
       {3, 2, 2, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Describe(c.design));
    const DesignState s = Designed(c.design);
    ResponseCheck check = CheckResponse(s, LadderNetworkOf(s, c.variant));
    ASSERT_EQ(check.stopbandCount, IsBandPass(c.design.kind) ? 4 : 2);
    for (int i = 0; i < check.stopbandCount; ++i) {
      const Real asked = c.design.response == ResponseKind::Butterworth
                             ? ButterworthDb(c.design.n, c.omegas[i])
                             : ChebyshevDb(c.design.n, 0.2, c.omegas[i]);
      EXPECT_NEAR(check.stopband[i].expectedDb, asked, 2e-3) << i;
      EXPECT_NEAR(check.stopband[i].foundDb, asked, 2e-3) << i;
    }
    EXPECT_TRUE(check.Agrees());
    check.stopband[check.stopbandCount - 1].foundDb += 0.02;
    EXPECT_FALSE(check.Agrees());
  }
}

struct OneSidedCase {
  FilterKind kind;
  ResponseKind response;
  int n;
};

// Every one-sided ladder meets the asked response from the ideal source it is
// made for: a current source where a shunt branch is next to the source
// (variant 1 of odd n, variant 2 of even n), a voltage source where a series
// branch is. From a real source the suited one is close, the other not: 1 kOhm
// into 75 Ohm suits the current-source ladder, 5 Ohm the voltage-source one.
TEST(ResponseCheckTest, OneSidedLadderMeetsTheAskedResponseFromTheSourceItIsMadeFor) {
  const OneSidedCase kCases[] = {
      {FilterKind::LowPass, ResponseKind::Butterworth, 2},
      {FilterKind::LowPass, ResponseKind::Butterworth, 3},
      {FilterKind::LowPass, ResponseKind::Chebyshev, 4},
      {FilterKind::LowPass, ResponseKind::Chebyshev, 9},
      {FilterKind::HighPass, ResponseKind::Butterworth, 5},
      {FilterKind::HighPass, ResponseKind::Chebyshev, 2},
      {FilterKind::BandPassPolynomial, ResponseKind::Butterworth, 4},
      {FilterKind::BandPassPolynomial, ResponseKind::Chebyshev, 3},
  };
  for (const OneSidedCase& c : kCases) {
    for (const Real sourceOhms : {1000.0, 5.0}) {
      const DesignCase design{.kind = c.kind,
                              .response = c.response,
                              .termination = Termination::OneSided,
                              .n = c.n,
                              .sourceOhms = sourceOhms};
      const DesignState s = Designed(design);
      for (const Variant v : {Variant::One, Variant::Two}) {
        SCOPED_TRACE(testing::Describe(design) + " variant " + std::to_string(static_cast<int>(v)) +
                     " from " + std::to_string(sourceOhms));
        const LadderNetwork net = LadderNetworkOf(s, v);
        const bool shuntAtSource = (v == Variant::One) == (c.n % 2 == 1);
        const CheckSource made =
            shuntAtSource ? CheckSource::IdealCurrent : CheckSource::IdealVoltage;
        const CheckSource other =
            shuntAtSource ? CheckSource::IdealVoltage : CheckSource::IdealCurrent;
        EXPECT_EQ(IntendedSourceOf(s, net), made);
        EXPECT_TRUE(CheckResponse(s, net, made).Agrees());
        EXPECT_FALSE(CheckResponse(s, net, other).Agrees());

        const bool suits = shuntAtSource == (sourceOhms > 75);
        EXPECT_EQ(EnteredSourceFit(net, made), suits ? SourceFit::Suits : SourceFit::DoesNotSuit);
        const ResponseCheck entered = CheckResponse(s, net);
        Real worst = 0;
        for (int i = 0; i < entered.stopbandCount; ++i) {
          worst = std::max(worst,
                           std::abs(entered.stopband[i].foundDb - entered.stopband[i].expectedDb));
        }
        if (suits) {
          EXPECT_LT(worst, 1.0);
        } else {
          EXPECT_GT(worst, 5.0);
        }
      }
    }
  }
}

// The loss from an ideal source is that from a source resistance far beyond
// (current) or far below (voltage) the load, up to a constant: the same rise
// from the middle of the passband to a stopband point, by an independent
// evaluation of the ladder's values.
TEST(ResponseCheckTest, IdealSourcesAreTheLimitsOfRealOnes) {
  const DesignState s = Designed({.kind = FilterKind::LowPass,
                                  .response = ResponseKind::Chebyshev,
                                  .termination = Termination::OneSided,
                                  .n = 5});
  for (const Variant v : {Variant::One, Variant::Two}) {
    const LadderNetwork net = LadderNetworkOf(s, v);
    testing::Chain chain;
    for (auto b = net.branches().rbegin(); b != net.branches().rend(); ++b) {
      chain.push_back(
          {.placement = b->placement == BranchPlacement::Series ? testing::Branch::Placement::Series
                                                                : testing::Branch::Placement::Shunt,
           .circuit = IsCapacitor(b->parts[0].kind) ? testing::Branch::Circuit::Capacitor
                                                    : testing::Branch::Circuit::Inductor,
           .nanohenries = IsCapacitor(b->parts[0].kind) ? 0 : b->parts[0].value * 1e9,
           .picofarads = IsCapacitor(b->parts[0].kind) ? b->parts[0].value * 1e12 : 0});
    }
    for (const CheckSource source : {CheckSource::IdealCurrent, CheckSource::IdealVoltage}) {
      const Real sourceOhms = source == CheckSource::IdealCurrent ? 75e9 : 75e-9;
      const ResponseCheck check = CheckResponse(s, net, source);
      const Real edgeRise = check.edges[0].foundDb - check.stopband[0].foundDb;
      const Real independent = testing::TransducerLossDb(chain, sourceOhms, 75, 50e6) -
                               testing::TransducerLossDb(chain, sourceOhms, 75, 100e6);
      EXPECT_NEAR(edgeRise, independent, 1e-6) << static_cast<int>(v);
    }
  }
}

}  // namespace
}  // namespace filtr
