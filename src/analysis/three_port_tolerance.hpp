// The spread of a three-port design's figures when its arms are built from
// parts with a tolerance: a Monte Carlo run in the draws of
// analysis/tolerance_analysis.hpp (every element of the lowpass arm, branch
// by branch from its far port, then those of the highpass arm; each within
// ±tolerance), each trial's three-port analysed with the part models on
// kThreePortTrialPoints points logarithmic over the figures' band, on the
// threads of RunTrials.
//
// Each trial's figures: the common port's worst return loss over the band,
// the crossover (where |S21| = |S31|, by bisection), the lowpass arm's loss at
// the mask's frequency and the highpass arm's at its image about the designed
// crossover (crossover² over it). Against a mask, the yield is the share of
// trials whose return loss and both losses are at least the mask's.
#pragma once

#include <optional>
#include <vector>

#include "analysis/three_port.hpp"
#include "analysis/tolerance_analysis.hpp"

namespace filtr {

inline constexpr int kThreePortTrialPoints = 201;

// The least common-port return loss, and the least loss of each arm in the
// other's band: the lowpass arm's at lowpassStopHertz, the highpass arm's at
// its image.
struct ThreePortMask {
  Real minReturnLossDb = 0;
  Real minArmLossDb = 0;
  Real lowpassStopHertz = 0;
};

struct ThreePortTrial {
  Real worstReturnLossDb = 0;
  Real crossoverHertz = 0;
  Real lowpassStopDb = 0;
  Real highpassStopDb = 0;
};

struct ThreePortTolerance {
  int trials = 0;
  Percentiles worstReturnLossDb, crossoverHertz;
  std::optional<Percentiles> lowpassStopDb, highpassStopDb;  // with a mask
  std::optional<Real> yieldPercent;                          // with a mask
};

// `design` the arms as built, `crossoverHertz` the designed crossover; a plan
// of 1 trial or more.
ThreePortTolerance AnalyseThreePortTolerance(const DiplexerDesign& design,
                                             const ElementModels& lowModels,
                                             const ElementModels& highModels, Real ohms,
                                             Real crossoverHertz, const ToleranceSpec& plan,
                                             const std::optional<ThreePortMask>& mask);

}  // namespace filtr
