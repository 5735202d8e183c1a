// The readable summary of a batch design, UTF-8 text for standard output: the
// content of the report (header, the blocks of every variant, the loss
// estimate) followed by the analysed response of each variant: the loss at
// the reference frequency beside the estimate, the −3 dB frequencies, the
// passband ripple, the stopband attenuation and the self-check line; then, as
// the build analysis has them, each variant's standard values (ideal value,
// standard value, error) with the figures of the standard ladder beside the
// ideal ones, and the spread of the figures under the tolerance analysis.
#pragma once

#include <string>

#include "analysis/build_analysis.hpp"
#include "analysis/design_analysis.hpp"

namespace filtr {

std::string DesignSummary(const DesignState& state, const DesignAnalysis& analysis,
                          const BuildAnalysis& build);

}  // namespace filtr
