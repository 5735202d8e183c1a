#include "synthesis/ladder_scaling.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "synthesis/ladder_variant.hpp"
#include "synthesis/prototype.hpp"

namespace filtr {
namespace {

DesignState Designed(FilterKind kind, int n = 3) {
  DesignState state;
  state.filterKind = kind;
  state.parameters.sectionCount = static_cast<std::int16_t>(n);
  ComputePrototypeValues(state);
  kind == FilterKind::LowPass ? ScaleLowPass(state) : ScaleHighPass(state);
  return state;
}

void ExpectValues(std::span<const Real> actual, const std::vector<Real>& expected, Real tolerance,
                  const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " " << i + 1;
  }
}

struct VariantCase {
  FilterKind kind;
  Variant variant;
  std::vector<Real> capacitors;
  std::vector<Real> inductors;
};

TEST(LadderScalingTest, DefaultDesignsOfBothKindsAndVariants) {
  const VariantCase cases[] = {
      {FilterKind::LowPass, Variant::One, {42.441, 42.441}, {477.465}},
      {FilterKind::LowPass, Variant::Two, {84.883}, {238.732, 238.732}},
      {FilterKind::HighPass, Variant::One, {21.221}, {238.732, 238.732}},
      {FilterKind::HighPass, Variant::Two, {42.441, 42.441}, {119.366}},
  };
  for (const VariantCase& c : cases) {
    const DesignState state = Designed(c.kind);
    const LadderVariant v = LadderVariantOf(state, c.variant);
    ExpectValues(v.capacitors.values(), c.capacitors, 0.0005, "C");
    ExpectValues(v.inductors.values(), c.inductors, 0.0005, "L");
    EXPECT_DOUBLE_EQ(v.loadResistance, 75);
    EXPECT_DOUBLE_EQ(v.sourceResistance, 75);
  }
}

TEST(LadderScalingTest, TablesHoldBothValuesOfEveryPosition) {
  const DesignState low = Designed(FilterKind::LowPass);
  EXPECT_NEAR(low.results.omega, 3.14159265e8, 1);
  ExpectValues(std::span(low.tables.tabA).subspan(1, 3), {42.441, 84.883, 42.441}, 0.0005, "A");
  ExpectValues(std::span(low.tables.tabB).subspan(1, 3), {238.732, 477.465, 238.732}, 0.0005, "B");
  const DesignState high = Designed(FilterKind::HighPass);
  ExpectValues(std::span(high.tables.tabA).subspan(1, 3), {42.441, 21.221, 42.441}, 0.0005, "A");
  ExpectValues(std::span(high.tables.tabB).subspan(1, 3), {238.732, 119.366, 238.732}, 0.0005, "B");
}

TEST(LadderScalingTest, UnusedEntriesStayUntouched) {
  DesignState state;
  state.tables.tabA.fill(-1);
  state.tables.tabB.fill(-1);
  ComputePrototypeValues(state);
  ScaleLowPass(state);
  EXPECT_EQ(state.tables.tabA[0], -1);
  EXPECT_EQ(state.tables.tabB[0], -1);
  EXPECT_EQ(state.tables.tabA[4], -1);
  EXPECT_EQ(state.tables.tabB[20], -1);
  EXPECT_EQ(state.tables.tabC[1], 0);
}

TEST(LadderScalingTest, ListSizesFollowTheParityOfN) {
  struct Case {
    int n;
    int odd;   // elements at the odd positions
    int even;  // elements at the even positions
  };
  for (const Case c :
       {Case{2, 1, 1}, Case{3, 2, 1}, Case{4, 2, 2}, Case{19, 10, 9}, Case{20, 10, 10}}) {
    const DesignState low = Designed(FilterKind::LowPass, c.n);
    EXPECT_EQ(LadderVariantOf(low, Variant::One).capacitors.size(), c.odd);
    EXPECT_EQ(LadderVariantOf(low, Variant::One).inductors.size(), c.even);
    EXPECT_EQ(LadderVariantOf(low, Variant::Two).capacitors.size(), c.even);
    EXPECT_EQ(LadderVariantOf(low, Variant::Two).inductors.size(), c.odd);
  }
  const DesignState two = Designed(FilterKind::LowPass, 2);
  EXPECT_EQ(LadderVariantOf(two, Variant::One).capacitors[0], two.tables.tabA[1]);
  EXPECT_EQ(LadderVariantOf(two, Variant::One).inductors[0], two.tables.tabB[2]);
  EXPECT_EQ(LadderVariantOf(two, Variant::Two).inductors[0], two.tables.tabB[1]);
  EXPECT_EQ(LadderVariantOf(two, Variant::Two).capacitors[0], two.tables.tabA[2]);
}

TEST(LadderScalingTest, ValuesScaleWithCutoffAndLoad) {
  for (FilterKind kind : {FilterKind::LowPass, FilterKind::HighPass}) {
    const DesignState base = Designed(kind, 5);
    DesignState doubledCutoff = base;
    doubledCutoff.parameters.cutoffMHz *= 2;
    DesignState doubledLoad = base;
    doubledLoad.parameters.loadOhms *= 2;
    for (DesignState* s : {&doubledCutoff, &doubledLoad}) {
      kind == FilterKind::LowPass ? ScaleLowPass(*s) : ScaleHighPass(*s);
    }
    for (int k = 1; k <= 5; ++k) {
      EXPECT_NEAR(doubledCutoff.tables.tabA[k], base.tables.tabA[k] / 2, 1e-9);
      EXPECT_NEAR(doubledCutoff.tables.tabB[k], base.tables.tabB[k] / 2, 1e-9);
      EXPECT_NEAR(doubledLoad.tables.tabA[k], base.tables.tabA[k] / 2, 1e-9);
      EXPECT_NEAR(doubledLoad.tables.tabB[k], base.tables.tabB[k] * 2, 1e-9);
    }
  }
}

TEST(LadderScalingTest, OneSidedShowsTheEnteredSourceResistance) {
  for (ResponseKind response : {ResponseKind::Butterworth, ResponseKind::Chebyshev}) {
    DesignState state;
    state.responseKind = response;
    state.termination = Termination::OneSided;
    state.parameters.sourceOhms = 470;
    ComputePrototypeValues(state);
    ScaleHighPass(state);
    EXPECT_NEAR(state.results.sourceResistance, 470, 1e-9);
    EXPECT_DOUBLE_EQ(state.results.loadResistance, 75);
  }
}

}  // namespace
}  // namespace filtr
