#include "analysis/standard_series.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "analysis/design_analysis.hpp"
#include "analysis/standard_ladder.hpp"
#include "design_fixture.hpp"

namespace filtr {
namespace {

struct SeriesCase {
  StandardSeries series;
  const char* name;
  std::size_t perDecade;
  std::array<Real, 4> knownEntries;
};

// Entries an engineer knows from the parts drawer, including the historic
// two-digit values of E24 and the 9.20 of E192.
constexpr std::array kSeriesCases = {
    SeriesCase{StandardSeries::E6, "E6", 6, {1.0, 2.2, 4.7, 6.8}},
    SeriesCase{StandardSeries::E12, "E12", 12, {1.2, 2.7, 3.9, 8.2}},
    SeriesCase{StandardSeries::E24, "E24", 24, {2.7, 3.0, 4.3, 9.1}},
    SeriesCase{StandardSeries::E48, "E48", 48, {1.05, 2.15, 4.64, 9.53}},
    SeriesCase{StandardSeries::E96, "E96", 96, {1.02, 2.49, 4.99, 9.76}},
    SeriesCase{StandardSeries::E192, "E192", 192, {1.01, 4.87, 9.20, 9.88}},
};

bool Contains(std::span<const Real> values, Real value) {
  return std::any_of(values.begin(), values.end(),
                     [&](Real v) { return std::abs(v - value) < 1e-9; });
}

TEST(StandardSeriesTest, TablesHoldTheStandardValues) {
  for (const SeriesCase& c : kSeriesCases) {
    SCOPED_TRACE(c.name);
    const auto values = SeriesMantissas(c.series);
    EXPECT_EQ(values.size(), c.perDecade);
    EXPECT_EQ(values.front(), 1.0);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_LT(values.back(), 10.0);
    for (const Real known : c.knownEntries)
      EXPECT_TRUE(Contains(values, known)) << known;
    EXPECT_EQ(SeriesNamed(c.name), c.series);
    EXPECT_EQ(SeriesName(c.series), c.name);
  }
  EXPECT_FALSE(SeriesNamed("E7"));
}

TEST(StandardSeriesTest, E24KeepsItsHistoricValues) {
  const auto e24 = SeriesMantissas(StandardSeries::E24);
  for (const Real historic : {2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1})
    EXPECT_TRUE(Contains(e24, historic)) << historic;
  // The rounded powers of ten it does not use.
  for (const Real computed : {2.6, 3.2, 3.5, 3.8, 4.2, 4.6, 8.3})
    EXPECT_FALSE(Contains(e24, computed)) << computed;
}

// Each coarser series is every second value of the next finer one, and E6
// and E12 are every second of E12 and E24.
TEST(StandardSeriesTest, CoarserSeriesAreEverySecondValueOfTheFiner) {
  constexpr std::array<std::pair<StandardSeries, StandardSeries>, 4> kPairs = {{
      {StandardSeries::E6, StandardSeries::E12},
      {StandardSeries::E12, StandardSeries::E24},
      {StandardSeries::E48, StandardSeries::E96},
      {StandardSeries::E96, StandardSeries::E192},
  }};
  for (const auto& [coarse, fine] : kPairs) {
    SCOPED_TRACE(SeriesName(coarse));
    const auto c = SeriesMantissas(coarse);
    const auto f = SeriesMantissas(fine);
    for (std::size_t i = 0; i < c.size(); ++i)
      EXPECT_EQ(c[i], f[2 * i]) << i;
  }
}

struct SnapCase {
  Real ideal;
  StandardSeries series;
  Real standard;
};

TEST(StandardSeriesTest, SnapsToTheLogarithmicallyNearestValue) {
  constexpr std::array kCases = {
      SnapCase{42.441, StandardSeries::E12, 39},  // 42.441 < √(39·47) = 42.81
      SnapCase{42.9, StandardSeries::E12, 47},    // just above that mean
      SnapCase{1.23, StandardSeries::E6, 1.5},    // above √1.5 = 1.2247, below the mean 1.25
      SnapCase{1.22, StandardSeries::E6, 1.0},
      SnapCase{9.6e-12, StandardSeries::E24, 1e-11},  // a decade's top snaps to the next 1.0
      SnapCase{9.5e-12, StandardSeries::E24, 9.1e-12},
      SnapCase{1.0e3, StandardSeries::E96, 1.0e3},   // exactly a decade
      SnapCase{0.993, StandardSeries::E192, 0.988},  // below √(9.88·10) = 9.94
      SnapCase{0.9999999, StandardSeries::E48, 1.0},
      SnapCase{1.0000001, StandardSeries::E48, 1.0},
  };
  for (const SnapCase& c : kCases) {
    const SnappedValue s = SnapToSeries(c.ideal, c.series);
    EXPECT_EQ(s.status, SnapStatus::Snapped) << c.ideal;
    EXPECT_NEAR(s.standard, c.standard, c.standard * 1e-12) << c.ideal;
    EXPECT_NEAR(s.errorPercent, (c.standard - c.ideal) / c.ideal * 100, 1e-9) << c.ideal;
  }
}

// A standard value is the decimal number of the series, exactly as its
// digits read (43 pF, 115 nH, 0.115 pF), not the product of a mantissa and a
// power of ten that rounding leaves a hair off (114.99999999999999).
TEST(StandardSeriesTest, StandardValuesAreExactlyTheirDecimals) {
  EXPECT_EQ(SnapToSeries(42.4413, StandardSeries::E24).standard, 43.0);
  EXPECT_EQ(SnapToSeries(114.6, StandardSeries::E48).standard, 115.0);
  EXPECT_EQ(SnapToSeries(88.71, StandardSeries::E96).standard, 88.7);
  for (const SeriesCase& c : kSeriesCases) {
    for (const Real m : SeriesMantissas(c.series)) {
      const long hundredths = std::lround(m * 100);
      for (int exponent = -14; exponent <= 6; ++exponent) {
        // "115e-3": the digits of the series value and the decade it is in.
        const std::string decimal = std::to_string(hundredths) + "e" + std::to_string(exponent - 2);
        const Real value = std::strtod(decimal.c_str(), nullptr);
        EXPECT_EQ(SnapToSeries(value * (1 + 1e-9), c.series).standard, value)
            << c.name << " " << decimal;
      }
    }
  }
}

// A value exactly at the geometric mean of two neighbours takes the larger,
// in every series and decade.
TEST(StandardSeriesTest, ExactlyBetweenTwoValuesTakesTheLarger) {
  for (const SeriesCase& c : kSeriesCases) {
    const auto values = SeriesMantissas(c.series);
    for (const Real decade : {1e-12, 1.0, 1e6}) {
      for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const Real between = std::sqrt(values[i] * values[i + 1]) * decade;
        EXPECT_NEAR(SnapToSeries(between, c.series).standard, values[i + 1] * decade, decade * 1e-9)
            << c.name << " " << between;
      }
      const Real top = std::sqrt(values.back() * 10) * decade;
      EXPECT_NEAR(SnapToSeries(top, c.series).standard, 10 * decade, decade * 1e-9) << c.name;
    }
  }
}

TEST(StandardSeriesTest, ValuesWithoutAPartAreNeverRounded) {
  constexpr Real kInfinity = std::numeric_limits<Real>::infinity();
  const SnappedValue negative = SnapToSeries(-12.5, StandardSeries::E24);
  EXPECT_EQ(negative.status, SnapStatus::NotBuildable);
  EXPECT_EQ(negative.standard, -12.5);
  EXPECT_EQ(SnapToSeries(0, StandardSeries::E24).status, SnapStatus::NotBuildable);
  EXPECT_EQ(SnapToSeries(std::nan(""), StandardSeries::E24).status, SnapStatus::NotBuildable);
  const SnappedValue infinite = SnapToSeries(kInfinity, StandardSeries::E24);
  EXPECT_EQ(infinite.status, SnapStatus::DirectConnection);
  EXPECT_EQ(infinite.standard, kInfinity);
  EXPECT_EQ(infinite.errorPercent, 0);
}

TEST(StandardLadderTest, EveryElementIsSnappedAndNamed) {
  const DesignState state = testing::Designed({.kind = FilterKind::BandPassPolynomial, .n = 3});
  const LadderNetwork ideal = LadderNetworkOf(state, Variant::One);
  const StandardLadder ladder(ideal, StandardSeries::E12);
  EXPECT_TRUE(ladder.Buildable());
  ASSERT_EQ(ladder.elements().size(), 6u);  // three resonators of L and C
  const auto e12 = SeriesMantissas(StandardSeries::E12);
  for (const StandardElement& e : ladder.elements()) {
    EXPECT_EQ(e.value.status, SnapStatus::Snapped);
    const Real mantissa = e.value.standard / std::pow(10, std::floor(std::log10(e.value.standard)));
    EXPECT_TRUE(Contains(e12, mantissa)) << ElementName(e) << " " << e.value.standard;
    // E12 steps are 21 %: no value is more than half a step away.
    EXPECT_LE(std::abs(e.value.errorPercent), 11) << ElementName(e);
  }
  const auto branches = ladder.network().branches();
  ASSERT_EQ(branches.size(), ideal.branches().size());
  EXPECT_NEAR(branches[0].parts[0].value * 1e9, ladder.elements()[0].value.standard, 1e-9);
  EXPECT_NEAR(branches[0].parts[1].value * 1e12, ladder.elements()[1].value.standard, 1e-9);
  EXPECT_EQ(ElementName(ladder.elements()[0]), "L1");
  EXPECT_EQ(ElementName(ladder.elements()[1]), "C1");
}

// The coupled-resonator design of a wide band has negative couplings; a
// narrow band has infinite end couplings. Neither is rounded.
TEST(StandardLadderTest, NegativeAndInfiniteCouplingsAreFlaggedNotSnapped) {
  const DesignState wide = testing::Designed(
      {.kind = FilterKind::BandPassQuasiPolynomial, .n = 3, .lowerMHz = 10, .upperMHz = 200});
  const StandardLadder wideLadder(LadderNetworkOf(wide, Variant::One), StandardSeries::E24);
  const auto negative = std::find_if(
      wideLadder.elements().begin(), wideLadder.elements().end(),
      [](const StandardElement& e) { return e.value.status == SnapStatus::NotBuildable; });
  ASSERT_NE(negative, wideLadder.elements().end());
  EXPECT_LT(negative->value.ideal, 0);
  EXPECT_EQ(negative->value.standard, negative->value.ideal);
  EXPECT_FALSE(wideLadder.Buildable());

  const DesignState narrow = testing::Designed(
      {.kind = FilterKind::BandPassQuasiPolynomial, .n = 3, .lowerMHz = 100, .upperMHz = 101});
  const StandardLadder narrowLadder(LadderNetworkOf(narrow, Variant::One), StandardSeries::E24);
  const StandardElement& first = narrowLadder.elements().front();
  EXPECT_EQ(ElementName(first), "Cs1");
  EXPECT_EQ(first.value.status, SnapStatus::DirectConnection);
  EXPECT_TRUE(IsDirectConnection(narrowLadder.network().branches().front()));
  EXPECT_TRUE(narrowLadder.Buildable());
}

}  // namespace
}  // namespace filtr
