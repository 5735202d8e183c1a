// Failures of the operating system's files, each in a temporary current
// directory: a directory in the place of "filtr.txt" (create fails), a link
// into a missing directory (create fails), a link to /dev/full (the disk
// is full at the first write), and a file size limit (the write beyond it
// fails). None of them depends on permission bits, so they hold when the
// tests run as root. The report goes to a temporary beside "filtr.txt" until
// it is complete: the last report stays in place until then, and after a
// failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "file_size_limit.hpp"
#include "report/io_error_code.hpp"
#include "report/results_file.hpp"
#include "report_designs.hpp"
#include "temp_working_directory.hpp"

namespace filtr {
namespace {

namespace fs = std::filesystem;

class IoFaultTest : public testing::Test {
 protected:
  const DesignState state_ = SynthesizedDesign(kWorkedExample);
  TempWorkingDirectory directory_;
  ResultsFile file_;

  // After a failure the report goes no further and writes nothing.
  void ExpectStopped() {
    EXPECT_FALSE(file_.IsOpen());
    EXPECT_EQ(file_.WriteBody(state_).code(), kFileNotOpen);
    EXPECT_EQ(file_.Finish(state_).code(), kFileNotOpen);
  }
};

TEST_F(IoFaultTest, DirectoryNamedFiltrTxtDeniesCreate) {
  fs::create_directory("filtr.txt");
  const IoStatus status = file_.Open();
  EXPECT_EQ(status.code(), kFileAccessDenied);
  EXPECT_EQ(RuntimeErrorLine(status), "Runtime error 005 at ResultsFile::Open (create filtr.txt).");
  ExpectStopped();
  EXPECT_TRUE(fs::is_directory("filtr.txt"));
  EXPECT_TRUE(fs::is_empty("filtr.txt"));
}

TEST_F(IoFaultTest, LinkIntoMissingDirectoryIsPathNotFound) {
  fs::create_symlink("missing/filtr.txt", "filtr.txt");
  const IoStatus status = file_.Open();
  EXPECT_EQ(status.code(), kPathNotFound);
  EXPECT_EQ(RuntimeErrorLine(status), "Runtime error 003 at ResultsFile::Open (create filtr.txt).");
  ExpectStopped();
  EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(IoFaultTest, FullDiskStopsAtTheFirstWrite) {
  if (::access("/dev/full", W_OK) != 0)
    GTEST_SKIP() << "no writable /dev/full";
  fs::create_symlink("/dev/full", "filtr.txt");
  ASSERT_TRUE(file_.Open().ok());
  const IoStatus status = file_.WriteBody(state_);
  EXPECT_EQ(status.code(), kDiskWriteError);
  EXPECT_EQ(RuntimeErrorLine(status),
            "Runtime error 101 at ResultsFile::WriteBody (write filtr.txt).");
  ExpectStopped();
}

// The names in the current directory.
std::set<std::string> Names() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    names.insert(entry.path().filename().string());
  return names;
}

constexpr const char* kLastReport = "the last complete report\r\n";

void PutLastReport() {
  std::ofstream("filtr.txt", std::ios::binary) << kLastReport;
}

TEST_F(IoFaultTest, ReportTakesThePlaceOfTheLastOnlyWhenFinished) {
  PutLastReport();
  ASSERT_TRUE(file_.Open().ok());
  ASSERT_TRUE(file_.WriteBody(state_).ok());
  EXPECT_EQ(ReadBytes("filtr.txt"), kLastReport);
  const std::set<std::string> writing = Names();
  ASSERT_EQ(writing.size(), 2u);
  const std::string temporary = *writing.begin();  // "." sorts first
  EXPECT_EQ(temporary.rfind(".filtr.txt.", 0), 0u) << temporary;
  const std::string golden = GoldenReport(kWorkedExample);
  EXPECT_EQ(golden.rfind(ReadBytes(temporary), 0), 0u) << "the body, in the temporary";

  ASSERT_TRUE(file_.Finish(state_).ok());
  EXPECT_EQ(ReadBytes("filtr.txt"), golden);
  EXPECT_EQ(Names(), std::set<std::string>{"filtr.txt"});
}

TEST_F(IoFaultTest, FailedWriteKeepsTheLastReportAndLeavesNoTemporary) {
  PutLastReport();
  ASSERT_TRUE(file_.Open().ok());
  IoStatus status = IoStatus::Ok();
  {
    const FileSizeLimit nothingMore(0);
    status = file_.WriteBody(state_);
  }
  EXPECT_EQ(RuntimeErrorLine(status),
            "Runtime error 101 at ResultsFile::WriteBody (write filtr.txt).");
  ExpectStopped();
  EXPECT_EQ(ReadBytes("filtr.txt"), kLastReport);
  EXPECT_EQ(Names(), std::set<std::string>{"filtr.txt"});
}

}  // namespace
}  // namespace filtr
