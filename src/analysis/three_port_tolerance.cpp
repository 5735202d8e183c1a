#include "analysis/three_port_tolerance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace filtr {

namespace {

constexpr int kCrossoverBisections = 50;

LadderNetwork Drawn(const LadderNetwork& arm, std::span<const Real> factors, std::size_t& next) {
  LadderNetwork drawn = arm;
  for (LadderBranch& b : drawn.branches()) {
    if (IsDirectConnection(b))
      continue;
    for (LadderElement& e : b.elements())
      e.value *= factors[next++];
  }
  return drawn;
}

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
  RunTrials(
      plan, elements,
      [&](int, std::size_t trial, std::span<const Real> factors) {
        std::size_t next = 0;
        const LadderNetwork low = Drawn(design.low, factors, next);
        const LadderNetwork high = Drawn(design.high, factors, next);
        const ThreePortResponse r(low, lowModels, high, highModels, ohms);
        figures[trial] = Measure(r, hertz, crossoverHertz, mask);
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
