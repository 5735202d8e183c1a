// The response figures against the closed forms of Butterworth and Chebyshev
// responses, and the self-check against designs that do and do not meet
// their asked response.
#include "analysis/response_figures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design_fixture.hpp"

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
  EXPECT_NEAR(f.passbandRippleDb, 10 * std::log10(2.0), 1e-6);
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
  EXPECT_NEAR(f.passbandRippleDb, 0.2, 1e-3);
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

TEST(ResponseFiguresTest, ReferenceLossWithFiniteQIsBesideTheEstimate) {
  const DesignState s = Designed({.kind = FilterKind::BandPassPolynomial});
  const ResponseFigures ideal = Figures(s);
  const ResponseFigures lossy = Figures(s, {.inductorQ = 50});
  EXPECT_NEAR(ideal.reference.lossDb, 0, 1e-9);
  EXPECT_GT(lossy.reference.lossDb, 0.3);
  EXPECT_DOUBLE_EQ(lossy.estimateDb, s.results.approxLossDb);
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

}  // namespace
}  // namespace filtr
