// The report of a synthesised design as the bytes `filtr design --report`
// writes: the interactive program's "filtr.txt" (ResultsFile) for its own
// designs, the report of the general ladder (LadderReportText) for the
// others; code page 866 with CR LF line ends either way.
#pragma once

#include <string>

#include "model/design_state.hpp"

namespace filtr {

std::string ReportText(const DesignState& state);

}  // namespace filtr
