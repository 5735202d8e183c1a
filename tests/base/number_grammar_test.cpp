#include "base/number_grammar.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace filtr {
namespace {

struct GrammarCase {
  const char* text;
  std::optional<Real> value;
};

constexpr GrammarCase kRealCases[] = {
    {"50", 50},
    {"  50.5  ", 50.5},
    {"-1", -1},
    {"+2.5", 2.5},
    {"1e3", 1000},
    {"1E3", 1000},
    {"2.5e-2", 0.025},
    {"1e+2", 100},
    {"5.", 5},
    {".5", 0.5},
    {"-.5", -0.5},
    {"0", 0},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {".", std::nullopt},
    {"-", std::nullopt},
    {"50,5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"e5", std::nullopt},
    {"1 000", std::nullopt},
    {"0x10", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"1e999", std::nullopt},
    {"-1e999", std::nullopt},
    {"1e-999", std::nullopt},
    {"--1", std::nullopt},
    {"1.2.3", std::nullopt},
    {"12a", std::nullopt},
};

TEST(NumberGrammarTest, Reals) {
  for (const GrammarCase& c : kRealCases) {
    EXPECT_EQ(ParseReal(c.text), c.value) << '"' << c.text << '"';
  }
}

struct IntegerCase {
  const char* text;
  std::optional<long long> value;
};

constexpr IntegerCase kIntegerCases[] = {
    {"3", 3},
    {" 20 ", 20},
    {"-7", -7},
    {"+4", 4},
    {"", std::nullopt},
    {"2.5", std::nullopt},
    {"2.", std::nullopt},
    {"1e1", std::nullopt},
    {"+", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"3 3", std::nullopt},
};

TEST(NumberGrammarTest, Integers) {
  for (const IntegerCase& c : kIntegerCases) {
    EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace filtr
