#include "synthesis/general_synthesis.hpp"

#include <cmath>

#include "base/units.hpp"
#include "synthesis/bandpass_quasi_polynomial.hpp"
#include "synthesis/frequency_transformation.hpp"
#include "synthesis/loss_estimate.hpp"
#include "synthesis/prototype_ladder.hpp"
#include "synthesis/response_table.hpp"

namespace filtr {

namespace {

const Wide kHalfPowerDb = 10 * std::log10(Wide(2));
constexpr int kBisections = 200;

// The frequency above 1 rad/s where the loss first reaches 3.01 dB.
Wide HalfPowerOmega(const TransferFunction& t) {
  Wide low = 1, high = 2;
  while (t.LossDbAt(high) < kHalfPowerDb && high < 1e6)
    high *= 2;
  for (int i = 0; i < kBisections && high - low > 1e-18L * high; ++i) {
    const Wide middle = (low + high) / 2;
    (t.LossDbAt(middle) < kHalfPowerDb ? low : high) = middle;
  }
  return (low + high) / 2;
}

// The same response with its frequencies divided by `factor`.
void ScaleFrequency(TransferFunction& t, Wide factor) {
  for (int i = 0; i < t.order; ++i)
    t.poles[i] /= factor;
  for (int k = 0; k < t.zeroCount; ++k)
    t.zeroOmegas[k] /= factor;
  for (int i = 0; i < t.reflectionZeroCount; ++i)
    t.reflectionZeros[i] /= factor;
  t.stopbandOmega /= factor;
  t.gain *= std::pow(factor, Wide(2 * t.zeroCount - t.order));
}

// Whether every pole is finite and in the left half-plane.
bool IsUsable(const TransferFunction& t) {
  for (int i = 0; i < t.order; ++i) {
    if (!std::isfinite(t.poles[i].real()) || !std::isfinite(t.poles[i].imag()) ||
        !(t.poles[i].real() < 0))
      return false;
  }
  return t.order > 0 && std::isfinite(t.gain);
}

KindScaling ScalingOf(const DesignState& state) {
  const DesignParameters& p = state.parameters;
  KindScaling k{.kind = state.filterKind, .loadOhms = p.loadOhms};
  if (HasBandEdges(state.filterKind)) {
    const Real w1 = kRadPerSecondPerMHz * p.lowerEdgeMHz;
    const Real w2 = kRadPerSecondPerMHz * p.upperEdgeMHz;
    k.omega = std::sqrt(w1 * w2);
    k.bandwidthOmega = w2 - w1;
  } else {
    k.omega = kRadPerSecondPerMHz * p.cutoffMHz;
  }
  return k;
}

void SetResults(DesignState& state, const KindScaling& k) {
  ScalarResults& r = state.results;
  r.omega = k.omega;
  if (HasBandEdges(state.filterKind)) {
    r.lowerOmega = kRadPerSecondPerMHz * state.parameters.lowerEdgeMHz;
    r.upperOmega = kRadPerSecondPerMHz * state.parameters.upperEdgeMHz;
    r.bandwidthOmega = k.bandwidthOmega;
    r.relativeBandwidth = k.bandwidthOmega / k.omega;
  }
}

// g[0..n+1] of an all-pole prototype ladder, listed from the load end, at a
// load of 1: inductances over the load, capacitances times it, the source a
// resistance after a shunt branch and a conductance after a series one.
void SetPrototypeValues(DesignState& state, const LadderNetwork& prototype) {
  const Real r = prototype.loadOhms;
  state.g = {};
  state.g[0] = 1;
  int k = 0;
  for (const LadderBranch& b : prototype.branches()) {
    const LadderElement& e = b.parts[0];
    state.g[++k] = e.kind == ElementKind::Inductor ? e.value / r : e.value * r;
  }
  const Real source = prototype.sourceOhms / r;
  const bool seriesLast = prototype.branches().back().placement == BranchPlacement::Series;
  state.g[k + 1] = seriesLast ? 1 / source : source;
}

// How far the load of a ladder meant for equal terminations may come out
// from its source: the last element of the expansion carries every digit
// lost on the way, and past this the response is off by more than the
// self-check's 0.01 dB (an elliptic ladder of n = 18 at 100 dB, say).
constexpr Real kTerminationPrecision = 1e-5;

// A response with |S21(0)| = 1 is realised between equal terminations; its
// ladder's load is its source to the last digits the synthesis kept.
bool HoldsItsTerminations(const TransferFunction& t, const LadderNetwork& prototype) {
  if (std::abs(std::abs(t.At(WideComplex(0))) - 1) > 1e-9L)
    return true;  // unequal terminations by design (an even Chebyshev order)
  return std::abs(prototype.loadOhms / prototype.sourceOhms - 1) <= kTerminationPrecision;
}

}  // namespace

bool UsesGeneralSynthesis(const DesignState& state) {
  const ResponseKind response = state.responseKind;
  if (response != ResponseKind::Butterworth && response != ResponseKind::Chebyshev)
    return true;
  if (state.filterKind == FilterKind::BandStop)
    return true;
  return response == ResponseKind::Chebyshev && state.response.cutoffAt == CutoffAt::HalfPower;
}

AskedResponse AskedOf(const DesignState& state) {
  return {.n = state.n(),
          .rippleDb = state.parameters.rippleDb,
          .attenuationDb = state.response.attenuationDb,
          .phaseErrorDegrees = state.response.phaseErrorDegrees};
}

bool MovesCutoffToHalfPower(const DesignState& state) {
  return ResponseRowOf(state.responseKind).cutoff == NativeCutoff::RippleEdge &&
         state.response.cutoffAt == CutoffAt::HalfPower;
}

std::optional<TransferFunction> PrototypeTransferOf(const DesignState& state) {
  TransferFunction t = ResponseRowOf(state.responseKind).transfer(AskedOf(state));
  if (!IsUsable(t))
    return std::nullopt;
  if (MovesCutoffToHalfPower(state))
    ScaleFrequency(t, HalfPowerOmega(t));
  return t;
}

SynthesisStatus SynthesizeGeneral(DesignState& state) {
  state.general = {};
  const std::optional<TransferFunction> t = PrototypeTransferOf(state);
  if (!t)
    return SynthesisStatus::NoTransferFunction;
  const KindScaling scaling = ScalingOf(state);
  SetResults(state, scaling);
  std::array<std::optional<LadderNetwork>, 2> prototypes;
  PrototypeLadders both = BothPrototypeLadders(*t);
  for (std::optional<LadderNetwork>* ladder : {&both.shuntFirst, &both.seriesFirst}) {
    if (!*ladder)
      return SynthesisStatus::NotRealisable;
    const bool shuntAtLoad = (*ladder)->branches().front().placement == BranchPlacement::Shunt;
    prototypes[shuntAtLoad ? 0 : 1] = std::move(*ladder);
  }
  if (!prototypes[0] || !prototypes[1])
    return SynthesisStatus::NotRealisable;
  if (!HoldsItsTerminations(*t, *prototypes[0]) || !HoldsItsTerminations(*t, *prototypes[1]))
    return SynthesisStatus::PrecisionLost;
  const bool allPole = t->zeroCount == 0;
  if (allPole)
    SetPrototypeValues(state, *prototypes[0]);
  if (state.filterKind == FilterKind::BandPassQuasiPolynomial) {
    if (!allPole)
      return SynthesisStatus::NotRealisable;
    ScaleBandPassQuasiPolynomial(state);
    EstimateLoss(state);
    return SynthesisStatus::Designed;
  }
  GeneralLadders& general = state.general;
  general.variantCount = 2;
  general.stopbandOmega = static_cast<Real>(t->stopbandOmega);
  for (int v = 0; v < 2; ++v)
    general.variants[v] = TransformPrototype(*prototypes[v], scaling);
  state.results.loadResistance = general.variants[0].loadOhms;
  state.results.sourceResistance = general.variants[0].sourceOhms;
  // Cohn's estimate holds for all-pole lowpass, highpass and bandpass
  // ladders; an elliptic ladder's traps and a bandstop's passbands have none.
  if (allPole && state.filterKind != FilterKind::BandStop)
    EstimateLoss(state);
  else
    state.results.approxLossDb = std::nan("");
  return SynthesisStatus::Designed;
}

}  // namespace filtr
