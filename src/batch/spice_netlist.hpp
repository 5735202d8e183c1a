// The SPICE netlist of a design: one `.subckt` per variant with the elements
// named as in the report (C1, L1, Cs1, ...) in farads and henries, and a
// test bench that drives each variant from a 1 V AC source through the
// design's source resistance into its load, sweeps it with an `.ac` line and
// writes 20·log10|S21| of every variant to a results file.
//
// Element losses are those of the analysis, as behavioural sources in terms
// of the AC frequency `hertz`: the series resistance of an inductor Lk is the
// voltage source BLk = i(Lk)·2π·f·Lk/QL in series with it, the conductance of
// a capacitor Ck the current source BCk = v·2π·f·|Ck|/QC across it. (A
// behavioural resistor 2π·f·L/Q would be 0 ohm at the DC operating point and
// leave the nodes between coupling capacitors floating.) An infinite end
// coupling is a direct connection: its nodes are one, and a comment names
// it. The netlist runs as it is with
// `ngspice -b`.
#pragma once

#include <string>
#include <string_view>

#include "analysis/design_analysis.hpp"
#include "analysis/frequency_sweep.hpp"

namespace filtr {

// The file the test bench writes its results to, in the directory ngspice
// runs in: "NAME_s21.txt" for a netlist "NAME.cir". Its columns are the
// frequency in Hz and then, per variant, the dB of S21.
std::string SpiceResultsName(std::string_view netlistFileName);

// A logarithmic plan becomes `.ac dec` with the nearest whole number of
// points per decade, which SPICE requires; the frequencies are then not
// exactly the plan's.
std::string SpiceNetlist(const DesignState& state, const DesignAnalysis& analysis,
                         const SweepPlan& sweep, std::string_view resultsName);

}  // namespace filtr
