// Every result of a batch design as one JSON document: the design's choices
// and values, the prototype g[0..n+1], the centre frequency, the relative
// bandwidth and the loss estimate, and for each variant its terminations,
// its element lists by the report's names (C1, L1, Cs1, ... in pF and nH),
// whether it can be built ("buildable", "notBuildableReason" and the
// "negativeElements"), for a one-sided design the source it is made for
// ("intendedSource"), its response figures with the loss the finite Qs cause
// ("estimateDb" and "dissipation": the estimate, the exact figure it
// estimates, where and with which Qs), its self-check from that source and,
// where that is an ideal one, from the entered source ("enteredSourceCheck").
//
// JSON has no infinity: an infinite value (the end couplings of a narrow-band
// coupled-resonator bandpass, an ideal Q) is the string "inf", so that it is
// never mistaken for a missing one; a figure that does not exist (the lower
// half-power frequency of a lowpass, the ripple of a Butterworth passband,
// whose spread is "passbandDropDb" instead) is null. A zero is never -0.0.
//
// With standard values, each variant has "standardValues": the series, each
// element's ideal and standard value (the series' decimal exactly) and error,
// whether the ladder is buildable and its response figures; with a tolerance
// analysis, "tolerance": the percentiles 5, 50 and 95 of each figure and the
// yield.
//
// With a stopband mask (--stopband), "stopbandMask" holds it, the design's n
// and whether it was chosen for the mask ("sectionsChosen": "auto") or
// entered, and whether it meets it; "orderTable" the least n of every
// response, null where no n up to 20 is enough. Both are null without a mask.
#pragma once

#include <optional>
#include <string>

#include "analysis/build_analysis.hpp"
#include "analysis/design_analysis.hpp"
#include "design/fit_run.hpp"
#include "design/three_port_run.hpp"
#include "synthesis/order_selection.hpp"

namespace filtr {

// Indented, with a final line end.
std::string DesignJson(const DesignState& state, const DesignAnalysis& analysis,
                       const BuildAnalysis& build,
                       const std::optional<StopbandRequest>& stopband = std::nullopt);

// The fit of a measurement (design/fit_run.hpp) as {"fit": {...}}: the
// measurement, each element's nominal and fitted value, deviation, standard
// error, tolerance and whether it is off or undetermined, the fitted Qs, the
// residual and whether the fit explains the measurement.
std::string FitJson(const FitRun& fit);

// A three-port design (design/three_port_run.hpp) as {"threePort": {...}}:
// the design, its figures with the part models, each arm's branches from its
// far port as a variant's are, and an absorptive filter's termination.
std::string ThreePortJson(const ThreePortRun& run);

}  // namespace filtr
