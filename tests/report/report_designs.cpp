/*
 * Turns a table entry into a computed DesignState, loads the expected bytes for it and takes a
 * ResultsFile through open, body and finish, so that the tests share one way to make a report and
 * its reference.
 */
#include "report_designs.hpp"

#include "synthesis/synthesis.hpp"
#include "temp_working_directory.hpp"

namespace filtr {

DesignState SynthesizedDesign(const ReportDesign& design) {
  DesignState state;
  state.filterKind = design.kind;
  state.responseKind = design.response;
  state.termination = design.termination;
  state.parameters = design.parameters;
  Synthesize(state);
  return state;
}

std::string GoldenReport(const ReportDesign& design) {
  return ReadBytes(std::filesystem::path(FILTR_REPORT_GOLDEN_DIR) / design.goldenFile);
}

IoStatus WriteReport(ResultsFile& file, const DesignState& state) {
  if (IoStatus s = file.Open(); !s.ok())
    return s;
  if (IoStatus s = file.WriteBody(state); !s.ok())
    return s;
  return file.Finish(state);
}

}  // namespace filtr
