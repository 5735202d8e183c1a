// The sweep of a design as files: a CSV table of every variant, and the
// Touchstone 1.1 two-port of one variant.
//
// CSV: a header line, then one line per variant and frequency with the
// variant, the frequency in MHz, the insertion loss (−20·log10|S21|), the
// return loss at the source end (−20·log10|S11|), in dB, the phase of S21 in
// degrees, its group delay in ns, the return loss at the load end
// (−20·log10|S22|), the phase of S21 unwrapped along the sweep, and which
// ladder it is (designed, snapped, solved or optimised, with "+wound" when
// its inductors are those of --inductors' whole turns); all between the
// variant's own terminations, port 1 the source end.
//
// Touchstone, port 1 the source end, 17 significant digits (a lossless
// ladder's file is passive to the last digit): version 1.1 by default, both
// ports referred to the load resistance ("# MHZ S MA R <load>"; with unequal
// terminations the S-parameters renormalised to it, which every reader
// takes); version 2.0 on request, with [Reference] giving each port its own
// termination, so the file is the designed two-port as it is, its data in
// the order S11 S21 S12 S22 ("[Two-Port Data Order] 21_12"). The header
// comments say which ladder and which references.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/design_analysis.hpp"
#include "analysis/frequency_sweep.hpp"
#include "design/built_ladder.hpp"
#include "design/design_request.hpp"
#include "design/design_run.hpp"
#include "design/three_port_run.hpp"

namespace filtr {

// One variant's sweep, computed once for every file that needs it.
struct VariantSweep {
  ExportedLadder ladder;  // which ladder of the variant
  ResponseTable table;
};

// The run's sweep of the chosen ladder of one variant, or of every variant,
// with the analysis' part models.
VariantSweep SweepOf(const DesignRun& run, Variant variant, LadderChoice choice);
std::vector<VariantSweep> SweepsOf(const DesignRun& run, LadderChoice choice);

// Why the sweeps cannot be written, or nothing: a point whose response is
// beyond what the analysis holds (UnheldResponseProblem), which no file
// carries as nan or inf.
std::optional<std::string> UnheldSweep(std::span<const VariantSweep> sweeps);

std::string SweepCsv(std::span<const VariantSweep> sweeps);

std::string TouchstoneText(const DesignState& state, const DesignAnalysis& analysis,
                           const VariantSweep& sweep,
                           TouchstoneVersion version = TouchstoneVersion::V1);

// A three-port design's sweep (design/three_port_run.hpp), port 1 the common
// port, 2 the lowpass arm's far port, 3 the highpass arm's, every port
// referred to the design's resistance. The CSV: per frequency the dB
// (20·log10|S|) and phase in degrees of S11, S21, S31, S22, S33 and S32. The
// Touchstone file: a three-port (.s3p), each row of the matrix on its own
// line; of an absorptive filter the two-port of its common and through ports
// (.s2p), the termination inside. Version 2.0 with [Reference] for every port.
std::string ThreePortCsv(const ThreePortRun& run);
std::string ThreePortTouchstone(const ThreePortRun& run,
                                TouchstoneVersion version = TouchstoneVersion::V1);

}  // namespace filtr
