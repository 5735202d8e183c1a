#include "analysis/tolerance_analysis.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "analysis/frequency_sweep.hpp"
#include "base/units.hpp"
#include "design_fixture.hpp"
#include "tolerance_trials.hpp"

namespace filtr {
namespace {

// A small fixture: the default lowpass (50 MHz Butterworth, n = 3) and its
// ladder, analysed lossless.
class ToleranceTest : public ::testing::Test {
 protected:
  ToleranceResult Analyse(const ToleranceSpec& trialPlan) const {
    return AnalyseTolerance(state_, network_, kLossless, trialPlan);
  }

  DesignState state_ = testing::Designed({});
  LadderNetwork network_ = LadderNetworkOf(state_, Variant::One);
  Real cutoffHz_ = state_.parameters.cutoffMHz * kHertzPerMHz;
};

void ExpectNoSpread(const Percentiles& p, Real value) {
  EXPECT_EQ(p.p5, value);
  EXPECT_EQ(p.p50, value);
  EXPECT_EQ(p.p95, value);
}

TEST_F(ToleranceTest, ZeroToleranceGivesTheNominalFiguresWithoutSpread) {
  const ResponseMask mask{
      .maxPassbandLossDb = 4, .minStopbandDb = 10, .stopbandHertz = 2 * cutoffHz_};
  const ToleranceResult r = Analyse({.percent = 0, .trials = 50, .mask = mask});
  ExpectNoSpread(r.passbandLossDb, r.nominal.passbandLossDb);
  ExpectNoSpread(r.rippleDb, r.nominal.rippleDb);
  ASSERT_TRUE(r.upperHalfPowerHertz && r.nominal.upperHalfPowerHertz);
  ExpectNoSpread(*r.upperHalfPowerHertz, *r.nominal.upperHalfPowerHertz);
  EXPECT_FALSE(r.lowerHalfPowerHertz);
  // The nominal figures are the ideal ones: the exact stopband points, the
  // 3.01 dB of a Butterworth cutoff as the greatest passband loss, and the
  // half-power point at the cutoff within the sweep's interpolation.
  const ResponseFigures exact = MeasureFigures(state_, LadderResponse(network_, kLossless));
  ASSERT_EQ(r.stopbandCount, exact.stopbandCount);
  for (int i = 0; i < r.stopbandCount; ++i)
    ExpectNoSpread(r.stopbandDb[i], exact.stopband[i].lossDb);
  EXPECT_NEAR(r.nominal.passbandLossDb, 3.0103, 1e-3);
  EXPECT_NEAR(*r.nominal.upperHalfPowerHertz, cutoffHz_, cutoffHz_ * 1e-3);
  EXPECT_EQ(r.yieldPercent, 100);
}

TEST_F(ToleranceTest, TheSameSeedGivesTheSameResult) {
  const ToleranceSpec trialPlan{.percent = 5, .trials = 200, .seed = 42};
  const ToleranceResult a = Analyse(trialPlan);
  const ToleranceResult b = Analyse(trialPlan);
  EXPECT_EQ(a.passbandLossDb.p5, b.passbandLossDb.p5);
  EXPECT_EQ(a.passbandLossDb.p95, b.passbandLossDb.p95);
  EXPECT_EQ(a.upperHalfPowerHertz->p50, b.upperHalfPowerHertz->p50);
  EXPECT_EQ(a.stopbandDb[0].p95, b.stopbandDb[0].p95);
  const ToleranceResult other = Analyse({.percent = 5, .trials = 200, .seed = 43});
  EXPECT_NE(a.stopbandDb[0].p50, other.stopbandDb[0].p50);
}

// The lowpass of the fixture wired from its element tables, from the source
// end: shunt capacitors at the odd positions, series inductors at the even.
testing::TrialLadder LowPassLadder(const DesignState& s) {
  using testing::Branch;
  testing::TrialLadder ladder{.sourceOhms = s.parameters.loadOhms,
                              .loadOhms = s.parameters.loadOhms};
  for (int k = s.n(); k >= 1; --k) {
    ladder.chain.push_back(
        k % 2 == 1
            ? Branch{Branch::Placement::Shunt, Branch::Circuit::Capacitor, 0, s.tables.tabA[k]}
            : Branch{Branch::Placement::Series, Branch::Circuit::Inductor, s.tables.tabB[k], 0});
  }
  return ladder;
}

void ExpectSame(const Percentiles& a, const Percentiles& b, const char* what) {
  EXPECT_EQ(a.p5, b.p5) << what;
  EXPECT_EQ(a.p50, b.p50) << what;
  EXPECT_EQ(a.p95, b.p95) << what;
}

void ExpectSame(const std::optional<Percentiles>& a, const std::optional<Percentiles>& b,
                const char* what) {
  ASSERT_EQ(a.has_value(), b.has_value()) << what;
  if (a)
    ExpectSame(*a, *b, what);
}

// Every figure of the two results, bit for bit.
void ExpectSame(const ToleranceResult& a, const ToleranceResult& b) {
  EXPECT_EQ(a.trials, b.trials);
  ExpectSame(a.passbandLossDb, b.passbandLossDb, "passband loss");
  ExpectSame(a.rippleDb, b.rippleDb, "ripple");
  ExpectSame(a.lowerHalfPowerHertz, b.lowerHalfPowerHertz, "lower half power");
  ExpectSame(a.upperHalfPowerHertz, b.upperHalfPowerHertz, "upper half power");
  ASSERT_EQ(a.stopbandCount, b.stopbandCount);
  for (int i = 0; i < a.stopbandCount; ++i)
    ExpectSame(a.stopbandDb[i], b.stopbandDb[i], "stopband");
  ExpectSame(a.maskStopbandDb, b.maskStopbandDb, "mask stopband");
  EXPECT_EQ(a.yieldPercent, b.yieldPercent);
}

// The trials are drawn in order on one thread whatever the number that
// analyses them; more trials than are drawn at a time, on a short sweep, with
// a mask that some of them meet.
TEST_F(ToleranceTest, TheThreadCountDoesNotChangeTheResult) {
  const ResponseMask mask{
      .maxPassbandLossDb = 10,
      .minStopbandDb = testing::LossyTransducerLossDb(LowPassLadder(state_), 2 * cutoffHz_),
      .stopbandHertz = 2 * cutoffHz_};
  ToleranceSpec trialPlan{
      .percent = 5, .trials = 2100, .seed = 9, .mask = mask, .sweepPoints = 21, .threads = 1};
  const ToleranceResult one = Analyse(trialPlan);
  ASSERT_TRUE(one.yieldPercent);
  ASSERT_GT(*one.yieldPercent, 0);
  ASSERT_LT(*one.yieldPercent, 100);
  for (const int threads : {2, 7}) {
    SCOPED_TRACE(threads);
    trialPlan.threads = threads;
    ExpectSame(Analyse(trialPlan), one);
  }
}

// A tolerance of 0 for every element but one spreads that one alone: the
// yield is the share of trials that an independent count finds meeting the
// mask when only that element varies, with the draws of the others still
// made. Tolerances equal to the uniform one give its result.
TEST_F(ToleranceTest, EachElementMayHaveItsOwnTolerance) {
  ASSERT_EQ(ToleranceElementCount(network_), 3);
  const testing::TrialLadder ideal = LowPassLadder(state_);
  const Real cutoffMHz = state_.parameters.cutoffMHz;
  const testing::MaskProbes probes{
      .passbandHertz = testing::PassbandProbes(0.1 * cutoffMHz, 4 * cutoffMHz, 201, 0, cutoffHz_),
      .maxPassbandLossDb = 10,
      .stopbandHertz = 2 * cutoffHz_,
      .minStopbandDb = testing::LossyTransducerLossDb(ideal, 2 * cutoffHz_)};
  const ResponseMask mask{.maxPassbandLossDb = probes.maxPassbandLossDb,
                          .minStopbandDb = probes.minStopbandDb,
                          .stopbandHertz = probes.stopbandHertz};
  constexpr int kTrials = 200;
  const std::vector<Real> kCases[] = {{10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
  for (const std::vector<Real>& percents : kCases) {
    const int met = testing::TrialsMeetingMask(
        ideal, {.count = kTrials, .seed = 5, .elementPercent = percents}, probes);
    ASSERT_GT(met, 0);
    ASSERT_LT(met, kTrials);
    const ToleranceResult r =
        Analyse({.trials = kTrials, .seed = 5, .mask = mask, .elementPercent = percents});
    ASSERT_TRUE(r.yieldPercent);
    EXPECT_EQ(*r.yieldPercent, testing::YieldPercent(met, kTrials)) << met;
  }
  const ToleranceSpec uniform{.percent = 7, .trials = 100, .seed = 2, .mask = mask};
  ToleranceSpec listed = uniform;
  listed.elementPercent = {7, 7, 7};
  ExpectSame(Analyse(listed), Analyse(uniform));
}

// With every L and C within ±5 %, the lowpass's cutoff moves by no more than
// that, both ways.
TEST_F(ToleranceTest, SpreadFollowsTheTolerance) {
  const ToleranceResult r = Analyse({.percent = 5, .trials = 500});
  ASSERT_TRUE(r.upperHalfPowerHertz);
  const Percentiles& f = *r.upperHalfPowerHertz;
  EXPECT_LT(f.p5, cutoffHz_);
  EXPECT_GT(f.p95, cutoffHz_);
  EXPECT_GT(f.p5, 0.95 * cutoffHz_);
  EXPECT_LT(f.p95, 1.05 * cutoffHz_);
  EXPECT_LT(r.stopbandDb[0].p5, r.stopbandDb[0].p50);
  EXPECT_LT(r.stopbandDb[0].p50, r.stopbandDb[0].p95);
  EXPECT_LE(r.passbandLossDb.p5, r.passbandLossDb.p95);
  EXPECT_FALSE(r.yieldPercent);
}

TEST_F(ToleranceTest, YieldOfMasksAllFailOrAllMeet) {
  struct MaskCase {
    const char* what;
    ResponseMask mask;
    Real yield;
  };
  const std::array kCases = {
      // The Butterworth cutoff loses 3 dB: the ideal design fails 0.5 dB.
      MaskCase{"passband too strict",
               {.maxPassbandLossDb = 0.5, .minStopbandDb = 0, .stopbandHertz = 2 * cutoffHz_},
               0},
      // Three sections give about 18 dB at twice the cutoff, never 40.
      MaskCase{"stopband too strict",
               {.maxPassbandLossDb = 10, .minStopbandDb = 40, .stopbandHertz = 2 * cutoffHz_},
               0},
      MaskCase{"met by every trial",
               {.maxPassbandLossDb = 10, .minStopbandDb = 5, .stopbandHertz = 2 * cutoffHz_},
               100},
  };
  for (const MaskCase& c : kCases) {
    const ToleranceResult r = Analyse({.percent = 5, .trials = 300, .mask = c.mask});
    ASSERT_TRUE(r.yieldPercent) << c.what;
    EXPECT_EQ(*r.yieldPercent, c.yield) << c.what;
    ASSERT_TRUE(r.maskStopbandDb) << c.what;
  }
}

// Masks at the ideal ladder's own figures pass some trials and fail others;
// the yield is the share an independent count of the same draws finds, on the
// 201 points from a tenth of the cutoff to four cutoffs and at the cutoff.
TEST_F(ToleranceTest, YieldOfSplittingMasksIsTheShareOfDrawsThatMeetThem) {
  const testing::TrialLadder ideal = LowPassLadder(state_);
  const Real cutoffMHz = state_.parameters.cutoffMHz;
  const std::vector<double> passband =
      testing::PassbandProbes(0.1 * cutoffMHz, 4 * cutoffMHz, 201, 0, cutoffHz_);
  Real idealPassbandDb = 0;
  for (const double hertz : passband)
    idealPassbandDb = std::max(idealPassbandDb, testing::LossyTransducerLossDb(ideal, hertz));
  const Real idealStopbandDb = testing::LossyTransducerLossDb(ideal, 2 * cutoffHz_);
  struct SplitCase {
    const char* what;
    Real percent;
    std::uint64_t seed;
    Real maxPassbandLossDb;
    Real minStopbandDb;
  };
  const SplitCase kCases[] = {
      {"stopband at the ideal's", 5, 1, 10, idealStopbandDb},
      {"passband at the ideal's", 5, 42, idealPassbandDb, 0},
      {"both a little looser", 2, 7, idealPassbandDb + 0.05, idealStopbandDb - 0.2},
  };
  for (const SplitCase& c : kCases) {
    constexpr int kTrials = 300;
    const testing::MaskProbes probes{.passbandHertz = passband,
                                     .maxPassbandLossDb = c.maxPassbandLossDb,
                                     .stopbandHertz = 2 * cutoffHz_,
                                     .minStopbandDb = c.minStopbandDb};
    const int met = testing::TrialsMeetingMask(
        ideal, {.percent = c.percent, .count = kTrials, .seed = c.seed}, probes);
    ASSERT_GT(met, 0) << c.what;
    ASSERT_LT(met, kTrials) << c.what;
    const ToleranceResult r =
        Analyse({.percent = c.percent,
                 .trials = kTrials,
                 .seed = c.seed,
                 .mask = ResponseMask{.maxPassbandLossDb = c.maxPassbandLossDb,
                                      .minStopbandDb = c.minStopbandDb,
                                      .stopbandHertz = 2 * cutoffHz_}});
    ASSERT_TRUE(r.yieldPercent) << c.what;
    EXPECT_EQ(*r.yieldPercent, testing::YieldPercent(met, kTrials)) << c.what << ": " << met;
  }
}

// A Butterworth lowpass loses 3 dB at its cutoff, so a mask of the ideal
// ladder's loss at 60 % of the cutoff fails every trial over the designed
// passband; judged up to that edge, it meets the share of trials that an
// independent count finds, on the sweep's points up to the edge and at it.
TEST_F(ToleranceTest, AMaskJudgesThePassbandUpToItsOwnEdge) {
  const Real edgeHz = 0.6 * cutoffHz_;
  const ResponseMask designed{
      .maxPassbandLossDb = testing::LossyTransducerLossDb(LowPassLadder(state_), edgeHz),
      .minStopbandDb = 15,
      .stopbandHertz = 2 * cutoffHz_};
  ResponseMask edged = designed;
  edged.passbandEdgeHertz = edgeHz;
  constexpr int kTrials = 300;
  const ToleranceSpec plan{.percent = 10, .trials = kTrials, .seed = 3};
  const ToleranceResult whole =
      Analyse({.percent = 10, .trials = kTrials, .seed = 3, .mask = designed});
  ASSERT_TRUE(whole.yieldPercent);
  EXPECT_EQ(*whole.yieldPercent, 0);

  const Real cutoffMHz = state_.parameters.cutoffMHz;
  const testing::MaskProbes probes{
      .passbandHertz =
          testing::PassbandProbes(0.1 * cutoffMHz, 4 * cutoffMHz, 201, 0, *edged.passbandEdgeHertz),
      .maxPassbandLossDb = edged.maxPassbandLossDb,
      .stopbandHertz = edged.stopbandHertz,
      .minStopbandDb = edged.minStopbandDb};
  const int met = testing::TrialsMeetingMask(
      LowPassLadder(state_), {.percent = plan.percent, .count = kTrials, .seed = plan.seed},
      probes);
  ASSERT_GT(met, 0);
  ASSERT_LT(met, kTrials);
  ToleranceSpec edgedPlan = plan;
  edgedPlan.mask = edged;
  const ToleranceResult judged = Analyse(edgedPlan);
  ASSERT_TRUE(judged.yieldPercent);
  EXPECT_EQ(*judged.yieldPercent, testing::YieldPercent(met, kTrials)) << met;
}

// The trial figures of a ladder the general way, from the loss in dB of
// every point of its sweep (the trials judge most points by |S21|² alone).
struct EveryPointFigures {
  Real passbandLossDb = 0;
  Real rippleDb = 0;
  Real maskPassbandLossDb = 0;
  std::optional<Real> lowerHalfPowerHertz;
  std::optional<Real> upperHalfPowerHertz;
};

EveryPointFigures FiguresOfEveryPoint(const DesignState& s, const LadderResponse& r,
                                      const ResponseMask& mask) {
  SweepPlan plan = DefaultSweep(s);
  plan.points = kToleranceSweepPoints;
  ResponseTable table(plan);
  table.Compute(r);
  const auto points = table.points();
  std::vector<Real> loss;
  for (const ResponsePoint& p : points)
    loss.push_back(LossDb(p.s.s21));
  const auto range = [&](const Passband& band) {
    std::vector<Real> in;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (band.Contains(points[i].hertz))
        in.push_back(loss[i]);
    }
    for (const Real edge : {band.lowHz, band.highHz}) {
      if (edge > 0 && std::isfinite(edge))
        in.push_back(LossDb(r.At(edge).s.s21));
    }
    const auto [least, most] = std::minmax_element(in.begin(), in.end());
    return std::pair(*least, *most);
  };
  EveryPointFigures f;
  const auto [least, most] = range(MaskPassbandOf(s, ResponseMask{}));
  f.passbandLossDb = most;
  f.rippleDb = most - least;
  f.maskPassbandLossDb = range(MaskPassbandOf(s, mask)).second;
  // The outermost points within the half-power level, and the crossing
  // beyond each, linear in frequency and loss.
  const Real level = least + 10 * std::log10(2.0);
  const auto crossing = [&](std::size_t in, std::size_t out) {
    const Real t = (level - loss[in]) / (loss[out] - loss[in]);
    return points[in].hertz + t * (points[out].hertz - points[in].hertz);
  };
  std::vector<std::size_t> within;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (loss[i] <= level)
      within.push_back(i);
  }
  if (!within.empty() && within.front() > 0 && s.filterKind != FilterKind::LowPass)
    f.lowerHalfPowerHertz = crossing(within.front(), within.front() - 1);
  if (!within.empty() && within.back() + 1 < points.size() && s.filterKind != FilterKind::HighPass)
    f.upperHalfPowerHertz = crossing(within.back(), within.back() + 1);
  return f;
}

// The trials' figures are bit for bit those of every point's loss, on
// designs whose passbands are flat to the last digits (lossless Butterworth)
// or rippled, lossless and lossy, of the kinds with outermost half-power
// points, each with a mask whose passband edge lies inside the designed one.
TEST(TrialFiguresTest, AreThoseOfTheLossOfEveryPoint) {
  struct FigureCase {
    testing::DesignCase design;
    QualityFactors quality;
    Real maskEdgeMHz;
  };
  const FigureCase kCases[] = {
      {{.n = 3}, kLossless, 30},
      {{.response = ResponseKind::Butterworth, .n = 20}, {.inductorQ = 50}, 45},
      {{.response = ResponseKind::Chebyshev, .n = 7}, {.inductorQ = 50, .capacitorQ = 400}, 40},
      {{.kind = FilterKind::HighPass, .response = ResponseKind::Chebyshev, .n = 5}, kLossless, 70},
      {{.kind = FilterKind::BandPassPolynomial, .n = 3}, {.inductorQ = 100}, 55},
      {{.kind = FilterKind::BandPassQuasiPolynomial, .response = ResponseKind::Chebyshev, .n = 6},
       kLossless,
       60},
  };
  for (const FigureCase& c : kCases) {
    SCOPED_TRACE(testing::Describe(c.design));
    const DesignState s = testing::Designed(c.design);
    const LadderNetwork network = LadderNetworkOf(s, Variant::One);
    const ResponseMask mask{.stopbandHertz = 2 * s.parameters.cutoffMHz * kHertzPerMHz,
                            .passbandEdgeHertz = c.maskEdgeMHz * kHertzPerMHz};
    const ToleranceResult r = AnalyseTolerance(s, network, c.quality, {.trials = 1, .mask = mask});
    const LadderResponse response(network, c.quality);
    const EveryPointFigures every = FiguresOfEveryPoint(s, response, mask);
    EXPECT_EQ(r.nominal.passbandLossDb, every.passbandLossDb);
    EXPECT_EQ(r.nominal.rippleDb, every.rippleDb);
    EXPECT_EQ(r.nominal.maskPassbandLossDb, every.maskPassbandLossDb);
    EXPECT_EQ(r.nominal.lowerHalfPowerHertz, every.lowerHalfPowerHertz);
    EXPECT_EQ(r.nominal.upperHalfPowerHertz, every.upperHalfPowerHertz);
    ASSERT_TRUE(r.nominal.maskStopbandDb);
    EXPECT_EQ(*r.nominal.maskStopbandDb, LossDb(response.At(mask.stopbandHertz).s.s21));
    for (int i = 0; i < r.nominal.stopbandCount; ++i) {
      const FrequencyLoss& point = r.nominal.stopband[i];
      EXPECT_EQ(point.lossDb, LossDb(response.At(point.hertz).s.s21));
    }
  }
}

// The passband a mask's edge bounds, for each kind.
TEST(MaskPassbandTest, TheEdgeBoundsTheJudgedPassband) {
  DesignState lowPass = testing::Designed({});
  DesignState highPass = testing::Designed({.kind = FilterKind::HighPass});
  DesignState bandPass = testing::Designed({.kind = FilterKind::BandPassPolynomial});
  const ResponseMask edge30{.passbandEdgeHertz = 30e6};
  const ResponseMask edge55{.passbandEdgeHertz = 55e6};
  EXPECT_EQ(MaskPassbandOf(lowPass, edge30).lowHz, 0);
  EXPECT_EQ(MaskPassbandOf(lowPass, edge30).highHz, 30e6);
  EXPECT_EQ(MaskPassbandOf(highPass, edge30).lowHz, 30e6);
  EXPECT_TRUE(std::isinf(MaskPassbandOf(highPass, edge30).highHz));
  // 50 to 80 MHz: the image of 55 MHz about the geometric centre.
  EXPECT_DOUBLE_EQ(MaskPassbandOf(bandPass, edge55).lowHz, 55e6);
  EXPECT_DOUBLE_EQ(MaskPassbandOf(bandPass, edge55).highHz, 50e6 * 80e6 / 55e6);
  EXPECT_EQ(MaskPassbandOf(lowPass, ResponseMask{}).highHz, 50e6);
}

TEST(PercentilesTest, InterpolatesBetweenTheSortedValues) {
  std::vector<Real> values(21);
  std::iota(values.begin(), values.end(), 1.0);
  std::reverse(values.begin(), values.end());
  const Percentiles p = PercentilesOf(values);
  EXPECT_EQ(p.p5, 2);
  EXPECT_EQ(p.p50, 11);
  EXPECT_EQ(p.p95, 20);
  std::vector<Real> two = {10, 0};
  const Percentiles q = PercentilesOf(two);
  EXPECT_DOUBLE_EQ(q.p5, 0.5);
  EXPECT_DOUBLE_EQ(q.p50, 5);
  EXPECT_DOUBLE_EQ(q.p95, 9.5);
  std::vector<Real> one = {3};
  ExpectNoSpread(PercentilesOf(one), 3);
}

// Values in shuffled order, with and without ties: 0 to n − 1, whose
// percentile at a fraction is fraction·(n − 1), and 0 to 100 ten times each,
// whose 5th, 50th and 95th lie between equal values.
TEST(PercentilesTest, SelectsFromValuesInAnyOrder) {
  std::mt19937 shuffler(4);
  for (const int n : {1000, 1001, 4096}) {
    SCOPED_TRACE(n);
    std::vector<Real> values(static_cast<std::size_t>(n));
    std::iota(values.begin(), values.end(), 0.0);
    std::shuffle(values.begin(), values.end(), shuffler);
    const Percentiles p = PercentilesOf(values);
    EXPECT_DOUBLE_EQ(p.p5, 0.05 * (n - 1));
    EXPECT_DOUBLE_EQ(p.p50, 0.5 * (n - 1));
    EXPECT_DOUBLE_EQ(p.p95, 0.95 * (n - 1));
  }
  std::vector<Real> tied;
  for (int copy = 0; copy < 10; ++copy) {
    for (int v = 0; v <= 100; ++v)
      tied.push_back(v);
  }
  std::shuffle(tied.begin(), tied.end(), shuffler);
  const Percentiles t = PercentilesOf(tied);
  EXPECT_EQ(t.p5, 5);
  EXPECT_EQ(t.p50, 50);
  EXPECT_EQ(t.p95, 95);
}

}  // namespace
}  // namespace filtr
