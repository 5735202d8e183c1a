// The summary of a three-port design (design/three_port_run.hpp), in English
// or Russian: each arm's elements from the common port, the figures of the
// three-port with the part models, and an absorptive filter's termination.
#pragma once

#include <string>

#include "design/summary_language.hpp"
#include "design/three_port_run.hpp"

namespace filtr {

std::string ThreePortSummary(const ThreePortRun& run, SummaryLanguage language);

}  // namespace filtr
