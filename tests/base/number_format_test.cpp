#include "base/number_format.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "base/number_format.hpp"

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

}  // namespace
}  // namespace filtr
