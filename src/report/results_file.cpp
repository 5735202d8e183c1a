/*
 * Turns lists of report lines into single writes and the outcome of each file call into an
 * IoStatus. The public calls have their lines laid out first, WriteLines sends them, and a bad
 * outcome goes through Fail. The pointer file_ is the state kept between calls and also serves as
 * the open flag, so Fail and CloseFile both clear it.
 */
#include "report/results_file.hpp"

#include <string>
#include <string_view>

#include "report/io_error_code.hpp"
#include "report/posix_file_system.hpp"
#include "report/report_texts.hpp"

namespace filtr {

namespace {

// The files are DOS text: carriage return and line feed end every line.
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

ResultsFile::ResultsFile() : ResultsFile(DefaultFileSystem()) {}

ResultsFile::ResultsFile(FileSystem& files) : files_(files) {}

IoStatus ResultsFile::Open() {
  if (IsOpen()) {
    if (const IoStatus closed = CloseFile(ReportOperation::Open); !closed.ok())
      return closed;
  }
  // Created into a local pointer, so file_ is set only once the create has succeeded.
  std::unique_ptr<WritableFile> file;
  const OsStatus created = files_.Create(texts::kReportFileName.view(), file);
  if (!created.ok())
    return Fail(IoErrorCodeOf(created.errorNumber()), ReportOperation::Open, FileStep::Create);
  file_ = std::move(file);
  return IoStatus::Ok();
}

IoStatus ResultsFile::WriteBody(const DesignState& state) {
  // Tested before the file is touched, so such a kind gives Ok even when no file is open.
  if (!IsDesignKind(state.filterKind))
    return IoStatus::Ok();
  if (const IoStatus header = WriteLines(ReportOperation::WriteBody, HeaderLines(state));
      !header.ok())
    return header;
  const int variants = VariantCount(state.filterKind);
  for (int v = 1; v <= variants; ++v) {
    const auto variant = static_cast<Variant>(v);
    // The separator stands between blocks: with two variants it is written once, before the
    // second.
    if (v > 1) {
      const IoStatus separator = WriteLines(ReportOperation::WriteBody, VariantSeparatorLines());
      if (!separator.ok())
        return separator;
    }
    // A failure in here carries WriteVariantBlock as its operation, while the header and separator
    // carry WriteBody.
    const IoStatus block = WriteVariantBlock(VariantBlockTitle(state.filterKind, variant),
                                             LadderVariantOf(state, variant));
    if (!block.ok())
      return block;
  }
  return IoStatus::Ok();
}

IoStatus ResultsFile::WriteVariantBlock(BlockTitle title, const LadderVariant& ladder) {
  return WriteLines(ReportOperation::WriteVariantBlock, VariantBlockLines(title, ladder));
}

IoStatus ResultsFile::Finish(const DesignState& state) {
  if (const IoStatus loss = WriteLines(ReportOperation::Finish, LossBlockLines(state)); !loss.ok())
    return loss;
  return CloseFile(ReportOperation::Finish);
}

IoStatus ResultsFile::WriteLines(ReportOperation operation, const ReportLines& lines) {
  // Tested even for an empty list, which is also what keeps Finish from reaching CloseFile without
  // a file.
  if (!IsOpen())
    return Fail(kFileNotOpen, operation, FileStep::Write);
  std::string withEnd;
  for (const std::string_view line : lines) {
    withEnd.assign(line);
    withEnd.append(kLineEnd);
    const OsStatus written = file_->Write(withEnd);
    if (!written.ok())
      return Fail(IoErrorCodeOf(written.errorNumber()), operation, FileStep::Write);
  }
  return IoStatus::Ok();
}

// Flush, then close; the file is let go in either case.
IoStatus ResultsFile::CloseFile(ReportOperation operation) {
  // Needs an open file. When the flush fails, Close is not called, so the new content never
  // replaces the old.
  const OsStatus flushed = file_->Flush();
  if (!flushed.ok())
    return Fail(IoErrorCodeOf(flushed.errorNumber()), operation, FileStep::Flush);
  const OsStatus closed = file_->Close();
  file_.reset();
  if (!closed.ok())
    return Fail(IoErrorCodeOf(closed.errorNumber()), operation, FileStep::Close);
  return IoStatus::Ok();
}

IoStatus ResultsFile::Fail(int code, ReportOperation operation, FileStep step) {
  file_.reset();
  return IoStatus::Failure(code, operation, step);
}

}  // namespace filtr
