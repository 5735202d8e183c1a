#include "analysis/three_port_tolerance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace filtr {

namespace {

constexpr int kCrossoverBisections = 50;

// What one thread analyses its trials with: the arms as each trial draws
// them and their response, revalued for each trial.
struct ArmsWorker {
  ArmsWorker(const DiplexerDesign& design, const ElementModels& lowModels,
             const ElementModels& highModels, Real ohms)
      : low(design.low), high(design.high), response(low, lowModels, high, highModels, ohms) {}

  LadderNetwork low, high;
  ThreePortResponse response;
};

ThreePortTrial Measure(const ThreePortResponse& r, std::span<const Real> hertz, Real crossover,
                       const std::optional<ThreePortMask>& mask) {
  ThreePortTrial t;
  t.worstReturnLossDb = std::numeric_limits<Real>::infinity();
  for (const ThreePortS& s : r.At(hertz))
    t.worstReturnLossDb = std::min(t.worstReturnLossDb, -Decibels(s.s11));
  t.crossoverHertz = CrossoverOf(r, crossover, kCrossoverBisections);
  if (mask) {
    t.lowpassStopDb = -Decibels(r.At(mask->lowpassStopHertz).s21);
    t.highpassStopDb = -Decibels(r.At(crossover * crossover / mask->lowpassStopHertz).s31);
  }
  return t;
}

}  // namespace

ThreePortTolerance AnalyseThreePortTolerance(const DiplexerDesign& design,
                                             const ElementModels& lowModels,
                                             const ElementModels& highModels, Real ohms,
                                             Real crossoverHertz, const ToleranceSpec& plan,
                                             const std::optional<ThreePortMask>& mask) {
  const std::vector<Real> hertz = FigureBandHertz(crossoverHertz, kThreePortTrialPoints);
  const std::size_t elements = static_cast<std::size_t>(ToleranceElementCount(design.low) +
                                                        ToleranceElementCount(design.high));
  const auto trials = static_cast<std::size_t>(plan.trials);
  std::vector<ThreePortTrial> figures(trials);
  // Each made by its thread.
  std::vector<std::optional<ArmsWorker>> workers(static_cast<std::size_t>(TrialThreadCount(plan)));
  RunTrials(
      plan, elements,
      [&](int thread, std::size_t trial, std::span<const Real> factors) {
        std::optional<ArmsWorker>& own = workers[static_cast<std::size_t>(thread)];
        ArmsWorker& w = own ? *own : own.emplace(design, lowModels, highModels, ohms);
        const std::size_t low = Deviate(design.low, factors, w.low);
        Deviate(design.high, factors.subspan(low), w.high);
        w.response.Revalue(w.low, lowModels, w.high, highModels);
        figures[trial] = Measure(w.response, hertz, crossoverHertz, mask);
      },
      nullptr);
  std::vector<Real> returnLoss, crossover, lowStop, highStop;
  int passed = 0;
  for (const ThreePortTrial& t : figures) {
    returnLoss.push_back(t.worstReturnLossDb);
    crossover.push_back(t.crossoverHertz);
    if (mask) {
      lowStop.push_back(t.lowpassStopDb);
      highStop.push_back(t.highpassStopDb);
      passed += t.worstReturnLossDb >= mask->minReturnLossDb &&
                t.lowpassStopDb >= mask->minArmLossDb && t.highpassStopDb >= mask->minArmLossDb;
    }
  }
  ThreePortTolerance result;
  result.trials = plan.trials;
  result.worstReturnLossDb = PercentilesOf(returnLoss);
  result.crossoverHertz = PercentilesOf(crossover);
  if (mask) {
    result.lowpassStopDb = PercentilesOf(lowStop);
    result.highpassStopDb = PercentilesOf(highStop);
    result.yieldPercent = 100.0 * passed / plan.trials;
  }
  return result;
}

}  // namespace filtr
