#include "report/report_text.hpp"

#include <memory>
#include <stdexcept>

#include "report/ladder_report.hpp"
#include "report/results_file.hpp"
#include "synthesis/general_synthesis.hpp"

namespace filtr {

namespace {

// A file that keeps its bytes in a string of the caller's.
class StringFile final : public WritableFile {
 public:
  explicit StringFile(std::string& bytes) : bytes_(bytes) {}

  OsStatus Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return OsStatus::Ok();
  }
  OsStatus Flush() override { return OsStatus::Ok(); }
  OsStatus Close() override { return OsStatus::Ok(); }

 private:
  std::string& bytes_;
};

// Every file it creates is the one string: the results file creates one.
class StringFileSystem final : public FileSystem {
 public:
  explicit StringFileSystem(std::string& bytes) : bytes_(bytes) {}

  OsStatus Create(std::string_view, std::unique_ptr<WritableFile>& file) override {
    bytes_.clear();
    file = std::make_unique<StringFile>(bytes_);
    return OsStatus::Ok();
  }

 private:
  std::string& bytes_;
};

// A write to memory does not fail; a status that is not ok is a fault of
// the report's own.
void Require(const IoStatus& status) {
  if (!status.ok())
    throw std::runtime_error(RuntimeErrorLine(status));
}

}  // namespace

std::string ReportText(const DesignState& state) {
  if (UsesGeneralSynthesis(state))
    return LadderReportText(state);
  std::string bytes;
  StringFileSystem files(bytes);
  ResultsFile report(files);
  Require(report.Open());
  Require(report.WriteBody(state));
  Require(report.Finish(state));
  return bytes;
}

}  // namespace filtr
