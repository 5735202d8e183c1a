// filtr_report_check FILE: checks a report file against the report grammar
// (report_grammar.hpp), for the tests that run the real program. Exit code 0
// and a one-line summary when it is well formed; 1 and the first line that
// is not; 2 when the file cannot be read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "report_grammar.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: filtr_report_check FILE\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 2;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const filtr::testing::ReportVerdict verdict = filtr::testing::CheckReport(bytes);
  if (!verdict.WellFormed()) {
    std::printf("%s:%d: %s\n", argv[1], verdict.line, verdict.problem.c_str());
    return 1;
  }
  std::printf("%s: well formed, kind %d, %d sections\n", argv[1],
              static_cast<int>(verdict.contents->kind), verdict.contents->sections);
  return 0;
}
