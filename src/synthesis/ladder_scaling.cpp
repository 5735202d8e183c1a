#include "synthesis/ladder_scaling.hpp"

#include "base/units.hpp"

namespace filtr {

namespace {

// The steps the two kinds share: the cutoff and the two terminations.
void ScaleTerminations(DesignState& state) {
  const DesignParameters& p = state.parameters;
  ScalarResults& r = state.results;
  r.omega = kRadPerSecondPerMHz * p.cutoffMHz;
  r.loadResistance = state.g[0] * p.loadOhms;
  r.sourceResistance = state.g[state.n() + 1] * p.loadOhms;
}

}  // namespace

void ScaleLowPass(DesignState& state) {
  ScaleTerminations(state);
  const Real r = state.parameters.loadOhms;
  const Real omega = state.results.omega;
  for (int k = 1; k <= state.n(); ++k) {
    state.tables.tabA[k] = state.g[k] / r / omega * kPicoPerUnit;
    state.tables.tabB[k] = state.g[k] * r / omega * kNanoPerUnit;
  }
}

void ScaleHighPass(DesignState& state) {
  ScaleTerminations(state);
  const Real r = state.parameters.loadOhms;
  const Real omega = state.results.omega;
  for (int k = 1; k <= state.n(); ++k) {
    state.tables.tabA[k] = (1 / state.g[k]) / r / omega * kPicoPerUnit;
    state.tables.tabB[k] = (r / state.g[k]) / omega * kNanoPerUnit;
  }
}

}  // namespace filtr
