// The allocation of tighter parts: when every part but one is already tight,
// the loose one is the first it names; the yield it reports is the one the
// tolerance analysis of its allocated plan gives; a target met from the start
// tightens nothing.
#include "analysis/tolerance_allocation.hpp"

#include <gtest/gtest.h>

#include "design_fixture.hpp"
#include "synthesis/design_ladder.hpp"

namespace filtr {
namespace {

constexpr QualityFactors kLossyParts{.inductorQ = 200, .capacitorQ = 1000};

struct AllocationFixture {
  DesignState state =
      testing::Designed({.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 5});
  LadderNetwork ladder = LadderNetworkOf(state, Variant::One);
  ToleranceSpec plan{
      .percent = 10,
      .trials = 200,
      .seed = 3,
      .mask = ResponseMask{.maxPassbandLossDb = 0.6, .minStopbandDb = 20, .stopbandHertz = 100e6}};
};

TEST(ToleranceAllocationTest, TheOneLoosePartIsTheFirstNamed) {
  for (int loose = 0; loose < 5; ++loose) {
    AllocationFixture f;
    f.plan.elementPercent.assign(5, 1);
    f.plan.elementPercent[loose] = 20;
    f.plan.mask->maxPassbandLossDb = 0.5;
    const ToleranceAllocation a = AllocateTolerances(f.state, f.ladder, kLossyParts, f.plan, 100);
    // The fixture is one whose yield the loose part limits.
    ASSERT_LT(a.startYieldPercent, 100) << loose;
    ASSERT_FALSE(a.parts.empty()) << loose;
    const auto branches = f.ladder.branches();
    EXPECT_EQ(a.parts.front().number, branches[loose].parts[0].number) << loose;
    EXPECT_EQ(a.parts.front().kind, branches[loose].parts[0].kind) << loose;
    EXPECT_LT(a.parts.front().percent, 20) << loose;
  }
}

TEST(ToleranceAllocationTest, ReportedYieldIsTheAllocatedPlansOwn) {
  AllocationFixture f;
  const ToleranceAllocation a = AllocateTolerances(f.state, f.ladder, kLossyParts, f.plan, 90);
  ToleranceSpec allocated = f.plan;
  allocated.elementPercent = a.elementPercent;
  const ToleranceResult r = AnalyseTolerance(f.state, f.ladder, kLossyParts, allocated);
  ASSERT_TRUE(r.yieldPercent);
  EXPECT_EQ(*r.yieldPercent, a.yieldPercent);
  EXPECT_EQ(a.status == AllocationStatus::Reached, a.yieldPercent >= 90);
  EXPECT_GE(a.yieldPercent, a.startYieldPercent);
}

TEST(ToleranceAllocationTest, AMetTargetTightensNothing) {
  AllocationFixture f;
  const ToleranceAllocation a = AllocateTolerances(f.state, f.ladder, kLossyParts, f.plan, 0);
  EXPECT_TRUE(a.parts.empty());
  EXPECT_EQ(a.status, AllocationStatus::Reached);
}

}  // namespace
}  // namespace filtr
