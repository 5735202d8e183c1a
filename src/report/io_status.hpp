// The outcome of one operation of the results file: ok, or the input/output
// error code with the place where it happened.
//
// The report layer never prints and never ends the program. The caller of a
// failed operation makes the run-time error stop: it shows RuntimeErrorLine
// on the console and exits with code().
//
//   Runtime error 101 at ResultsFile::Finish (flush filtr.txt).
//
// The location names the operation of ResultsFile that failed, the file
// primitive in it and the file.
#pragma once

#include <string>

namespace filtr {

enum class ReportOperation { Open, WriteBody, WriteVariantBlock, Finish };

enum class FileStep { Create, Write, Flush, Close };

class IoStatus {
 public:
  static constexpr IoStatus Ok() { return IoStatus(0, ReportOperation::Open, FileStep::Create); }
  // `code` is one of the codes of io_error_code.hpp, 1 to 255.
  static constexpr IoStatus Failure(int code, ReportOperation operation, FileStep step) {
    return IoStatus(code, operation, step);
  }

  constexpr bool ok() const { return code_ == 0; }
  // 0 when ok; else the error code, which is also the exit code.
  constexpr int code() const { return code_; }
  constexpr ReportOperation operation() const { return operation_; }
  constexpr FileStep step() const { return step_; }

  // "ResultsFile::Finish (flush filtr.txt)"; meaningful only when not ok.
  std::string Location() const;

 private:
  constexpr IoStatus(int code, ReportOperation operation, FileStep step)
      : code_(code), operation_(operation), step_(step) {}

  int code_;
  ReportOperation operation_;
  FileStep step_;
};

// "Runtime error " + the code in three digits + " at " + Location() + ".",
// without a line end. Only for a failed status.
std::string RuntimeErrorLine(const IoStatus& status);

}  // namespace filtr
