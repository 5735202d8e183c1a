#include "base/double_double.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace filtr {
namespace {

// The oracle: the compiler's quadruple precision (113 significant bits), in
// which the sum and the product of two double-doubles are exact to 2^−113
// and the quotient too.
__extension__ using Quad = __float128;

Quad QuadOf(DoubleDouble x) {
  return static_cast<Quad>(x.hi()) + static_cast<Quad>(x.lo());
}

Quad Magnitude(Quad x) {
  return x < 0 ? -x : x;
}

// The relative error in units of u² = 2^−106.
double ErrorInUnits(DoubleDouble got, Quad exact) {
  const Quad u2 = static_cast<Quad>(0x1p-106);
  return static_cast<double>(Magnitude(QuadOf(got) - exact) / (Magnitude(exact) * u2));
}

// A double-double of the given binary exponent, its low word a full
// random double below half an ulp of the high word.
DoubleDouble RandomPair(std::mt19937_64& random, int exponent) {
  std::uniform_real_distribution<double> mantissa(1, 2), low(-0.5, 0.5);
  const double hi = std::ldexp(random() % 2 == 0 ? mantissa(random) : -mantissa(random), exponent);
  const double lo = std::ldexp(low(random), exponent - 52);
  return double_double::FastTwoSum(hi, lo);
}

// The bounds of Joldes, Muller and Popescu (ACM TOMS 44, 2017) in u², with
// the rounding of the oracle's own 2^−113 (1/128 u²) allowed for.
struct Operation {
  const char* name;
  DoubleDouble (*dd)(DoubleDouble, DoubleDouble);
  Quad (*exact)(Quad, Quad);
  double boundInUnits;
};

const Operation kOperations[] = {
    {"sum", [](DoubleDouble a, DoubleDouble b) { return a + b; },
     [](Quad a, Quad b) { return a + b; }, 3.01},
    {"difference", [](DoubleDouble a, DoubleDouble b) { return a - b; },
     [](Quad a, Quad b) { return a - b; }, 3.01},
    {"product", [](DoubleDouble a, DoubleDouble b) { return a * b; },
     [](Quad a, Quad b) { return a * b; }, 7.01},
    {"quotient", [](DoubleDouble a, DoubleDouble b) { return a / b; },
     [](Quad a, Quad b) { return a / b; }, 15.01},
};

TEST(DoubleDouble, EachOperationWithinItsBoundOnRandomOperands) {
  for (const Operation& op : kOperations) {
    std::mt19937_64 random(29);
    double worst = 0;
    for (int trial = 0; trial < 200000; ++trial) {
      const DoubleDouble a = RandomPair(random, static_cast<int>(random() % 40) - 20);
      const DoubleDouble b = RandomPair(random, static_cast<int>(random() % 40) - 20);
      const Quad exact = op.exact(QuadOf(a), QuadOf(b));
      if (exact == 0)
        continue;
      worst = std::max(worst, ErrorInUnits(op.dd(a, b), exact));
    }
    EXPECT_LE(worst, op.boundInUnits) << op.name;
  }
}

// Sums whose leading words cancel: the result carries the low words' digits.
TEST(DoubleDouble, CancellingSumsKeepTheLowWords) {
  std::mt19937_64 random(7);
  double worst = 0;
  for (int trial = 0; trial < 100000; ++trial) {
    const DoubleDouble a = RandomPair(random, 0);
    const DoubleDouble nearby = double_double::FastTwoSum(
        -a.hi() * (1 + std::ldexp(static_cast<double>(random() % 1024), -52)),
        std::ldexp(static_cast<double>(random() % 4096) - 2048, -70));
    const Quad exact = QuadOf(a) + QuadOf(nearby);
    if (exact == 0)
      continue;
    worst = std::max(worst, ErrorInUnits(a + nearby, exact));
  }
  EXPECT_LE(worst, 3.01);
}

TEST(DoubleDouble, SquareRootToTheLastDigits) {
  std::mt19937_64 random(11);
  double worst = 0;
  for (int trial = 0; trial < 100000; ++trial) {
    DoubleDouble x = RandomPair(random, static_cast<int>(random() % 60) - 30);
    if (x.hi() < 0)
      x = -x;
    // The square of the root against x: its relative error is twice the root's.
    const Quad root = QuadOf(Sqrt(x));
    const Quad squareError = Magnitude(root * root - QuadOf(x)) / QuadOf(x);
    worst = std::max(worst, static_cast<double>(squareError / static_cast<Quad>(0x1p-106)) / 2);
  }
  EXPECT_LE(worst, 4);
  EXPECT_EQ(Sqrt(DoubleDouble(0)).hi(), 0);
  EXPECT_EQ(Sqrt(DoubleDouble(-1)).hi(), 0);
}

// Integers below 2^106 and long doubles are held exactly.
TEST(DoubleDouble, ConversionsHoldTheirValues) {
  const long double values[] = {1.0L / 3, -2.718281828459045235360287L, 0x1.fffffffffffffffep+60L,
                                1e-300L, 12345678901234567890.0L};
  for (const long double v : values)
    EXPECT_EQ(static_cast<long double>(DoubleDouble(v)), v);
  EXPECT_EQ(static_cast<double>(DoubleDouble(-7)), -7.0);
}

TEST(DoubleDouble, OrderFollowsTheValue) {
  const DoubleDouble one(1.0);
  const DoubleDouble aboveOne = double_double::FastTwoSum(1.0, 0x1p-80);
  const DoubleDouble belowOne = double_double::FastTwoSum(1.0, -0x1p-80);
  EXPECT_LT(belowOne, one);
  EXPECT_LT(one, aboveOne);
  EXPECT_GT(aboveOne, belowOne);
  EXPECT_LE(one, one);
  EXPECT_GE(one, one);
  EXPECT_FALSE(one == aboveOne);
  EXPECT_EQ(Abs(-aboveOne), aboveOne);
}

}  // namespace
}  // namespace filtr
