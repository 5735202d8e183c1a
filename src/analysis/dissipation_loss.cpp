#include "analysis/dissipation_loss.hpp"

#include <cmath>
#include <limits>

#include "analysis/ladder_response.hpp"
#include "base/units.hpp"

namespace filtr {

namespace {

// The factor of the estimate, 10·log10(e) to four figures as the report's.
constexpr Real kEstimateDbPerNeper = 4.343;

constexpr Real kInfinity = std::numeric_limits<Real>::infinity();

// 1/Q, 0 for an ideal element.
Real LossTangent(Real q) {
  return std::isinf(q) ? 0 : 1 / q;
}

bool IsCoupling(const LadderBranch& b) {
  return b.count > 0 && b.parts[0].kind == ElementKind::Coupling;
}

// Σ g_k/Q_k over the positions 1..n, the branches other than couplings in
// their order from the load end.
Real ScaledPrototypeSum(const DesignState& state, const LadderNetwork& network, QualityFactors q) {
  Real sum = 0;
  int k = 0;
  for (const LadderBranch& b : network.branches()) {
    if (IsCoupling(b))
      continue;
    ++k;
    const Real tangent = (HasInductor(b) ? LossTangent(q.inductorQ) : 0) +
                         (HasCapacitor(b) ? LossTangent(q.capacitorQ) : 0);
    sum += state.g[k] * tangent;
  }
  return sum;
}

// With the entered Q the estimate is the synthesis' own, to the last digit
// the report's.
Real EstimateDb(const DesignState& state, const LadderNetwork& network,
                const EstimateQuality& quality) {
  if (quality.source == EstimateQualitySource::EnteredQ || std::isnan(state.results.approxLossDb))
    return state.results.approxLossDb;
  const Real sum = ScaledPrototypeSum(state, network, quality.factors);
  const Real bandwidth = IsBandPass(state.filterKind) ? state.results.relativeBandwidth : 1;
  return kEstimateDbPerNeper * sum / bandwidth;
}

Real TransducerLossDb(const ChainMatrix& chain, const LadderNetwork& network) {
  return LossDb(SParametersOf(chain, network.sourceOhms, network.loadOhms).s21);
}

// At 0 Hz (lowpass) an inductor is a short that holds a resistance and a
// capacitor an open that holds a conductance; at infinite frequency (highpass)
// the other way round. Each is its reactance or susceptance at the cutoff
// over its Q; as an impedance, an open is 1/conductance.
Real HeldImpedance(const LadderElement& e, bool lowPass, Real cutoffOmega, QualityFactors q) {
  const bool inductor = e.kind == ElementKind::Inductor;
  const Real reactance = inductor ? cutoffOmega * e.value : 1 / (cutoffOmega * e.value);
  const Real tangent = LossTangent(inductor ? q.inductorQ : q.capacitorQ);
  const bool shorted = inductor == lowPass;
  return shorted ? reactance * tangent : reactance / tangent;
}

// The branch's held impedance: arms in series add their impedances, arms in
// parallel their admittances, and the elements of an arm the other way.
Real HeldBranchImpedance(const LadderBranch& b, bool lowPass, Real cutoffOmega, QualityFactors q) {
  const bool seriesArms = b.join == ArmJoin::Series;
  Real total = 0;
  for (int arm = 0; arm < b.ArmCount(); ++arm) {
    Real inner = 0;
    for (const LadderElement& e : b.elements()) {
      if (e.arm == arm) {
        const Real z = HeldImpedance(e, lowPass, cutoffOmega, q);
        inner += seriesArms ? 1 / z : z;
      }
    }
    const Real armImpedance = seriesArms ? 1 / inner : inner;
    total += seriesArms ? armImpedance : 1 / armImpedance;
  }
  return seriesArms ? total : 1 / total;
}

// The ladder of a lowpass at 0 Hz or a highpass at infinite frequency: only
// the held losses are left. The chain grows from the load end, as the
// analysis'.
ChainMatrix HeldLossChain(const LadderNetwork& network, bool lowPass, Real cutoffOmega,
                          QualityFactors q) {
  ChainMatrix m;
  for (const LadderBranch& b : network.branches()) {
    const Real z = HeldBranchImpedance(b, lowPass, cutoffOmega, q);
    if (b.placement == BranchPlacement::Series) {
      m.a += z * m.c;
      m.b += z * m.d;
    } else {
      m.c += m.a / z;
      m.d += m.b / z;
    }
  }
  return m;
}

Real CentreHertz(const DesignState& state) {
  return state.results.omega / kRadPerSecondPerHertz;
}

Real ExactAt(Real hertz, const LadderNetwork& network, QualityFactors q) {
  const Real lossy = LossDb(LadderResponse(network, q).At(hertz).s.s21);
  const Real lossless = LossDb(LadderResponse(network, kLossless).At(hertz).s.s21);
  return lossy - lossless;
}

}  // namespace

EstimateQuality EstimateQualityOf(const DesignState& state, QualityFactors analysis) {
  const Real entered = state.parameters.resonatorQ;
  const bool defaults = analysis.inductorQ == entered && std::isinf(analysis.capacitorQ);
  if (!defaults)
    return {.factors = analysis, .source = EstimateQualitySource::AnalysisQ};
  const Real capacitorQ = IsBandPass(state.filterKind) ? kIdealQ : entered;
  return {.factors = {.inductorQ = entered, .capacitorQ = capacitorQ},
          .source = EstimateQualitySource::EnteredQ};
}

DissipationLoss MeasureDissipationLoss(const DesignState& state, const LadderNetwork& network,
                                       const EstimateQuality& quality) {
  const QualityFactors q = quality.factors;
  DissipationLoss loss{.quality = quality, .estimateDb = EstimateDb(state, network, quality)};
  switch (state.filterKind) {
    case FilterKind::LowPass:
    case FilterKind::HighPass: {
      const bool lowPass = state.filterKind == FilterKind::LowPass;
      loss.point = lowPass ? DissipationPoint::ZeroFrequency : DissipationPoint::InfiniteFrequency;
      loss.hertz = lowPass ? 0 : kInfinity;
      const ChainMatrix held = HeldLossChain(network, lowPass, state.results.omega, q);
      loss.exactDb = TransducerLossDb(held, network) - TransducerLossDb(ChainMatrix{}, network);
      break;
    }
    case FilterKind::BandStop:
      // In the lower passband, where the figures take their reference.
      loss.point = DissipationPoint::Centre;
      loss.hertz = state.parameters.lowerEdgeMHz * kHertzPerMHz / 10;
      loss.exactDb = ExactAt(loss.hertz, network, q);
      break;
    default:
      loss.point = DissipationPoint::Centre;
      loss.hertz = CentreHertz(state);
      loss.exactDb = ExactAt(loss.hertz, network, q);
      break;
  }
  return loss;
}

}  // namespace filtr
