// The error codes of the run-time error stop and the console line that shows
// them.
#include "report/io_status.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "report/io_error_code.hpp"

namespace filtr {
namespace {

// A process's exit status keeps only the low 8 bits, so a code of 256 would arrive as 0 and read
// as success.
TEST(IoStatusTest, EverySystemErrorHasAnExitCodeBetween1And255) {
  struct Case {
    int errorNumber;
    int code;
  };
  const Case documented[] = {
      {ENOENT, 3}, {ENOTDIR, 3},  {EMFILE, 4}, {EACCES, 5},   {EISDIR, 5},  {EROFS, 5},
      {EBADF, 6},  {ENOSPC, 101}, {EIO, 101},  {EDQUOT, 101}, {EINTR, 101}, {EAGAIN, 101},
  };
  for (const Case& c : documented)
    EXPECT_EQ(IoErrorCodeOf(c.errorNumber), c.code) << c.errorNumber;
  // The range takes in numbers missing from the table above, so the mapping needs a fallback that
  // also lies in 1 to 255.
  for (int errorNumber = 1; errorNumber < 200; ++errorNumber) {
    const int code = IoErrorCodeOf(errorNumber);
    EXPECT_TRUE(code >= 1 && code <= 255) << errorNumber;
  }
}

TEST(IoStatusTest, LineHasTheCodeInThreeDigitsAndNamesTheFailingStep) {
  struct Case {
    IoStatus status;
    const char* line;
  };
  // Code and step vary independently: 101 is paired with the close here, so the word in
  // parentheses must come from the FileStep and not from the code. 3 shows the padding to 003.
  const Case cases[] = {
      {IoStatus::Failure(kPathNotFound, ReportOperation::Open, FileStep::Create),
       "Runtime error 003 at ResultsFile::Open (create filtr.txt)."},
      {IoStatus::Failure(kFileNotOpen, ReportOperation::WriteVariantBlock, FileStep::Write),
       "Runtime error 103 at ResultsFile::WriteVariantBlock (write filtr.txt)."},
      {IoStatus::Failure(kDiskWriteError, ReportOperation::Finish, FileStep::Close),
       "Runtime error 101 at ResultsFile::Finish (close filtr.txt)."},
      {IoStatus::Failure(255, ReportOperation::WriteBody, FileStep::Flush),
       "Runtime error 255 at ResultsFile::WriteBody (flush filtr.txt)."},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.status.ok());
    EXPECT_EQ(RuntimeErrorLine(c.status), c.line);
  }
  // Success has code 0, which the sweep above rules out for the system errors it tries.
  EXPECT_TRUE(IoStatus::Ok().ok());
  EXPECT_EQ(IoStatus::Ok().code(), 0);
}

}  // namespace
}  // namespace filtr
