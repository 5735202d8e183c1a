#include "synthesis/order_selection.hpp"

#include <cmath>
#include <limits>

#include "model/ladder_network.hpp"
#include "synthesis/response_loss.hpp"
#include "synthesis/response_table.hpp"

namespace filtr {

namespace {

MaskVerdict VerdictAt(const DesignState& state, int n, Real omega, Real attenuationDb) {
  const std::optional<Wide> loss = LeastLossFrom(state, n, omega);
  return loss && *loss >= attenuationDb ? MaskVerdict::Met : MaskVerdict::NotMet;
}

}  // namespace

Real PrototypeOmegaOf(const DesignState& state, Real mhz) {
  const DesignParameters& p = state.parameters;
  switch (state.filterKind) {
    case FilterKind::LowPass:
      return mhz / p.cutoffMHz;
    case FilterKind::HighPass:
      return p.cutoffMHz / mhz;
    case FilterKind::BandPassPolynomial:
    case FilterKind::BandPassQuasiPolynomial:
    case FilterKind::BandStop:
      break;
  }
  const Real centre = std::sqrt(p.lowerEdgeMHz * p.upperEdgeMHz);
  const Real bandwidth = (p.upperEdgeMHz - p.lowerEdgeMHz) / centre;
  const Real detuning = std::abs(mhz / centre - centre / mhz);
  if (state.filterKind == FilterKind::BandStop)
    return detuning > 0 ? bandwidth / detuning : std::numeric_limits<Real>::infinity();
  return std::isinf(detuning) ? detuning : detuning / bandwidth;
}

MaskVerdict VerdictOf(const DesignState& state, Real stopbandOmega, Real attenuationDb) {
  return VerdictAt(state, state.n(), stopbandOmega, attenuationDb);
}

std::optional<int> LeastOrder(const DesignState& state, Real stopbandOmega, Real attenuationDb) {
  for (int n = kMinSections; n <= kMaxSections; ++n) {
    if (VerdictAt(state, n, stopbandOmega, attenuationDb) == MaskVerdict::Met)
      return n;
  }
  return std::nullopt;
}

std::vector<OrderNeed> OrderTable(const DesignState& state, Real stopbandOmega,
                                  Real attenuationDb) {
  std::vector<OrderNeed> table;
  for (const ResponseRow& row : kResponseTable) {
    DesignState family = state;
    family.responseKind = row.kind;
    if (row.kind != state.responseKind)
      family.response.attenuationDb = attenuationDb;
    table.push_back(
        {.response = row.kind, .sections = LeastOrder(family, stopbandOmega, attenuationDb)});
  }
  return table;
}

std::optional<Real> EllipticAttenuationAtEdge(const DesignState& state, Real stopbandOmega) {
  constexpr Real kMostAttenuationDb = 200;
  constexpr int kHalvings = 60;
  const auto edgeOf = [&state](Real attenuationDb) -> std::optional<Real> {
    DesignState at = state;
    at.response.attenuationDb = attenuationDb;
    const std::optional<Wide> edge = StopbandEdgeOf(at, at.n());
    if (!edge || !(*edge > 0))
      return std::nullopt;
    return static_cast<Real>(*edge);
  };
  Real low = state.response.attenuationDb;
  Real high = kMostAttenuationDb;
  const std::optional<Real> lowEdge = edgeOf(low);
  if (!lowEdge || !(*lowEdge <= stopbandOmega))
    return std::nullopt;  // its own attenuation begins beyond ω already
  const std::optional<Real> highEdge = edgeOf(high);
  if (highEdge && *highEdge <= stopbandOmega)
    return high;  // the most the form takes, its edge at or below ω
  // The edge grows with the attenuation: halve the interval around ω.
  for (int i = 0; i < kHalvings; ++i) {
    const Real middle = (low + high) / 2;
    const std::optional<Real> edge = edgeOf(middle);
    if (edge && *edge <= stopbandOmega)
      low = middle;
    else
      high = middle;
  }
  return low;
}

}  // namespace filtr
