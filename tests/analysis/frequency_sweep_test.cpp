// Sweep plans: their frequencies, their refusals, and a computed table.
#include "analysis/frequency_sweep.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "design_fixture.hpp"

namespace filtr {
namespace {

TEST(FrequencySweepTest, LinearAndLogarithmicPoints) {
  const SweepPlan linear{.startMHz = 10, .stopMHz = 110, .points = 11};
  EXPECT_DOUBLE_EQ(SweepHertz(linear, 0), 10e6);
  EXPECT_DOUBLE_EQ(SweepHertz(linear, 3), 40e6);
  EXPECT_DOUBLE_EQ(SweepHertz(linear, 10), 110e6);
  const SweepPlan log{
      .startMHz = 1, .stopMHz = 1000, .points = 4, .scale = SweepScale::Logarithmic};
  EXPECT_NEAR(SweepHertz(log, 1), 10e6, 1e-6);
  EXPECT_NEAR(SweepHertz(log, 2), 100e6, 1e-5);
  EXPECT_NEAR(SweepHertz(log, 3), 1000e6, 1e-4);
}

TEST(FrequencySweepTest, RefusesPlansThatCannotBeSwept) {
  const SweepPlan kBad[] = {
      {.startMHz = 0, .stopMHz = 10, .points = 11},
      {.startMHz = 10, .stopMHz = 10, .points = 11},
      {.startMHz = 20, .stopMHz = 10, .points = 11},
      {.startMHz = 1, .stopMHz = std::numeric_limits<Real>::infinity(), .points = 11},
      {.startMHz = std::numeric_limits<Real>::quiet_NaN(), .stopMHz = 10, .points = 11},
      {.startMHz = 1, .stopMHz = 10, .points = 1},
      {.startMHz = 1, .stopMHz = 10, .points = kMaxSweepPoints + 1},
  };
  for (const SweepPlan& plan : kBad)
    EXPECT_TRUE(CheckSweep(plan).has_value()) << plan.startMHz << ":" << plan.stopMHz;
  EXPECT_FALSE(CheckSweep({.startMHz = 1, .stopMHz = 10, .points = 2}).has_value());
}

TEST(FrequencySweepTest, DefaultSweepsCoverPassbandAndSkirts) {
  const DesignState low = testing::Designed({.kind = FilterKind::LowPass});
  const SweepPlan lowPlan = DefaultSweep(low);
  EXPECT_FALSE(CheckSweep(lowPlan).has_value());
  EXPECT_LT(lowPlan.startMHz, 50.0 / 3);
  EXPECT_GT(lowPlan.stopMHz, 150);
  const DesignState band = testing::Designed({.kind = FilterKind::BandPassQuasiPolynomial});
  const SweepPlan bandPlan = DefaultSweep(band);
  EXPECT_LT(bandPlan.startMHz, 30);
  EXPECT_GT(bandPlan.stopMHz, 130);
}

TEST(FrequencySweepTest, TableHoldsTheResponseAtEveryPoint) {
  const DesignState s = testing::Designed({.kind = FilterKind::HighPass, .n = 6});
  const LadderResponse response(LadderNetworkOf(s, Variant::Two), {.inductorQ = 50});
  // More points than one block of the evaluation holds, and a partial block.
  const SweepPlan plan{
      .startMHz = 5, .stopMHz = 500, .points = 150, .scale = SweepScale::Logarithmic};
  ResponseTable table(plan);
  table.Compute(response);
  ASSERT_EQ(table.points().size(), 150u);
  for (int i = 0; i < plan.points; ++i) {
    const ResponsePoint expected = response.At(SweepHertz(plan, i));
    EXPECT_EQ(table.points()[i].hertz, expected.hertz);
    EXPECT_EQ(table.points()[i].s.s21, expected.s.s21) << i;
    EXPECT_EQ(table.points()[i].groupDelaySeconds, expected.groupDelaySeconds) << i;
  }
}

}  // namespace
}  // namespace filtr
