// The readable summary of a batch design, UTF-8 text for standard output: the
// content of the report (header, the blocks of every variant, the loss
// estimate) followed by the analysed response of each variant: the loss at
// the reference frequency beside the estimate, the −3 dB frequencies, the
// passband ripple, the stopband attenuation and the self-check line.
#pragma once

#include <string>

#include "analysis/design_analysis.hpp"

namespace filtr {

std::string DesignSummary(const DesignState& state, const DesignAnalysis& analysis);

}  // namespace filtr
