#include "report/report_lines.hpp"

namespace filtr {

void ReportLines::Reserve(std::size_t lines, std::size_t bytesPerLine) {
  text_.reserve(lines * bytesPerLine);
  ends_.reserve(lines);
}

void ReportLines::Add(std::string_view line) {
  text_.append(line);
  EndLine();
}

std::string_view ReportLines::operator[](std::size_t index) const {
  const std::size_t start = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(start, ends_[index] - start);
}

}  // namespace filtr
