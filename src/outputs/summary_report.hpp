// The report's content as a summary in a language other than the report's
// shows it: the lines of "filtr.txt" (header, the block of every variant,
// the loss estimate), line for line, built from the same values in the same
// number formats (frequencies 10:6, ripple 5:2, load resistance 6:1, source
// resistance 7:1, capacitances 7:1, inductances 8:1, loss 5:2), in the
// wording given and the summary's units.
#pragma once

#include <string>
#include <vector>

#include "model/design_state.hpp"
#include "outputs/summary_texts.hpp"

namespace filtr {

// `state` after its synthesis; the lines without their line ends, in the
// encoding of `t`.
std::vector<std::string> RenderedReportLines(const DesignState& state,
                                             const texts::ReportWording& wording,
                                             const texts::SummaryTexts& t);

}  // namespace filtr
