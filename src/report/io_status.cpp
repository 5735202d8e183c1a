#include "report/io_status.hpp"

#include <string_view>

#include "base/number_format.hpp"
#include "report/report_texts.hpp"

namespace filtr {

namespace {

struct OperationName {
  ReportOperation operation;
  std::string_view name;
};

constexpr OperationName kOperationNames[] = {
    {.operation = ReportOperation::Open, .name = "ResultsFile::Open"},
    {.operation = ReportOperation::WriteBody, .name = "ResultsFile::WriteBody"},
    {.operation = ReportOperation::WriteVariantBlock, .name = "ResultsFile::WriteVariantBlock"},
    {.operation = ReportOperation::Finish, .name = "ResultsFile::Finish"},
};

struct StepName {
  FileStep step;
  std::string_view name;
};

constexpr StepName kStepNames[] = {
    {.step = FileStep::Create, .name = "create"},
    {.step = FileStep::Write, .name = "write"},
    {.step = FileStep::Flush, .name = "flush"},
    {.step = FileStep::Close, .name = "close"},
};

std::string_view NameOf(ReportOperation operation) {
  for (const OperationName& row : kOperationNames) {
    if (row.operation == operation)
      return row.name;
  }
  return {};
}

std::string_view NameOf(FileStep step) {
  for (const StepName& row : kStepNames) {
    if (row.step == step)
      return row.name;
  }
  return {};
}

// The code in three decimal digits, with leading zeros.
std::string ThreeDigits(int code) {
  return ZeroPaddedText(code, 3);
}

}  // namespace

std::string IoStatus::Location() const {
  std::string location(NameOf(operation_));
  location += " (";
  location += NameOf(step_);
  location += ' ';
  location += texts::kReportFileName.view();
  location += ')';
  return location;
}

std::string RuntimeErrorLine(const IoStatus& status) {
  std::string line(texts::kRuntimeError.view());
  line += ThreeDigits(status.code());
  line += texts::kRuntimeErrorAt.view();
  line += status.Location();
  line += '.';
  return line;
}

}  // namespace filtr
