// The diplexer's synthesis and its three-port: the singly terminated
// Butterworth prototype against Zverev's published table, the Butterworth
// pair's common port matched and its transmissions complementary (closed
// forms), power conserved at every port of any lossless pair, each arm's
// transmission its prototype's; the trials of a lossy pair the same on any
// number of threads.
#include "analysis/three_port.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/three_port_tolerance.hpp"

namespace filtr {
namespace {

constexpr Real kPortOhms = 50;
constexpr Real kCrossover = 10e6;

DiplexerDesign Designed(const DiplexerParameters& parameters) {
  DiplexerOutcome out = SynthesizeDiplexer(parameters);
  EXPECT_TRUE(out.design) << out.refusal;
  return *out.design;
}

ThreePortResponse Lossless(const DiplexerDesign& d) {
  const ElementModels ideal(QualityFactors{.inductorQ = kIdealQ, .capacitorQ = kIdealQ});
  return ThreePortResponse(d.low, ideal, d.high, ideal, kPortOhms);
}

// The element at the common port first.
std::vector<LadderElement> FromCommon(const LadderNetwork& arm) {
  std::vector<LadderElement> elements;
  for (auto b = arm.branches().rbegin(); b != arm.branches().rend(); ++b)
    elements.push_back(b->elements()[0]);
  return elements;
}

// Zverev, Handbook of Filter Synthesis (1967), the singly terminated
// Butterworth table, n = 7, from the ideal source's end.
TEST(DiplexerTest, ButterworthPrototypeIsZverevs) {
  const Real kZverev[] = {1.5576, 1.7988, 1.6588, 1.3972, 1.0550, 0.6560, 0.2225};
  const DiplexerParameters parameters{.kind = ThreePortKind::Diplexer,
                                      .response = ResponseKind::Butterworth,
                                      .n = 7,
                                      .rippleDb = 0,
                                      .crossoverHertz = kCrossover,
                                      .ohms = kPortOhms};
  const DiplexerDesign d = Designed(parameters);
  const Real w = 2 * std::numbers::pi * kCrossover;
  const std::vector<LadderElement> low = FromCommon(d.low), high = FromCommon(d.high);
  ASSERT_EQ(low.size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) {
    const bool series = k % 2 == 0;
    // The lowpass: series L = g·R/ω, shunt C = g/(R·ω); the highpass the
    // reciprocals as C and L.
    EXPECT_EQ(low[k].kind, series ? ElementKind::Inductor : ElementKind::Capacitor);
    EXPECT_NEAR(series ? low[k].value * w / kPortOhms : low[k].value * w * kPortOhms, kZverev[k],
                5e-5);
    EXPECT_EQ(high[k].kind, series ? ElementKind::Capacitor : ElementKind::Inductor);
    EXPECT_NEAR(series ? 1 / (high[k].value * w * kPortOhms) : kPortOhms / (high[k].value * w),
                kZverev[k], 5e-5);
  }
  EXPECT_EQ(d.low.branches().back().placement, BranchPlacement::Series);
}

TEST(DiplexerTest, ButterworthPairIsComplementaryAndMatched) {
  for (int n = 2; n <= 12; ++n) {
    const DiplexerParameters parameters{.kind = ThreePortKind::Diplexer,
                                        .response = ResponseKind::Butterworth,
                                        .n = n,
                                        .rippleDb = 0,
                                        .crossoverHertz = kCrossover,
                                        .ohms = kPortOhms};
    const DiplexerDesign d = Designed(parameters);
    const ThreePortResponse r = Lossless(d);
    for (Real x = 0.01; x <= 100; x *= 1.05) {
      const ThreePortS s = r.At(x * kCrossover);
      EXPECT_LT(20 * std::log10(std::abs(s.s11)), -40) << n << " at " << x;
      EXPECT_NEAR(std::norm(s.s21) + std::norm(s.s31), 1, 1e-9) << n << " at " << x;
      // Each arm's the singly terminated Butterworth response.
      EXPECT_NEAR(std::norm(s.s21), 1 / (1 + std::pow(x, 2 * n)), 1e-9) << n << " at " << x;
    }
    const ThreePortFigures f = ThreePortFiguresOf(d, parameters, r);
    EXPECT_NEAR(f.crossoverHertz / kCrossover, 1, 1e-9) << n;
    EXPECT_NEAR(f.crossoverLossDb, 10 * std::log10(2.0), 1e-6) << n;
    EXPECT_GT(f.worstReturnLossDb, 100) << n;
    EXPECT_LT(f.prototypeDeviationDb, 1e-6) << n;
    EXPECT_NEAR(f.lowAtOctaveDb, 10 * std::log10(1 + std::pow(2.0, 2 * n)), 1e-6) << n;
  }
}

// Power is conserved at every port of a lossless pair, matched or not, and
// the arms' transfers are their prototype's: the Chebyshev pair is not
// complementary, so its common port has a finite return loss.
TEST(DiplexerTest, LosslessChebyshevConservesPower) {
  for (int n : {3, 4, 5, 7}) {
    const DiplexerParameters parameters{.kind = ThreePortKind::Diplexer,
                                        .response = ResponseKind::Chebyshev,
                                        .n = n,
                                        .rippleDb = 0.1,
                                        .crossoverHertz = kCrossover,
                                        .ohms = kPortOhms};
    const DiplexerDesign d = Designed(parameters);
    const ThreePortResponse r = Lossless(d);
    for (Real x = 0.05; x <= 20; x *= 1.1) {
      const ThreePortS s = r.At(x * kCrossover);
      EXPECT_NEAR(std::norm(s.s11) + std::norm(s.s21) + std::norm(s.s31), 1, 1e-9) << n;
      EXPECT_NEAR(std::norm(s.s22) + std::norm(s.s21) + std::norm(s.s32), 1, 1e-9) << n;
      EXPECT_NEAR(std::norm(s.s33) + std::norm(s.s31) + std::norm(s.s32), 1, 1e-9) << n;
    }
    const ThreePortFigures f = ThreePortFiguresOf(d, parameters, r);
    EXPECT_LT(f.prototypeDeviationDb, 1e-6) << n;
    EXPECT_LT(f.worstReturnLossDb, 40) << n;
    EXPECT_GT(f.worstReturnLossDb, 3) << n;
  }
}

TEST(DiplexerTest, RefusesWhatItDoesNotDesign) {
  const DiplexerParameters elliptic{.kind = ThreePortKind::Diplexer,
                                    .response = ResponseKind::Elliptic,
                                    .n = 5,
                                    .rippleDb = 0.1,
                                    .crossoverHertz = kCrossover,
                                    .ohms = kPortOhms};
  EXPECT_EQ(SynthesizeDiplexer(elliptic).refusal,
            "a diplexer's arms are Butterworth or Chebyshev: those have singly terminated "
            "prototypes here; try --response butterworth");
  DiplexerParameters band = elliptic;
  band.kind = ThreePortKind::BandDiplexer;
  EXPECT_FALSE(SynthesizeDiplexer(band).design);
}

// The trials are drawn in their order whichever thread analyses them: a
// lossy Chebyshev pair against a mask that some trials meet, on 1, 2 and 5
// threads, with more trials than a thread takes at a time.
TEST(DiplexerTrialsTest, TheThreadCountDoesNotChangeTheResult) {
  const DiplexerDesign d = Designed({.kind = ThreePortKind::Diplexer,
                                     .response = ResponseKind::Chebyshev,
                                     .n = 5,
                                     .crossoverHertz = kCrossover,
                                     .ohms = kPortOhms});
  const ElementModels lossy(QualityFactors{.inductorQ = 80, .capacitorQ = 400});
  const ThreePortMask mask{
      .minReturnLossDb = 18, .minArmLossDb = 40.5, .lowpassStopHertz = 2 * kCrossover};
  ToleranceSpec plan{.percent = 5, .trials = 600, .seed = 11, .threads = 1};
  const auto analyse = [&] {
    return AnalyseThreePortTolerance(d, lossy, lossy, kPortOhms, kCrossover, plan, mask);
  };
  const ThreePortTolerance one = analyse();
  ASSERT_TRUE(one.yieldPercent);
  EXPECT_GT(*one.yieldPercent, 0);
  EXPECT_LT(*one.yieldPercent, 100);
  for (const int threads : {2, 5}) {
    SCOPED_TRACE(threads);
    plan.threads = threads;
    const ThreePortTolerance other = analyse();
    const auto same = [](const Percentiles& a, const Percentiles& b) {
      EXPECT_EQ(a.p5, b.p5);
      EXPECT_EQ(a.p50, b.p50);
      EXPECT_EQ(a.p95, b.p95);
    };
    same(other.worstReturnLossDb, one.worstReturnLossDb);
    same(other.crossoverHertz, one.crossoverHertz);
    ASSERT_TRUE(other.lowpassStopDb && other.highpassStopDb);
    same(*other.lowpassStopDb, *one.lowpassStopDb);
    same(*other.highpassStopDb, *one.highpassStopDb);
    EXPECT_EQ(other.yieldPercent, one.yieldPercent);
  }
}

}  // namespace
}  // namespace filtr
