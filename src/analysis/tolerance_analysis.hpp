// The spread of a ladder's response when it is built from parts with a
// tolerance: a Monte Carlo run that draws every element uniformly within
// ±tolerance of its value, analyses each drawn ladder on a sweep and reports
// the percentiles 5, 50 and 95 of its figures and, against a mask, the share
// of ladders that meet it.
//
// Reproducible: the draws come from std::mt19937_64 seeded with `seed`, whose
// sequence the C++ standard fixes, mapped to [0, 1) by taking its top 53 bits
// (not by a library distribution, whose algorithm each library chooses). Each
// trial draws, branch by branch from the load end, the inductor's factor and
// then the capacitor's; a direct connection draws nothing. The same seed,
// tolerance and ladder give the same result on every platform, and on any
// number of threads: each thread takes the next block of trials and draws
// them under a lock, so that the draws are made in that order whichever
// thread makes them, analyses them, and puts each trial's figures in its own
// row; the percentiles are taken over the rows in the order of the trials.
//
// Each element may have its own tolerance (elementPercent, in the order the
// elements draw); without one every element has `percent`. Each element
// draws its number whatever its tolerance, so that a tolerance of 0 leaves
// the draws of the others as they were.
//
// Each trial measures on the sweep (a few hundred points rather than the
// thousands MeasureFigures spends on one exact ladder): the greatest loss and
// the ripple over the sweep's points in the designed passband and at its
// edges, the −3 dB frequencies interpolated between sweep points, and the
// stopband attenuation at exactly the points MeasureFigures uses and at the
// mask's frequency.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "analysis/quality_factors.hpp"
#include "analysis/response_figures.hpp"
#include "base/progress.hpp"
#include "synthesis/design_ladder.hpp"

namespace filtr {

// Passes when the loss nowhere in the passband it judges exceeds
// maxPassbandLossDb and the attenuation at stopbandHertz is at least
// minStopbandDb. The passband it judges is the designed one, or, with
// passbandEdgeHertz, the one that edge bounds: up to it for a lowpass, from
// it up for a highpass, and for a bandpass between it and its geometric image
// about the band centre (so a mask can judge the flat part of a Butterworth
// response rather than its 3 dB edges).
struct ResponseMask {
  Real maxPassbandLossDb = 0;
  Real minStopbandDb = 0;
  Real stopbandHertz = 0;
  std::optional<Real> passbandEdgeHertz = std::nullopt;
};

// A passband; a lowpass's reaches down to 0 Hz, a highpass's up without end,
// a bandstop's is all but the band between its edges.
enum class BandSide : std::uint8_t { Inside, Outside };

struct Passband {
  Real lowHz = 0;
  Real highHz = std::numeric_limits<Real>::infinity();
  BandSide side = BandSide::Inside;

  bool Contains(Real hertz) const {
    const bool between = hertz >= lowHz && hertz <= highHz;
    return side == BandSide::Inside ? between : !(hertz > lowHz && hertz < highHz);
  }
};

// The passband the mask judges for the design of `state`.
Passband MaskPassbandOf(const DesignState& state, const ResponseMask& mask);

inline constexpr int kDefaultTrials = 1000;
inline constexpr std::uint64_t kDefaultSeed = 1;
inline constexpr int kToleranceSweepPoints = 201;

struct ToleranceSpec {
  Real percent = 0;  // each element within ±percent of its value
  int trials = kDefaultTrials;
  std::uint64_t seed = kDefaultSeed;
  std::optional<ResponseMask> mask = std::nullopt;
  int sweepPoints = kToleranceSweepPoints;
  int threads = 0;  // 0: every core the process may run on (base/usable_cores.hpp)
  // Element by element (see ToleranceElementCount), in percent; the elements
  // past its end, or all of them when it is empty, have `percent`.
  std::vector<Real> elementPercent{};
  // The inductors' own tolerance, where it differs from `percent`: given,
  // or a wound inductor's core's AL spread (BuildAnalysis spells it out in
  // elementPercent).
  std::optional<Real> inductorPercent = std::nullopt;
};

// The factors 1 ± tolerance of the elements of each trial, in order, from
// the generator seeded with the plan's seed (the scheme above): each
// element's own tolerance or the plan's.
class ToleranceDeviations {
 public:
  explicit ToleranceDeviations(const ToleranceSpec& trialPlan);
  void Draw(std::span<Real> factors);

 private:
  Real uniform_;
  std::span<const Real> percents_;
  std::mt19937_64 engine_;
};

// The elements a trial draws a deviation for: those of every branch but the
// direct connections, branch by branch from the load end.
int ToleranceElementCount(const LadderNetwork& network);

// The nominal ladder's values times the factors, one for each of those
// elements in that order, into `drawn`, a copy of it (a direct connection
// stays one); the number of factors it took.
std::size_t Deviate(const LadderNetwork& nominal, std::span<const Real> factors,
                    LadderNetwork& drawn);

// The threads RunTrials analyses a plan's trials on: the plan's `threads`,
// or every core the process may run on, and no more than its trials.
int TrialThreadCount(const ToleranceSpec& trialPlan);

// One trial's analysis: the thread it runs on (0 the calling one, below
// TrialThreadCount), the trial's index and its factors.
using TrialAnalysis =
    std::function<void(int thread, std::size_t trial, std::span<const Real> factors)>;

// Analyses the plan's trials, `elements` factors each, on TrialThreadCount
// threads, and returns when all are done: each thread takes the next block
// of trials, draws their factors (ToleranceDeviations) under a lock, so that
// the trials draw in their order whichever thread takes them, and analyses
// them. With `progress`, the calling thread advances it as trials are done.
void RunTrials(const ToleranceSpec& trialPlan, std::size_t elements, const TrialAnalysis& analyse,
               ProgressStep* progress);

// The figures of one ladder as a trial measures them.
struct SweptFigures {
  Real passbandLossDb = 0;  // the greatest loss in the passband
  Real rippleDb = 0;
  std::optional<Real> lowerHalfPowerHertz;
  std::optional<Real> upperHalfPowerHertz;
  std::array<FrequencyLoss, 4> stopband{};
  int stopbandCount = 0;
  std::optional<Real> maskStopbandDb;  // the loss at the mask's frequency
  Real maskPassbandLossDb = 0;         // the greatest loss in the mask's passband
};

struct Percentiles {
  Real p5 = 0;
  Real p50 = 0;
  Real p95 = 0;
};

struct ToleranceResult {
  int trials = 0;
  SweptFigures nominal;  // the ladder as given, without deviation
  Percentiles passbandLossDb;
  Percentiles rippleDb;
  std::optional<Percentiles> lowerHalfPowerHertz;  // over the trials that have one
  std::optional<Percentiles> upperHalfPowerHertz;
  std::array<Percentiles, 4> stopbandDb{};
  int stopbandCount = 0;
  std::optional<Percentiles> maskStopbandDb;
  std::optional<Real> yieldPercent;  // with a mask
};

// `state` after its synthesis; `network` one of its ladders (ideal or
// standard values), analysed with the quality factors. Trials of 1 or more.
ToleranceResult AnalyseTolerance(const DesignState& state, const LadderNetwork& network,
                                 const ElementModels& models, const ToleranceSpec& trialPlan);

// The percentiles of the values, linearly interpolated between the sorted
// values (the 5th of 1, 2, ..., 21 is 2); values not empty. Reorders them.
Percentiles PercentilesOf(std::span<Real> values);

}  // namespace filtr
