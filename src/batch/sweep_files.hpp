// The sweep of a design as files: a CSV table of every variant, and the
// Touchstone 1.1 two-port of one variant.
//
// CSV: a header line, then one line per variant and frequency with the
// variant, the frequency in MHz, the insertion loss (−20·log10|S21|) and the
// return loss (−20·log10|S11|) in dB, the phase of S21 in degrees and its
// group delay in ns, all between the variant's own terminations.
//
// Touchstone: "# MHZ S MA R <load>", the S-parameters of the ladder with both
// ports referred to the load resistance (Touchstone 1.1 has one reference),
// port 1 the source end; the header comments say so, and give the source
// resistance when it differs.
#pragma once

#include <span>
#include <string>

#include "analysis/design_analysis.hpp"
#include "analysis/frequency_sweep.hpp"

namespace filtr {

// One variant's sweep, computed once for every file that needs it.
struct VariantSweep {
  Variant variant = Variant::One;
  const LadderNetwork* network = nullptr;
  ResponseTable table;
};

std::string SweepCsv(std::span<const VariantSweep> sweeps);

std::string TouchstoneText(const DesignState& state, const DesignAnalysis& analysis,
                           const VariantSweep& sweep);

}  // namespace filtr
