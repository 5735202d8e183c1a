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
  if (quality.source == EstimateQualitySource::EnteredQ)
    return state.results.approxLossDb;
  const Real sum = ScaledPrototypeSum(state, network, quality.factors);
  const Real bandwidth = IsBandPass(state.filterKind) ? state.results.relativeBandwidth : 1;
  return kEstimateDbPerNeper * sum / bandwidth;
}

Real TransducerLossDb(const ChainMatrix& chain, const LadderNetwork& network) {
  return LossDb(SParametersOf(chain, network.sourceOhms, network.loadOhms).s21);
}

// The ladder of a lowpass at 0 Hz or a highpass at infinite frequency: only
// the held losses are left, a resistance for every series element and a
// conductance for every shunt one, each its reactance or susceptance at the
// cutoff over its Q. The chain grows from the load end, as the analysis'.
ChainMatrix HeldLossChain(const LadderNetwork& network, Real cutoffOmega, QualityFactors q) {
  ChainMatrix m;
  for (const LadderBranch& b : network.branches()) {
    const LadderElement& e = b.parts[0];
    const bool inductor = e.kind == ElementKind::Inductor;
    const bool series = b.placement == BranchPlacement::Series;
    const Real reactance = inductor ? cutoffOmega * e.value : 1 / (cutoffOmega * e.value);
    const Real immittance =
        (series ? reactance : 1 / reactance) * LossTangent(inductor ? q.inductorQ : q.capacitorQ);
    if (series) {
      m.a += immittance * m.c;
      m.b += immittance * m.d;
    } else {
      m.c += immittance * m.a;
      m.d += immittance * m.b;
    }
  }
  return m;
}

Real CentreHertz(const DesignState& state) {
  return state.results.omega / kRadPerSecondPerHertz;
}

Real ExactAtCentre(const DesignState& state, const LadderNetwork& network, QualityFactors q) {
  const Real centre = CentreHertz(state);
  const Real lossy = LossDb(LadderResponse(network, q).At(centre).s.s21);
  const Real lossless = LossDb(LadderResponse(network, kLossless).At(centre).s.s21);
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
      const ChainMatrix held = HeldLossChain(network, state.results.omega, q);
      loss.exactDb = TransducerLossDb(held, network) - TransducerLossDb(ChainMatrix{}, network);
      break;
    }
    default:
      loss.point = DissipationPoint::Centre;
      loss.hertz = CentreHertz(state);
      loss.exactDb = ExactAtCentre(state, network, q);
      break;
  }
  return loss;
}

}  // namespace filtr
