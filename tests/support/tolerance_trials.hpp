// An independent count of the tolerance trials that meet a response mask, for
// the tests of the tolerance analysis and of `filtr design --tolerance`.
//
// The trials are drawn as the README documents them: std::mt19937_64 seeded
// with the seed, each number's top 53 bits scaled to [0, 1), every element a
// factor uniformly within ±percent of its value, branch by branch from the
// load end, a resonator's inductor before its capacitor (each element's own
// percent where one is given). Each drawn ladder is
// evaluated by an ABCD product of its own with the losses of the analysis:
// ωL/QL in series with every inductor and ω|C|/QC across every capacitor.
//
// The chains are those of ladder_evaluator.hpp, from the source end to the
// load end; a direct connection is left out of the chain and draws nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "ladder_evaluator.hpp"

namespace filtr::testing {

struct ElementQs {
  double inductorQ = std::numeric_limits<double>::infinity();
  double capacitorQ = std::numeric_limits<double>::infinity();
};

struct TrialLadder {
  Chain chain{};  // from the source end
  double sourceOhms = 0;
  double loadOhms = 0;
  ElementQs qs{};
};

// The transducer loss in dB of the ladder at `hertz`, with its elements' Qs.
double LossyTransducerLossDb(const TrialLadder& ladder, double hertz);

// What a trial must meet: at most maxPassbandLossDb at every passband
// frequency and at least minStopbandDb at stopbandHertz.
struct MaskProbes {
  std::vector<double> passbandHertz{};
  double maxPassbandLossDb = 0;
  double stopbandHertz = 0;
  double minStopbandDb = 0;
};

// The frequencies of a linear sweep of `points` from startMHz to stopMHz that
// lie in the passband from lowHz to highHz (edges included), and those edges
// that are above 0 Hz and finite.
std::vector<double> PassbandProbes(double startMHz, double stopMHz, int points, double lowHz,
                                   double highHz);

struct Trials {
  double percent = 0;
  int count = 0;
  std::uint64_t seed = 0;
  // The percent of each element in the order they draw; those past its end
  // have `percent`.
  std::vector<double> elementPercent{};
};

// How many of the drawn ladders meet the mask.
int TrialsMeetingMask(const TrialLadder& nominal, const Trials& trials, const MaskProbes& mask);

// The share of them in percent, as a yield is given.
inline double YieldPercent(int met, int trials) {
  return 100.0 * met / trials;
}

}  // namespace filtr::testing
