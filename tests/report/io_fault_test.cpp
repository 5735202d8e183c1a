// Failures of the operating system's files, each in a temporary current
// directory: a directory in the place of "filtr.txt" (create fails), a link
// into a missing directory (create fails), and a link to /dev/full (the disk
// is full at the first write). None of them depends on permission bits, so
// they hold when the tests run as root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace
}  // namespace filtr
