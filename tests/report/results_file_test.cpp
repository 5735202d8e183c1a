// ResultsFile over a file system in memory: one write per line, the order of
// create, writes, flush and close, and the stop at the first failure of any of
// them with nothing written after it.
#include "report/results_file.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "faulty_file_system.hpp"
#include "report/io_error_code.hpp"
#include "report_designs.hpp"

namespace filtr {
namespace {

// The lines of a report, each with its CR LF.
std::vector<std::string> LinesOf(const std::string& report) {
  // Expects the last line to end with CR LF too: "a\r\nb\r\n" gives "a\r\n" and "b\r\n", and an
  // empty report gives no lines.
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < report.size();) {
    const std::size_t end = report.find("\r\n", start) + 2;
    lines.push_back(report.substr(start, end - start));
    start = end;
  }
  return lines;
}

TEST(ResultsFileTest, WritesEachLineOnceThenFlushesAndCloses) {
  const std::string expected = GoldenReport(kWorkedExample);
  const std::vector<std::string> lines = LinesOf(expected);
  // The write numbers in kFaultCases rest on this count; if the layout of the report changes, they
  // have to change with it.
  ASSERT_EQ(lines.size(), 29u);

  FaultyFileSystem files;
  ResultsFile file(files);
  ASSERT_TRUE(WriteReport(file, SynthesizedDesign(kWorkedExample)).ok());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(files.writes(), lines);

  // One create, 29 writes, a flush and a close make 32 calls. Comparing the whole list also
  // catches a call that is repeated or out of order.
  std::vector<std::string> calls{"create filtr.txt"};
  calls.insert(calls.end(), lines.size(), "write");
  calls.insert(calls.end(), {"flush", "close"});
  EXPECT_EQ(files.calls(), calls);
}

// One fault to inject and the outcome expected of it: the program's own error code, and the full
// error line, which names the ResultsFile method and the operation that failed.
struct FaultCase {
  const char* what;
  FileFault fault;
  int code;
  const char* line;
};

// The worked example has 29 lines: the header 1 to 4, variant 1 lines 5 to
// 14, the line pair between the variants 15 and 16, variant 2 lines 17 to 26,
// the loss block 27 to 29.
constexpr FaultCase kFaultCases[] = {
    {"create denied",
     {.step = FileStep::Create, .errorNumber = EACCES},
     kFileAccessDenied,
     "Runtime error 005 at ResultsFile::Open (create filtr.txt)."},
    {"create, no such directory",
     {.step = FileStep::Create, .errorNumber = ENOENT},
     kPathNotFound,
     "Runtime error 003 at ResultsFile::Open (create filtr.txt)."},
    {"first header line, disk full",
     {.step = FileStep::Write, .errorNumber = ENOSPC, .writeNumber = 1},
     kDiskWriteError,
     "Runtime error 101 at ResultsFile::WriteBody (write filtr.txt)."},
    {"variant 1 title",
     {.step = FileStep::Write, .errorNumber = EIO, .writeNumber = 5},
     kDiskWriteError,
     "Runtime error 101 at ResultsFile::WriteVariantBlock (write filtr.txt)."},
    {"rule between the variants",
     {.step = FileStep::Write, .errorNumber = EDQUOT, .writeNumber = 15},
     kDiskWriteError,
     "Runtime error 101 at ResultsFile::WriteBody (write filtr.txt)."},
    {"loss line",
     {.step = FileStep::Write, .errorNumber = EFBIG, .writeNumber = 29},
     kDiskWriteError,
     "Runtime error 101 at ResultsFile::Finish (write filtr.txt)."},
    {"flush",
     {.step = FileStep::Flush, .errorNumber = EIO},
     kDiskWriteError,
     "Runtime error 101 at ResultsFile::Finish (flush filtr.txt)."},
    {"close",
     {.step = FileStep::Close, .errorNumber = EBADF},
     kInvalidFileHandle,
     "Runtime error 006 at ResultsFile::Finish (close filtr.txt)."},
};

TEST(ResultsFileTest, FirstFailureStopsTheReportAndNothingFollowsIt) {
  const DesignState state = SynthesizedDesign(kWorkedExample);
  const std::vector<std::string> lines = LinesOf(GoldenReport(kWorkedExample));
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own file system, so the write number of the fault and the recorded calls
    // start afresh.
    FaultyFileSystem files(c.fault);
    ResultsFile file(files);
    const IoStatus status = WriteReport(file, state);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.code(), c.code);
    EXPECT_EQ(RuntimeErrorLine(status), c.line);
    // WriteReport just returns on a failure and closes nothing, so ResultsFile itself has to end
    // up closed.
    EXPECT_FALSE(file.IsOpen());

    // The failing call was the last one; the lines before it stay.
    const std::size_t callCount = files.calls().size();
    // A fault in write 15 leaves the 14 lines before it, a refused create leaves none, and flush
    // and close come after all 29 lines.
    const int linesBefore = c.fault.step == FileStep::Write    ? c.fault.writeNumber - 1
                            : c.fault.step == FileStep::Create ? 0
                                                               : static_cast<int>(lines.size());
    EXPECT_EQ(files.writes(), std::vector<std::string>(lines.begin(), lines.begin() + linesBefore));

    // A caller that went on anyway writes nothing more.
    EXPECT_EQ(file.WriteBody(state).code(), kFileNotOpen);
    EXPECT_EQ(file.Finish(state).code(), kFileNotOpen);
    // The two refused calls must not reach the file system, so the count taken right after the
    // failure still holds.
    EXPECT_EQ(files.calls().size(), callCount);
  }
}

TEST(ResultsFileTest, OperationsOnAClosedFileFailWithFileNotOpen) {
  const DesignState state = SynthesizedDesign(kWorkedExample);
  FaultyFileSystem files;
  ResultsFile file(files);
  // There is no Open before this call, so the refusal comes from the state of ResultsFile and not
  // from an injected fault.
  const IoStatus body = file.WriteBody(state);
  EXPECT_EQ(body.code(), kFileNotOpen);
  EXPECT_EQ(RuntimeErrorLine(body),
            "Runtime error 103 at ResultsFile::WriteBody (write filtr.txt).");
  EXPECT_EQ(file.Finish(state).code(), kFileNotOpen);
  EXPECT_TRUE(files.calls().empty());
}

TEST(ResultsFileTest, OpeningAgainClosesTheOpenFileAndStartsEmpty) {
  FaultyFileSystem files;
  ResultsFile file(files);
  ASSERT_TRUE(file.Open().ok());
  ASSERT_TRUE(file.WriteBody(SynthesizedDesign(kWorkedExample)).ok());
  const std::size_t bodyCalls = files.calls().size();
  ASSERT_TRUE(file.Open().ok());
  // The second Open adds exactly three calls: the old file is flushed and closed before the file
  // of the same name is created again.
  ASSERT_EQ(files.calls().size(), bodyCalls + 3);
  EXPECT_EQ(files.calls()[bodyCalls], "flush");
  EXPECT_EQ(files.calls()[bodyCalls + 1], "close");
  EXPECT_EQ(files.calls()[bodyCalls + 2], "create filtr.txt");
  // The body written earlier was recorded as writes, so an empty list shows that the second create
  // started the content afresh.
  EXPECT_TRUE(files.writes().empty());
  EXPECT_TRUE(file.IsOpen());
}

TEST(ResultsFileTest, KindWithoutDesignBranchWritesNoBody) {
  DesignState state = SynthesizedDesign(kWorkedExample);
  state.filterKind = static_cast<FilterKind>(3);  // Esc on the bandpass heading
  FaultyFileSystem files;
  ResultsFile file(files);
  ASSERT_TRUE(file.Open().ok());
  // A kind without a branch is not an I/O error: the call succeeds but writes no line, not even
  // the header.
  EXPECT_TRUE(file.WriteBody(state).ok());
  EXPECT_TRUE(files.writes().empty());
}

}  // namespace
}  // namespace filtr
