// Every result of a batch design as one JSON document: the design's choices
// and values, the prototype g[0..n+1], the centre frequency, the relative
// bandwidth and the loss estimate, and for each variant its terminations,
// its element lists by the report's names (C1, L1, Cs1, ... in pF and nH),
// its response figures and its self-check.
//
// JSON has no infinity: an infinite value (the end couplings of a narrow-band
// coupled-resonator design, an ideal Q) is the string "inf", so that it is
// never mistaken for a missing one; a figure that does not exist (the lower
// half-power frequency of a lowpass) is null.
//
// With standard values, each variant has "standardValues": the series, each
// element's ideal and standard value and error, whether the ladder is
// buildable and its response figures; with a tolerance analysis,
// "tolerance": the percentiles 5, 50 and 95 of each figure and the yield.
#pragma once

#include <string>

#include "analysis/build_analysis.hpp"
#include "analysis/design_analysis.hpp"

namespace filtr {

// Indented, with a final line end.
std::string DesignJson(const DesignState& state, const DesignAnalysis& analysis,
                       const BuildAnalysis& build);

}  // namespace filtr
