// The ladders of a `filtr design --json` document for the independent
// evaluators of the tests, and the mask yield of each variant counted
// independently of the program's tolerance analysis (tolerance_trials.hpp).
//
// Each variant's ladder is wired as its kind is built from the element values
// the document lists for it, between
// the variant's terminations and with the analysis' Qs. For the yield, its
// passband is probed where the README says a trial's passband loss is taken:
// the points of the 201-point sweep of the design's default span (a tenth of
// the cutoff to four cutoffs, or four lowpass-equivalent bandwidths either
// side of the band) that lie in the passband, and the band edges.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "tolerance_trials.hpp"

namespace filtr::testing {

// The ideal values, or the values the tolerance analysis draws around: the
// standard ones when the document lists them.
enum class Values { Ideal, Built };

// The ladder of the document's variant at `index` (0 for variant 1).
TrialLadder LadderOf(const nlohmann::json& doc, int index, Values values);

// The design's default span in MHz, from start to stop.
struct Span {
  double startMHz = 0;
  double stopMHz = 0;
};
Span DefaultSpanOf(const nlohmann::json& design);

struct YieldMask {
  double maxPassbandLossDb = 0;
  double minStopbandDb = 0;
  double stopbandMHz = 0;
};

struct VariantYield {
  int met = 0;
  double percent = 0;
};

// One entry per variant of the document, in its order.
std::vector<VariantYield> IndependentYields(const nlohmann::json& doc, const Trials& trials,
                                            const YieldMask& mask);

}  // namespace filtr::testing
