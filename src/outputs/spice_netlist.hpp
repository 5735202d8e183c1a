// The SPICE netlist of a design: one `.subckt` per variant with the elements
// named as in the report (C1, L1, Cs1, ...) in farads and henries, and a
// test bench that drives each variant from a 1 V AC source through the
// design's source resistance into its load, sweeps it over the plan's points
// and writes 20·log10|S21| of every variant to a results file beside the
// netlist (in the directory ngspice names `inputdir`, which ngspice expands
// as it does any variable: a directory whose name holds a backquote has it
// run as a command, as any use of $inputdir in ngspice would).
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

#include <span>
#include <string>
#include <string_view>

#include "analysis/design_analysis.hpp"
#include "analysis/frequency_sweep.hpp"
#include "design/built_ladder.hpp"
#include "design/design_run.hpp"
#include "design/three_port_run.hpp"

namespace filtr {

// The name as a netlist line can hold it: every character that ngspice's
// control language would expand, split or end the line at ($ ` ! { ; quotes,
// control characters, a blank after a blank) becomes "_". Letters, digits,
// non-ASCII characters (UTF-8 as it is), single blanks and + , - . = @ _ stay.
std::string SpiceSafeName(std::string_view name);

// The file the test bench writes its results to, beside the netlist
// whatever the directory ngspice runs in: "NAME_s21.txt" for a netlist
// "NAME.cir", made safe by SpiceSafeName. Its columns are the frequency in Hz
// and then, per variant, the dB of S21, to 17 significant digits.
std::string SpiceResultsName(std::string_view netlistFileName);

// The results file is written as SpiceSafeName makes `resultsName`. The
// simulated frequencies are the plan's points, as many and the same to
// rounding: SPICE's own `.ac lin` or `.ac dec` where its stepping goes
// through them (a linear plan of 3 points or more that a 1e-3 step's slack
// ends exactly, a whole number of points per decade up to 2000), else one
// single-point analysis at each of the plan's frequencies.
// The chosen ladder of every variant of the run (design/built_ladder.hpp),
// each named in a comment.
std::string SpiceNetlist(const DesignRun& run, LadderChoice choice, std::string_view resultsName);
// The given ladders, one per variant, with the analysis' part models.
std::string SpiceNetlist(const DesignState& state, const DesignAnalysis& analysis,
                         std::span<const ExportedLadder> ladders, const SweepPlan& sweep,
                         std::string_view resultsName);
// The designed ladders of the analysis.
std::string SpiceNetlist(const DesignState& state, const DesignAnalysis& analysis,
                         const SweepPlan& sweep, std::string_view resultsName);

// A three-port design (design/three_port_run.hpp): a `.subckt` per arm
// (filtr_lowpass_arm, filtr_highpass_arm, from the common port), the network
// as `.subckt filtr_diplexer common low high` (an absorptive filter's
// `common` and its through port, `low` or `high`, the other arm ended in
// `Rtermination` inside; node 0 ground), then a test bench that drives each
// port in turn through R with the others terminated in R and writes the dB
// of S11, S21, S31, S22, S32 and S33 (of an absorptive filter S11, S21, S22)
// to the results file.
std::string ThreePortNetlist(const ThreePortRun& run, std::string_view resultsName);

}  // namespace filtr
