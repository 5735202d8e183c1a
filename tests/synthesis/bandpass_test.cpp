#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "synthesis/bandpass_polynomial.hpp"
#include "synthesis/bandpass_quasi_polynomial.hpp"
#include "synthesis/ladder_variant.hpp"
#include "synthesis/prototype.hpp"

namespace filtr {
namespace {

constexpr Real kTwoPi = 2 * std::numbers::pi;

DesignState BandPass(FilterKind kind, int n = 3, Real lower = 50, Real upper = 80) {
  DesignState state;
  state.filterKind = kind;
  state.parameters.sectionCount = static_cast<std::int16_t>(n);
  state.parameters.lowerEdgeMHz = lower;
  state.parameters.upperEdgeMHz = upper;
  return state;
}

DesignState Designed(FilterKind kind, int n = 3, Real lower = 50, Real upper = 80) {
  DesignState state = BandPass(kind, n, lower, upper);
  ComputePrototypeValues(state);
  kind == FilterKind::BandPassPolynomial ? ScaleBandPassPolynomial(state)
                                         : ScaleBandPassQuasiPolynomial(state);
  return state;
}

void ExpectList(const ElementList& list, const std::vector<Real>& expected, const char* what) {
  ASSERT_EQ(list.size(), static_cast<int>(expected.size())) << what;
  for (int i = 0; i < list.size(); ++i)
    EXPECT_NEAR(list[i], expected[i], 0.05) << what << i + 1;
}

TEST(PolynomialBandPassTest, ThreeSectionExample) {
  const DesignState s = Designed(FilterKind::BandPassPolynomial);
  EXPECT_NEAR(s.results.omega / kTwoPi / 1e6, 63.2456, 1e-4);
  EXPECT_NEAR(s.results.relativeBandwidth, 60.0 / 130.0, 1e-12);
  const LadderVariant v1 = LadderVariantOf(s, Variant::One);
  ExpectList(v1.capacitors, {70.7, 8.0, 70.7}, "V1 C");
  ExpectList(v1.inductors, {89.5, 795.8, 89.5}, "V1 L");
  const LadderVariant v2 = LadderVariantOf(s, Variant::Two);
  ExpectList(v2.capacitors, {15.9, 141.5, 15.9}, "V2 C");
  ExpectList(v2.inductors, {397.9, 44.8, 397.9}, "V2 L");
  EXPECT_DOUBLE_EQ(v1.loadResistance, 75);
  EXPECT_DOUBLE_EQ(v2.sourceResistance, 75);
}

TEST(PolynomialBandPassTest, EveryResonatorIsTunedToTheGeometricCentre) {
  for (ResponseKind response : {ResponseKind::Butterworth, ResponseKind::Chebyshev}) {
    for (int n = 2; n <= 20; ++n) {
      DesignState s = BandPass(FilterKind::BandPassPolynomial, n, 12.5, 31);
      s.responseKind = response;
      ComputePrototypeValues(s);
      ScaleBandPassPolynomial(s);
      const Real w0 = s.results.omega;
      EXPECT_NEAR(w0, kTwoPi * 1e6 * std::sqrt(12.5 * 31), 1e-3);
      for (int k = 1; k <= n; ++k) {
        const Real lc = 1e21 / (w0 * w0);
        EXPECT_NEAR(s.tables.tabA[k] * s.tables.tabB[k], lc, lc * 1e-12) << n << " " << k;
        EXPECT_NEAR(s.tables.tabC[k] * s.tables.tabD[k], lc, lc * 1e-12) << n << " " << k;
      }
    }
  }
}

TEST(PolynomialBandPassTest, VariantsAreDualForEqualPrototypeValues) {
  // Butterworth n = 4: g1 = g4 and g2 = g3, so the shunt resonator 1 of
  // variant 1 equals the shunt resonator 4 of variant 2, and so on.
  const DesignState s = Designed(FilterKind::BandPassPolynomial, 4);
  const ElementTables& t = s.tables;
  const auto same = [](Real a, Real b) { EXPECT_NEAR(a, b, std::abs(b) * 1e-12); };
  same(t.tabC[1], t.tabA[4]);
  same(t.tabD[1], t.tabB[4]);
  same(t.tabC[2], t.tabA[3]);
  same(t.tabD[2], t.tabB[3]);
  same(t.tabA[1], t.tabC[4]);
  same(t.tabB[2], t.tabD[3]);
}

TEST(QuasiPolynomialBandPassTest, ThreeSectionWideBandExample) {
  const DesignState s = Designed(FilterKind::BandPassQuasiPolynomial);
  EXPECT_NEAR(s.results.omega / kTwoPi / 1e6, 60, 1e-9);
  EXPECT_NEAR(s.results.relativeBandwidth, 0.45, 1e-12);
  const LadderVariant v = LadderVariantOf(s, Variant::One);
  ExpectList(v.capacitors, {28.3, 77.8, 28.3}, "C");
  ExpectList(v.inductors, {99.5, 49.7, 99.5}, "L");
  ExpectList(v.couplings, {106.1, 31.8, 31.8, 106.1}, "Cs");
  EXPECT_NEAR(v.loadResistance, 75, 1e-9);
  EXPECT_NEAR(v.sourceResistance, 75, 1e-9);
}

TEST(QuasiPolynomialBandPassTest, TenSectionsGiveNegativeEndResonators) {
  const DesignState s = Designed(FilterKind::BandPassQuasiPolynomial, 10);
  EXPECT_NEAR(s.g[1], 0.313, 0.0005);
  EXPECT_NEAR(s.tables.tabA[1], -20.3, 0.05);
  EXPECT_NEAR(s.tables.tabA[10], -20.3, 0.05);
  EXPECT_NEAR(s.tables.tabH[0], 106.1, 0.05);
  EXPECT_NEAR(s.tables.tabH[10], 106.1, 0.05);
  for (int k = 1; k <= 9; ++k)
    EXPECT_NEAR(s.tables.tabH[k], 31.8, 0.05) << k;
}

TEST(QuasiPolynomialBandPassTest, InteriorCouplingsAreEqualWhateverThePrototype) {
  for (ResponseKind response : {ResponseKind::Butterworth, ResponseKind::Chebyshev}) {
    for (int n : {3, 6, 13, 20}) {
      DesignState s = BandPass(FilterKind::BandPassQuasiPolynomial, n, 400, 520);
      s.responseKind = response;
      s.parameters.rippleDb = 0.5;
      ComputePrototypeValues(s);
      ScaleBandPassQuasiPolynomial(s);
      const Real expected =
          s.results.relativeBandwidth / (s.parameters.loadOhms * s.results.bandwidthOmega) * 1e12;
      for (int k = 1; k < n; ++k)
        EXPECT_NEAR(s.tables.tabH[k], expected, expected * 1e-12);
    }
  }
}

TEST(QuasiPolynomialBandPassTest, ResonatorInductanceResonatesWithItsWholeCapacitance) {
  const DesignState s = Designed(FilterKind::BandPassQuasiPolynomial, 7, 70, 95);
  const Real w0 = s.results.omega;
  for (int k = 1; k <= 7; ++k) {
    EXPECT_NEAR(s.tables.tabB[k] * 1e-9 * s.tables.tabE[k] * w0 * w0, 1, 1e-12) << k;
  }
}

TEST(QuasiPolynomialBandPassTest, NarrowBandRuleIncludesTheLimit) {
  struct Case {
    Real upper;
    bool narrow;
  };
  for (const Case c : {Case{105, true}, Case{104, true}, Case{105.001, false}}) {
    const DesignState s = Designed(FilterKind::BandPassQuasiPolynomial, 3, 100, c.upper);
    const Real geometric = kTwoPi * 1e6 * std::sqrt(100 * c.upper);
    if (c.narrow) {
      EXPECT_NEAR(s.results.omega, geometric, 1e-6) << c.upper;
    } else {
      EXPECT_LT(s.results.omega, geometric - 1) << c.upper;
    }
  }
}

TEST(QuasiPolynomialBandPassTest, NarrowBandEndCouplingsAreInfiniteAndTheRestFinite) {
  for (Termination termination : {Termination::TwoSided, Termination::OneSided}) {
    DesignState s = BandPass(FilterKind::BandPassQuasiPolynomial, 3, 100, 105);
    s.termination = termination;
    ComputePrototypeValues(s);
    ScaleBandPassQuasiPolynomial(s);
    const ElementTables& t = s.tables;
    EXPECT_TRUE(std::isinf(t.tabH[0]) && t.tabH[0] > 0);
    EXPECT_TRUE(std::isinf(t.tabH[3]) && t.tabH[3] > 0);
    EXPECT_EQ(t.tabF[0], 0);
    EXPECT_EQ(t.tabF[3], 0);
    EXPECT_TRUE(std::isfinite(t.tabH[1]) && std::isfinite(t.tabH[2]));
    // The end resonators lose only their interior coupling.
    EXPECT_NEAR(t.tabA[1], (t.tabE[1] - t.tabH[1] * 1e-12) * 1e12, 1e-9);
    EXPECT_NEAR(t.tabA[3], (t.tabE[3] - t.tabH[2] * 1e-12) * 1e12, 1e-9);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_TRUE(std::isfinite(t.tabA[k]));
      EXPECT_TRUE(std::isfinite(t.tabB[k]));
    }
  }
}

TEST(QuasiPolynomialBandPassTest, OneSidedShowsTheSourceAndKeepsTheEndRadicand) {
  DesignState s = BandPass(FilterKind::BandPassQuasiPolynomial, 4);
  s.termination = Termination::OneSided;
  s.parameters.sourceOhms = 300;
  ComputePrototypeValues(s);
  ScaleBandPassQuasiPolynomial(s);
  EXPECT_NEAR(1 / s.results.sourceConductance, 300, 1e-9);
  const ElementTables& t = s.tables;
  const Real loadRadicand = 1 - std::pow(t.tabG[0] / s.results.loadConductance, 2);
  const Real sourceRadicand = 1 - std::pow(t.tabG[4] / s.results.sourceConductance, 2);
  EXPECT_NEAR(loadRadicand, sourceRadicand, 1e-12);
  EXPECT_GT(loadRadicand, 0);
}

}  // namespace
}  // namespace filtr
