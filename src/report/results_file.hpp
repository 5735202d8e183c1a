// ResultsFile: the report of one design cycle in "filtr.txt" in the current
// directory, code page 866 with CR LF at every line end.
//
// A design cycle calls, in this order:
//   Open       starts the new "filtr.txt", empty; the last cycle's report
//              stays in its place until Finish;
//   WriteBody  the header and the variant blocks of the design's kind, once
//              its element values are complete and before its schematic;
//   Finish     the loss block, then flush and close, after the schematic;
//              the close puts the complete report in the place of the last.
// WriteVariantBlock writes one block; WriteBody uses it for each variant.
//
// Each line is one write, and create, every write, flush and close are tested
// at once. The first failure ends the use of the file: its status names the
// error code and the place, the file is let go without another byte written
// (the new report is abandoned, and "filtr.txt" keeps the last complete
// one), and ResultsFile is closed again, so later writes fail with the "file
// not open" code and write nothing. The caller makes the run-time error stop
// (io_status.hpp).
#pragma once

#include <memory>

#include "model/design_state.hpp"
#include "report/io_status.hpp"
#include "report/report_layout.hpp"
#include "report/writable_file.hpp"
#include "synthesis/ladder_variant.hpp"

namespace filtr {

class ResultsFile {
 public:
  // In the operating system's current directory.
  ResultsFile();
  explicit ResultsFile(FileSystem& files);
  ResultsFile(const ResultsFile&) = delete;
  ResultsFile& operator=(const ResultsFile&) = delete;

  // An open file is closed first, as by Finish without the loss block.
  IoStatus Open();

  // Nothing for a filter kind without a design branch.
  IoStatus WriteBody(const DesignState& state);

  IoStatus WriteVariantBlock(BlockTitle title, const LadderVariant& ladder);

  IoStatus Finish(const DesignState& state);

  bool IsOpen() const { return file_ != nullptr; }

 private:
  IoStatus WriteLines(ReportOperation operation, const ReportLines& lines);
  IoStatus CloseFile(ReportOperation operation);
  // Lets the file go and reports the failure.
  IoStatus Fail(int code, ReportOperation operation, FileStep step);

  FileSystem& files_;
  std::unique_ptr<WritableFile> file_;
};

}  // namespace filtr
