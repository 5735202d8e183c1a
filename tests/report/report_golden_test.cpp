// Complete reports, byte for byte, written through the operating system's
// files into a temporary current directory and compared with golden files
// (code page 866, CR LF) whose numbers were computed from the design
// formulas by golden/make_golden.py.
#include <gtest/gtest.h>

#include "base/cp866.hpp"
#include "report/results_file.hpp"
#include "report_designs.hpp"
#include "synthesis/design_check.hpp"
#include "temp_working_directory.hpp"

namespace filtr {
namespace {

TEST(ReportGoldenTest, EveryDesignWritesItsGoldenReport) {
  for (const ReportDesign& design : kReportDesigns) {
    SCOPED_TRACE(design.goldenFile);
    const DesignState state = SynthesizedDesign(design);
    ASSERT_FALSE(CheckDesign(state).has_value());
    const std::string expected = GoldenReport(design);
    ASSERT_FALSE(expected.empty());

    TempWorkingDirectory directory;
    ResultsFile file;
    const IoStatus status = WriteReport(file, state);
    ASSERT_TRUE(status.ok()) << RuntimeErrorLine(status);
    EXPECT_FALSE(file.IsOpen());
    const std::string written = ReadBytes("filtr.txt");
    EXPECT_EQ(written, expected) << Utf8FromCp866(written);
  }
}

TEST(ReportGoldenTest, SecondCycleLeavesOnlyItsOwnReport) {
  // The first report is the longer one, so a file that is not truncated shows.
  const DesignState first = SynthesizedDesign(kReportDesigns[3]);
  const DesignState second = SynthesizedDesign(kWorkedExample);
  ASSERT_GT(GoldenReport(kReportDesigns[3]).size(), GoldenReport(kWorkedExample).size());

  TempWorkingDirectory directory;
  ResultsFile file;
  ASSERT_TRUE(WriteReport(file, first).ok());
  ASSERT_TRUE(WriteReport(file, second).ok());
  EXPECT_EQ(ReadBytes("filtr.txt"), GoldenReport(kWorkedExample));
}

TEST(ReportGoldenTest, InfiniteEndCouplingsPrintAsTheInfinityText) {
  TempWorkingDirectory directory;
  ResultsFile file;
  ASSERT_TRUE(WriteReport(file, SynthesizedDesign(kReportDesigns[5])).ok());
  const std::string report = ReadBytes("filtr.txt");
  // "  беск." fills the 7-character field of Cs1 and Cs4, in code page 866
  // bytes; the Cyrillic soft sign 0xEC is no infinity sign.
  EXPECT_NE(report.find(" Cs1 =   \xA1\xA5\xE1\xAA. \xAF\x94\r\n"), std::string::npos);
  EXPECT_NE(report.find(" Cs4 =   \xA1\xA5\xE1\xAA. \xAF\x94\r\n"), std::string::npos);
}

}  // namespace
}  // namespace filtr
