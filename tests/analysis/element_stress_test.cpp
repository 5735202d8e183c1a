// The stresses of a ladder's elements against closed forms worked out here
// from Ohm's law on small ladders: a shunt capacitor between its
// terminations, a trap in series with the line, a series resonator to
// ground; the worst load phase against a brute-force scan of the load's
// circle; the worst over a band against a resonance placed inside it. And
// the ratings that follow: capacitor voltage, wire and flux density, against
// figures worked out by hand.
#include "analysis/element_stress.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/part_ratings.hpp"

namespace filtr {
namespace {

constexpr Real kOhms = 50;
const Complex j{0, 1};

LadderElement Element(ElementKind kind, Real value, int number, int arm = 0) {
  return {.kind = kind, .value = value, .number = number, .arm = arm};
}

LadderNetwork Terminated() {
  LadderNetwork n;
  n.loadOhms = kOhms;
  n.sourceOhms = kOhms;
  return n;
}

// The load of reflection Γ against RL.
Complex LoadOf(Complex gamma) {
  return kOhms * (Real(1) + gamma) / (Real(1) - gamma);
}

Complex Parallel(Complex a, Complex b) {
  return a * b / (a + b);
}

TEST(ElementStressTest, AShuntCapacitorTakesTheVoltageOfItsDivider) {
  constexpr Real kFarads = 300e-12;
  LadderNetwork n = Terminated();
  n.Add(SingleBranch(BranchPlacement::Shunt, Element(ElementKind::Capacitor, kFarads, 1)));
  const Real watts = 100;
  const Real emf = 2 * std::sqrt(watts * kOhms);  // 141.4 V RMS
  for (const Real hertz : {1e5, 7e6, 30e6}) {
    for (const Complex gamma : {Complex(0), Complex(0.5), std::polar(0.333, 2.0)}) {
      const Complex zc = Real(1) / (j * kRadPerSecondPerHertz * hertz * kFarads);
      const Complex across = Parallel(LoadOf(gamma), zc);
      const Complex volts = emf * across / (kOhms + across);
      const std::vector<ElementPhasor> p = ElementPhasors(n, {}, watts, hertz, gamma);
      ASSERT_EQ(p.size(), 1u);
      EXPECT_NEAR(std::abs(p[0].volts - volts), 0, 1e-9 * std::abs(volts)) << hertz;
      EXPECT_NEAR(std::abs(p[0].amps - volts / zc), 0, 1e-9 * std::abs(volts / zc)) << hertz;
    }
  }
  // Matched and at a low frequency: half the EMF, 100 V peak at 100 W.
  const std::vector<ElementStress> s =
      WorstStress(n, {}, {.availableWatts = watts}, std::vector<FrequencySpan>{{1e3, 1e3}});
  EXPECT_NEAR(s[0].peakVolts.value, 100, 1e-3);
}

// The worst phase is exact: no phase of 3600 around the circle gives more,
// and the one it names gives as much.
TEST(ElementStressTest, TheWorstLoadPhaseIsTheLargestOnTheCircle) {
  LadderNetwork n = Terminated();
  n.Add(SingleBranch(BranchPlacement::Shunt, Element(ElementKind::Capacitor, 400e-12, 1)));
  n.Add(SingleBranch(BranchPlacement::Series, Element(ElementKind::Inductor, 1.2e-6, 1)));
  n.Add(SingleBranch(BranchPlacement::Shunt, Element(ElementKind::Capacitor, 400e-12, 2)));
  for (const Real vswr : {1.5, 3.0, 10.0}) {
    const Real rho = (vswr - 1) / (vswr + 1);
    for (const Real hertz : {3e6, 7e6, 12e6}) {
      const std::vector<ElementStress> worst = WorstStress(
          n, {}, {.availableWatts = 10, .vswr = vswr}, std::vector<FrequencySpan>{{hertz, hertz}});
      std::vector<Real> volts(3, 0), amps(3, 0);
      for (int k = 0; k < 3600; ++k) {
        const Complex gamma = std::polar(rho, 2 * std::numbers::pi * k / 3600);
        const std::vector<ElementPhasor> p = ElementPhasors(n, {}, 10, hertz, gamma);
        for (int e = 0; e < 3; ++e) {
          volts[e] = std::max(volts[e], std::numbers::sqrt2 * std::abs(p[e].volts));
          amps[e] = std::max(amps[e], std::abs(p[e].amps));
        }
      }
      for (int e = 0; e < 3; ++e) {
        EXPECT_GE(worst[e].peakVolts.value, volts[e] * (1 - 1e-12));
        EXPECT_LE(worst[e].peakVolts.value, volts[e] * (1 + 1e-5));
        EXPECT_GE(worst[e].rmsAmps.value, amps[e] * (1 - 1e-12));
        EXPECT_LE(worst[e].rmsAmps.value, amps[e] * (1 + 1e-5));
        const Complex at =
            std::polar(rho, worst[e].peakVolts.loadPhaseDegrees * std::numbers::pi / 180);
        const ElementPhasor named = ElementPhasors(n, {}, 10, hertz, at)[e];
        EXPECT_NEAR(std::numbers::sqrt2 * std::abs(named.volts), worst[e].peakVolts.value,
                    1e-9 * worst[e].peakVolts.value);
      }
    }
  }
}

// The elements of a trap share its voltage and split its current; those of
// a series resonator to ground share its current.
TEST(ElementStressTest, TheElementsOfABranchSplitAsItsArmsJoin) {
  constexpr Real kHenries = 1e-6, kTrapFarads = 100e-12, kShuntFarads = 500e-12;
  constexpr Real kHertz = 6e6;
  const Real w = kRadPerSecondPerHertz * kHertz;
  const Complex zl = j * w * kHenries, zc = Real(1) / (j * w * kTrapFarads);
  const Complex zs = Real(1) / (j * w * kShuntFarads);
  {
    LadderNetwork n = Terminated();
    n.Add(SingleBranch(BranchPlacement::Shunt, Element(ElementKind::Capacitor, kShuntFarads, 2)));
    n.Add(ResonatorBranch(BranchPlacement::Series, Element(ElementKind::Inductor, kHenries, 1),
                          Element(ElementKind::Capacitor, kTrapFarads, 1)));
    ASSERT_EQ(n.branches()[1].join, ArmJoin::Series);
    n.branches()[1].join = ArmJoin::Parallel;  // a trap: L and C in parallel
    const Real emf = 2 * std::sqrt(1 * kOhms);
    const Complex load = Parallel(kOhms, zs);
    const Complex line = emf / (kOhms + Parallel(zl, zc) + load);
    const Complex across = line * Parallel(zl, zc);
    const std::vector<ElementPhasor> p = ElementPhasors(n, {}, 1, kHertz, 0);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(std::abs(p[1].volts - across), 0, 1e-9 * std::abs(across));
    EXPECT_NEAR(std::abs(p[2].volts - across), 0, 1e-9 * std::abs(across));
    EXPECT_NEAR(std::abs(p[1].amps - across / zl), 0, 1e-9 * std::abs(across / zl));
    EXPECT_NEAR(std::abs(p[2].amps - across / zc), 0, 1e-9 * std::abs(across / zc));
    EXPECT_NEAR(std::abs(p[0].volts - line * load), 0, 1e-9 * std::abs(line * load));
  }
  {
    LadderNetwork n = Terminated();
    n.Add(ResonatorBranch(BranchPlacement::Shunt, Element(ElementKind::Inductor, kHenries, 1),
                          Element(ElementKind::Capacitor, kTrapFarads, 1)));
    n.branches()[0].join = ArmJoin::Series;  // to ground through L and C in series
    const Real emf = 2 * std::sqrt(1 * kOhms);
    const Complex across = emf * Parallel(kOhms, zl + zc) / (kOhms + Parallel(kOhms, zl + zc));
    const Complex through = across / (zl + zc);
    const std::vector<ElementPhasor> p = ElementPhasors(n, {}, 1, kHertz, 0);
    EXPECT_NEAR(std::abs(p[0].amps - through), 0, 1e-9 * std::abs(through));
    EXPECT_NEAR(std::abs(p[1].amps - through), 0, 1e-9 * std::abs(through));
    EXPECT_NEAR(std::abs(p[0].volts - through * zl), 0, 1e-9 * std::abs(through * zl));
    EXPECT_NEAR(std::abs(p[1].volts - through * zc), 0, 1e-9 * std::abs(through * zc));
  }
}

// A series resonator in the line carries its most current at resonance,
// E/(Rs + RL), wherever that falls between the band's samples; a lone
// inductor's current is worst at the band's low end and its voltage at the
// high end.
TEST(ElementStressTest, TheWorstOverABandIsFoundBetweenSamples) {
  constexpr Real kHenries = 2e-6, kFarads = 250e-12;
  const Real resonance = 1 / (kRadPerSecondPerHertz * std::sqrt(kHenries * kFarads));
  LadderNetwork n = Terminated();
  n.Add(ResonatorBranch(BranchPlacement::Series, Element(ElementKind::Inductor, kHenries, 1),
                        Element(ElementKind::Capacitor, kFarads, 1)));
  const std::vector<FrequencySpan> band = {{resonance / 3.3, resonance * 2.9}};
  const std::vector<ElementStress> s = WorstStress(n, {}, {.availableWatts = 50}, band);
  const Real emf = 2 * std::sqrt(50 * kOhms);
  for (const ElementStress& e : s) {
    EXPECT_NEAR(e.rmsAmps.value, emf / (2 * kOhms), 1e-9 * emf / kOhms);
    EXPECT_NEAR(e.rmsAmps.hertz / resonance, 1, 1e-4);
  }
  LadderNetwork coil = Terminated();
  coil.Add(SingleBranch(BranchPlacement::Series, Element(ElementKind::Inductor, kHenries, 1)));
  const std::vector<ElementStress> c =
      WorstStress(coil, {}, {.availableWatts = 50}, std::vector<FrequencySpan>{{1e6, 20e6}});
  EXPECT_DOUBLE_EQ(c[0].rmsAmps.hertz, 1e6);
  EXPECT_NEAR(c[0].peakVolts.hertz, 20e6, 1e-3);
  const Complex zl = j * kRadPerSecondPerHertz * 20e6 * kHenries;
  EXPECT_NEAR(c[0].peakVolts.value, std::numbers::sqrt2 * std::abs(emf * zl / (2 * kOhms + zl)),
              1e-9 * c[0].peakVolts.value);
}

TEST(PartRatingsTest, RatingsFollowFromTheStresses) {
  // Twice the peak, at the next common rating; none above 30 kV.
  struct Case {
    Real volts;
    std::optional<Real> rating;
  };
  for (const Case c : {Case{90, 100}, Case{100, 100}, Case{101, 200}, Case{630.5, 1000},
                       Case{29e3, 30e3}, Case{31e3, std::nullopt}})
    EXPECT_EQ(CapacitorRatingFor(c.volts), c.rating) << c.volts;
  // Amidon's 57 G at 7 MHz, as 1/√f: 150.8 G at 1 MHz, 40.3 G at 14 MHz.
  EXPECT_DOUBLE_EQ(IronPowderFluxLimitGauss(7e6), 57);
  EXPECT_NEAR(IronPowderFluxLimitGauss(1e6), 150.81, 0.01);
  EXPECT_NEAR(IronPowderFluxLimitGauss(14e6), 40.31, 0.01);

  // A shunt 1 nF capacitor matched at 100 W: 100 V peak at low frequency,
  // rated 200 V. A series 1 µH inductor carries 1.414 A: 500 circular mils
  // per ampere is 0.3583 mm², which AWG 21 (0.7230 mm bare, 0.4105 mm²)
  // carries and AWG 22 (0.6438 mm, 0.3255 mm²) does not.
  LadderNetwork n = Terminated();
  n.Add(SingleBranch(BranchPlacement::Shunt, Element(ElementKind::Capacitor, 1e-9, 1)));
  n.Add(SingleBranch(BranchPlacement::Series, Element(ElementKind::Inductor, 1e-6, 1)));
  const std::vector<FrequencySpan> band = {{1e3, 1e4}};
  std::vector<ElementRating> r =
      RateParts(n, {}, {.availableWatts = 100, .vswr = 1, .harmonicDbc = {}}, band, {});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].ratedVolts, 200);
  ASSERT_TRUE(r[1].leastWire);
  EXPECT_EQ(r[1].leastWire->awg, 21);

  // Amidon's worked example: 25 V RMS at 7 MHz across 15 turns of a core
  // of 0.133 cm² is 25·100/(4.44·0.133·15·7) = 40.3 G.
  EXPECT_NEAR(PeakFluxGauss(25 * std::numbers::sqrt2, 7e6, 15, 13.3), 40.3, 0.05);

  // Wound on a T50-2 (0.50 × 0.30 × 0.19 in: a section of 2.54 × 4.826 mm):
  // the inductor's flux at its worst voltage, against the limit there.
  const ToroidWinding winding = WindOnToroid(*ToroidCoreNamed("T50-2"), 1e-6);
  RateWinding(r[1], winding);
  const StressPeak& v = r[1].passband.peakVolts;
  ASSERT_TRUE(r[1].peakFluxGauss && r[1].fluxLimitGauss);
  EXPECT_NEAR(*r[1].peakFluxGauss, PeakFluxGauss(v.value, v.hertz, 14, 2.54 * 4.826), 1e-9);
  EXPECT_NEAR(*r[1].fluxLimitGauss, 57 * std::sqrt(7e6 / v.hertz), 1e-9);
  EXPECT_EQ(winding.wound.turns, 14);
  // Its one-layer wire is thicker than AWG 21: no warning.
  EXPECT_LT(winding.wire->awg, 21);
  EXPECT_TRUE(r[1].warnings.empty());
  // A thinner one is named.
  RateWire(r[1], MagnetWires().back());
  EXPECT_EQ(r[1].warnings, std::vector<RatingWarning>{RatingWarning::WireTooThin});
}

}  // namespace
}  // namespace filtr
