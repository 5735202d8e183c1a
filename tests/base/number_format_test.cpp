#include "base/number_format.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace filtr {
namespace {

struct RealCase {
  Real value;
  int width;
  int decimals;
  const char* text;
};

TEST(NumberTextTest, RealIsFixedPointRightAlignedAndNeverCut) {
  const RealCase cases[] = {
      {50, 10, 6, " 50.000000"},    {0.2, 10, 3, "     0.200"},     {75, 8, 2, "   75.00"},
      {42.441318, 7, 1, "   42.4"}, {477.464829, 8, 1, "   477.5"}, {0.347, 5, 2, " 0.35"},
      {-20.3449, 7, 1, "  -20.3"},  {123456.78, 7, 1, "123456.8"},  {5000, 10, 6, "5000.000000"},
      {0.04, 5, 1, "  0.0"},        {99.96, 5, 1, "100.0"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(TextFromReal(c.value, c.width, c.decimals), c.text) << c.value;
  }
}

TEST(NumberTextTest, InfiniteValueIsTheInfinityTextRightAligned) {
  const Real inf = std::numeric_limits<Real>::infinity();
  const std::string text = TextFromReal(inf, 7, 1);
  EXPECT_EQ(text, "  " + std::string(kInfinityText.view()));
}

TEST(NumberTextTest, IntegerHasNoBlanks) {
  EXPECT_EQ(TextFromInteger(7), "7");
  EXPECT_EQ(TextFromInteger(10), "10");
  EXPECT_EQ(TextFromInteger(-3), "-3");
}

TEST(NumberTextTest, NegativeInfinityAndZeroPadding) {
  EXPECT_EQ(TextFromReal(-std::numeric_limits<Real>::infinity(), 8, 1),
            "  -" + std::string(kInfinityText.view()));
  EXPECT_EQ(ZeroPaddedText(5, 3), "005");
  EXPECT_EQ(ZeroPaddedText(101, 3), "101");
  EXPECT_EQ(ZeroPaddedText(1234, 3), "1234");
}

// printf is the oracle: the formatter must write exactly what %.*f and %.*g
// write, for the numbers the fast path takes and for those it leaves.
std::string Printf(const char* format, int precision, Real value) {
  char text[512];
  std::snprintf(text, sizeof text, format, precision, value);
  return text;
}

// Halfway cases, powers of ten and their neighbours, carries into a new
// digit, signed zero, the edges of the fast range, not-a-number.
const Real kEdgeValues[] = {
    0.0,
    -0.0,
    0.5,
    1.5,
    2.5,
    0.125,
    0.375,
    -0.125,
    1e-5,
    1e-4,
    9.99995e-5,
    0.001,
    1e9,
    1e10,
    1e15,
    1e16,
    1e22,
    1e23,
    9.9999999995,
    99999.999995,
    999999.99995,
    -0.04,
    0.05,
    0.15,
    1.0 / 3,
    2.0 / 3,
    1099511627775.5,
    1099511627776.5,
    1e-300,
    5e-324,
    1.7976931348623157e308,
    std::nan(""),
    123456.78,
    42.441318,
    4.35,
    0.045,
    1e-7,
    6.02214076e23,
    299792458,
    -273.15,
    0.1,
};

TEST(NumberFormatTest, FixedIsWhatPrintfWrites) {
  for (const Real value : kEdgeValues) {
    for (int decimals = 0; decimals <= 17; ++decimals) {
      EXPECT_EQ(FixedText(value, decimals), Printf("%.*f", decimals, value))
          << value << " with " << decimals << " decimals";
    }
  }
  std::mt19937_64 random(2024);
  std::uniform_real_distribution<Real> exponent(-12, 14);
  std::uniform_int_distribution<int> decimals(0, 12);
  for (int i = 0; i < 200'000; ++i) {
    const Real value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    const int d = decimals(random);
    ASSERT_EQ(FixedText(value, d), Printf("%.*f", d, value)) << value << " with " << d;
  }
}

TEST(NumberFormatTest, SignificantIsWhatPrintfWrites) {
  for (const Real value : kEdgeValues) {
    for (int digits = 1; digits <= 17; ++digits) {
      EXPECT_EQ(SignificantText(value, digits), Printf("%.*g", digits, value))
          << value << " with " << digits << " digits";
    }
  }
  std::mt19937_64 random(2025);
  std::uniform_real_distribution<Real> exponent(-40, 40);
  std::uniform_int_distribution<int> digits(1, 17);
  for (int i = 0; i < 200'000; ++i) {
    const Real value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    const int d = digits(random);
    ASSERT_EQ(SignificantText(value, d), Printf("%.*g", d, value)) << value << " with " << d;
  }
  // Values of few digits, whose trailing zeros are dropped in runs of any length.
  std::uniform_int_distribution<int> kept(0, 6);
  for (int i = 0; i < 200'000; ++i) {
    const Real scale = std::pow(10.0, kept(random));
    const Real value = std::round(std::pow(10.0, exponent(random) / 4) * scale) / scale;
    const int d = digits(random);
    ASSERT_EQ(SignificantText(value, d), Printf("%.*g", d, value)) << value << " with " << d;
  }
}

// Values a hair from a rounding tie of `digits` significant digits, on
// either side of it and on it (where the tie is exact in binary): the fast
// path must round these as the exact decimal expansion does, or leave them.
TEST(NumberFormatTest, NearTiesRoundAsPrintfDoes) {
  std::mt19937_64 random(2026);
  std::uniform_int_distribution<int> digits(1, 15);
  std::uniform_int_distribution<int> shift(-12, 12);
  for (int i = 0; i < 200'000; ++i) {
    const int d = digits(random);
    const auto lowest = static_cast<std::uint64_t>(std::pow(10.0, d - 1));
    std::uniform_int_distribution<std::uint64_t> significand(lowest, 10 * lowest - 1);
    const Real tie = (static_cast<Real>(significand(random)) + 0.5) * std::pow(10.0, shift(random));
    for (const Real value : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 2 * tie), -tie}) {
      ASSERT_EQ(SignificantText(value, d), Printf("%.*g", d, value)) << value << " with " << d;
    }
  }
}

// WriteSignificant writes AppendSignificant's text within the room it asks
// for, whatever the sign, notation and precision; the bytes past the room
// stay as they were.
TEST(NumberFormatTest, WriteSignificantStaysWithinItsRoom) {
  constexpr char kGuard = '#';
  std::mt19937_64 random(2027);
  std::uniform_real_distribution<Real> exponent(-320, 308);
  std::vector<Real> values(std::begin(kEdgeValues), std::end(kEdgeValues));
  values.push_back(std::numeric_limits<Real>::infinity());
  values.push_back(-std::numeric_limits<Real>::infinity());
  values.push_back(-1.7976931348623157e308);
  values.push_back(-4.9406564584124654e-324);
  for (int i = 0; i < 20'000; ++i)
    values.push_back(std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1));
  for (const Real value : values) {
    for (int d = 1; d <= kMostSignificantDigits; ++d) {
      std::array<char, kSignificantRoom + 16> buffer;
      buffer.fill(kGuard);
      char* last = WriteSignificant(buffer.data(), value, d);
      ASSERT_LE(last - buffer.data(), static_cast<std::ptrdiff_t>(kSignificantRoom));
      ASSERT_EQ(std::string(buffer.data(), last), Printf("%.*g", d, value))
          << value << " with " << d;
      ASSERT_TRUE(std::all_of(buffer.begin() + kSignificantRoom, buffer.end(),
                              [](char c) { return c == kGuard; }))
          << value << " with " << d;
    }
  }
}

TEST(NumberFormatTest, ShortestReadsBackAsTheSameNumber) {
  for (const Real value : {0.1, 1.0 / 3, 1e-300, 5e-324, 42.0, -1e22, 1.7976931348623157e308}) {
    const std::string text = ShortestText(value);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(50), "50");
}

}  // namespace
}  // namespace filtr
