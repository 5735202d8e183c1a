#include "report_grammar.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "base/cp866.hpp"

namespace filtr::testing {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(std::string(FILTR_SOURCE_DIR) + "/tests/" + path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The golden reports of the report and end-to-end tests, with their kinds.
struct GoldenReport {
  const char* path;
  FilterKind kind;
  int sections;
};

constexpr GoldenReport kGoldenReports[] = {
    {"report/golden/lowpass_butterworth_n3.txt", FilterKind::LowPass, 3},
    {"report/golden/lowpass_wide_values.txt", FilterKind::LowPass, 0},
    {"report/golden/highpass_chebyshev_one_sided_n4.txt", FilterKind::HighPass, 4},
    {"report/golden/bandpass_polynomial_n3.txt", FilterKind::BandPassPolynomial, 3},
    {"report/golden/bandpass_quasi_polynomial_n10.txt", FilterKind::BandPassQuasiPolynomial, 10},
    {"report/golden/bandpass_quasi_polynomial_narrow_band.txt", FilterKind::BandPassQuasiPolynomial,
     0},
    {"e2e/golden/highpass_butterworth_default.txt", FilterKind::HighPass, 3},
    {"e2e/golden/coupled_bandpass_butterworth_default.txt", FilterKind::BandPassQuasiPolynomial, 3},
};

TEST(ReportGrammarTest, EveryGoldenReportIsWellFormed) {
  for (const GoldenReport& golden : kGoldenReports) {
    const ReportVerdict verdict = CheckReport(ReadFile(golden.path));
    ASSERT_TRUE(verdict.WellFormed())
        << golden.path << ':' << verdict.line << ": " << verdict.problem;
    EXPECT_EQ(verdict.contents->kind, golden.kind) << golden.path;
    if (golden.sections > 0) {
      EXPECT_EQ(verdict.contents->sections, golden.sections) << golden.path;
    }
  }
}

// The worked example of the report: lowpass, Butterworth, two-sided, n = 3,
// 50 MHz, 75 ohms, Q 50.
TEST(ReportGrammarTest, ReadsTheValuesOfTheWorkedExample) {
  const ReportVerdict verdict = CheckReport(ReadFile("report/golden/lowpass_butterworth_n3.txt"));
  ASSERT_TRUE(verdict.WellFormed()) << verdict.problem;
  const ReportContents& r = *verdict.contents;
  EXPECT_EQ(r.response, ResponseKind::Butterworth);
  EXPECT_EQ(r.frequenciesMHz, std::vector<Real>{50});
  EXPECT_FALSE(r.rippleDb);
  ASSERT_EQ(r.blocks.size(), 2u);
  EXPECT_EQ(r.blocks[0].capacitors, (std::vector<Real>{42.4, 42.4}));
  EXPECT_EQ(r.blocks[0].inductors, std::vector<Real>{477.5});
  EXPECT_EQ(r.blocks[1].capacitors, std::vector<Real>{84.9});
  EXPECT_EQ(r.blocks[1].inductors, (std::vector<Real>{238.7, 238.7}));
  EXPECT_EQ(r.blocks[1].loadOhms, 75);
  EXPECT_EQ(r.lossDb, 0.35);
}

// One change to a well-formed report, and the line the checker must stop at
// (0: a mismatch between lines, found once the whole report is read).
struct Damage {
  const char* name;
  const char* golden;
  std::string_view from;  // UTF-8; its first occurrence is replaced
  std::string_view to;
  int line;
};

constexpr const char* kLowPass = "report/golden/lowpass_butterworth_n3.txt";
constexpr const char* kNarrow = "report/golden/bandpass_quasi_polynomial_narrow_band.txt";
constexpr const char* kPolynomial = "report/golden/bandpass_polynomial_n3.txt";

constexpr Damage kDamages[] = {
    {"not a number", kLowPass, "   42.4 пФ", "    nan пФ", 9},
    {"infinite capacitor", kLowPass, "   42.4 пФ", "  беск. пФ", 9},
    {"infinite value", kLowPass, "   477.5 нГн", "     inf нГн", 12},
    {"two decimals", kLowPass, "   42.4 пФ", "  42.40 пФ", 9},
    {"not right-aligned", kLowPass, "   42.4 пФ", "  42.4  пФ", 9},
    {"too wide with a blank", kLowPass, "   42.4 пФ", "    42.4 пФ", 9},
    {"numbers skip", kLowPass, " C2 = ", " C3 = ", 10},
    {"missing line end", kLowPass, "Ом\r\n\r\n C1", "Ом\n\r\n C1", 7},
    {"bare carriage return", kLowPass, " L1 = ", " L1\r= ", 12},
    {"unknown kind", kLowPass, "низкой", "нижней", 2},
    {"unknown response", kLowPass, "Баттерворта", "Бесселя", 2},
    {"warning without Chebyshev", kLowPass, " Частота среза ",
     " ВНИМАНИЕ!!! Ф-р Чебышева с четным числом звеньев\r\n обладает трансформирующими свойствами "
     "!!!\r\n Частота среза ",
     3},
    {"lists do not fit n", kLowPass, " C2 =    42.4 пФ\r\n", "", 0},
    {"second variant title", kLowPass, " Вариант 2", " Вариант 1", 17},
    {"rule too short", kLowPass, "~~~~~~\r\n", "~~~~~\r\n", 6},
    {"no loss line", kLowPass, " Ориентировочные потери  0.35 dB\r\n", "", 29},
    {"line after the end", kLowPass, "0.35 dB\r\n", "0.35 dB\r\n\r\n", 30},
    {"inner coupling infinite", kNarrow, " Cs2 =    31.2 пФ", " Cs2 =   беск. пФ", 0},
    {"band edges cut", kPolynomial, " МГц ,  ", " МГц  ", 3},
};

TEST(ReportGrammarTest, EachDamageIsFoundAtItsLine) {
  for (const Damage& d : kDamages) {
    std::string text = Utf8FromCp866(ReadFile(d.golden));
    const std::size_t at = text.find(d.from);
    ASSERT_NE(at, std::string::npos) << d.name;
    text.replace(at, d.from.size(), d.to);
    const std::optional<std::string> bytes = Cp866FromUtf8(text);
    ASSERT_TRUE(bytes) << d.name;
    const ReportVerdict verdict = CheckReport(*bytes);
    EXPECT_FALSE(verdict.WellFormed()) << d.name;
    if (d.line > 0) {
      EXPECT_EQ(verdict.line, d.line) << d.name << ": " << verdict.problem;
    }
  }
}

TEST(ReportGrammarTest, EndCouplingsMayBeInfinite) {
  const ReportVerdict verdict = CheckReport(ReadFile(kNarrow));
  ASSERT_TRUE(verdict.WellFormed()) << verdict.problem;
  const std::vector<Real>& couplings = verdict.contents->blocks.at(0).couplings;
  ASSERT_EQ(couplings.size(), static_cast<std::size_t>(verdict.contents->sections + 1));
  EXPECT_TRUE(std::isinf(couplings.front()));
  EXPECT_TRUE(std::isinf(couplings.back()));
}

}  // namespace
}  // namespace filtr::testing
