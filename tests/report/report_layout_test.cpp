// The header block over every kind, response, termination and parity of n:
// which lines appear, and where.
#include "report/report_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "report/report_texts.hpp"

namespace filtr {
namespace {

// Compares whole lines, so a text that is only part of a longer line does not count as present.
bool Contains(const ReportLines& lines, std::string_view line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// substr cuts the count down to the length of the line, so a line shorter than the prefix compares
// unequal.
bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

constexpr FilterKind kKinds[] = {FilterKind::LowPass, FilterKind::HighPass,
                                 FilterKind::BandPassPolynomial,
                                 FilterKind::BandPassQuasiPolynomial};

TEST(ReportLayoutTest, WarningForEvenChebyshevAndRippleForEveryChebyshev) {
  for (const FilterKind kind : kKinds) {
    for (const ResponseKind response : {ResponseKind::Butterworth, ResponseKind::Chebyshev}) {
      for (const Termination termination : {Termination::OneSided, Termination::TwoSided}) {
        for (std::int16_t n = kMinSections; n <= 5; ++n) {
          SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " response "
                                          << static_cast<int>(response) << " termination "
                                          << static_cast<int>(termination) << " n " << n);
          DesignState state;
          state.filterKind = kind;
          state.responseKind = response;
          state.termination = termination;
          state.parameters.sectionCount = n;
          const ReportLines lines = HeaderLines(state);
          const bool chebyshev = response == ResponseKind::Chebyshev;
          const bool warning = chebyshev && n % 2 == 0;

          // Four lines are there in each case: the empty first line, the title, the frequency line
          // and the empty last line. An even Chebyshev design has 4 + 2 + 1 = 7 lines, an odd one
          // 5, a Butterworth design 4.
          ASSERT_EQ(lines.size(), 4u + (warning ? 2 : 0) + (chebyshev ? 1 : 0));
          EXPECT_EQ(lines.front(), "");
          EXPECT_EQ(lines.back(), "");
          EXPECT_EQ(Contains(lines, texts::kEvenChebyshevWarning1), warning);
          EXPECT_EQ(Contains(lines, texts::kEvenChebyshevWarning2), warning);
          // The warning follows the title; the ripple, when shown, comes just
          // before the closing empty line.
          if (warning) {
            EXPECT_EQ(lines[2], texts::kEvenChebyshevWarning1.view());
          }
          // Without a ripple line the last line but one is the frequency line, so for Butterworth
          // the prefix must not match here.
          EXPECT_EQ(StartsWith(lines[lines.size() - 2], texts::kRippleLine), chebyshev);
          // The two warning lines move the frequency line from index 2 to index 4.
          const std::string_view frequency = lines[warning ? 4 : 2];
          EXPECT_TRUE(
              StartsWith(frequency, IsBandPass(kind) ? texts::kBandEdgesLine : texts::kCutoffLine));
        }
      }
    }
  }
}

}  // namespace
}  // namespace filtr
