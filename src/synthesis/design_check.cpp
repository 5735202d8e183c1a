#include "synthesis/design_check.hpp"

#include <cmath>

#include "synthesis/ladder_variant.hpp"
#include "synthesis/response_table.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {

namespace {

// The entered values that are zero (or out of order) where a divisor needs them.
std::optional<DesignRefusal> CheckEnteredValues(const DesignState& state) {
  const DesignParameters& p = state.parameters;
  if (!IsDesignKind(state.filterKind))
    return DesignRefusal::NoFilterKind;
  if (p.sectionCount < kMinSections || p.sectionCount > kMaxSections) {
    return DesignRefusal::SectionCount;
  }
  if (HasBandEdges(state.filterKind)) {
    if (p.lowerEdgeMHz == 0)
      return DesignRefusal::ZeroLowerEdge;
    if (p.upperEdgeMHz <= p.lowerEdgeMHz)
      return DesignRefusal::UpperNotAboveLower;
  } else if (p.cutoffMHz == 0) {
    return DesignRefusal::ZeroCutoff;
  }
  if (HasRipple(state) && p.rippleDb == 0) {
    return DesignRefusal::ZeroRipple;
  }
  if (p.loadOhms == 0)
    return DesignRefusal::ZeroLoad;
  if (state.filterKind == FilterKind::BandPassQuasiPolynomial &&
      state.termination == Termination::OneSided && p.sourceOhms == 0) {
    return DesignRefusal::ZeroSource;
  }
  if (p.resonatorQ == 0)
    return DesignRefusal::ZeroQuality;
  return std::nullopt;
}

bool AllFinite(std::span<const Real> values) {
  for (const Real v : values) {
    if (!std::isfinite(v))
      return false;
  }
  return true;
}

// Every value a cycle shows, finite; the end couplings of a narrow-band
// quasi-polynomial design may be +infinity by definition.
// The ladders of the general synthesis, finite; an elliptic design has no
// loss estimate.
bool GeneralLaddersRepresentable(const GeneralLadders& general) {
  for (int v = 0; v < general.variantCount; ++v) {
    const LadderNetwork& ladder = general.variants[v];
    for (const LadderBranch& b : ladder.branches()) {
      for (const LadderElement& e : b.elements()) {
        if (!std::isfinite(e.value))
          return false;
      }
    }
    if (!std::isfinite(ladder.loadOhms) || !std::isfinite(ladder.sourceOhms))
      return false;
  }
  return true;
}

bool ResultsRepresentable(const DesignState& state) {
  if (state.general.variantCount > 0)
    return GeneralLaddersRepresentable(state.general);
  const int n = state.n();
  if (!AllFinite(std::span(state.g).first(n + 2)))
    return false;
  for (int v = 1; v <= VariantCount(state.filterKind); ++v) {
    const LadderVariant ladder = LadderVariantOf(state, static_cast<Variant>(v));
    if (!AllFinite(ladder.capacitors.values()) || !AllFinite(ladder.inductors.values())) {
      return false;
    }
    const auto couplings = ladder.couplings.values();
    for (std::size_t k = 0; k < couplings.size(); ++k) {
      const bool end = k == 0 || k + 1 == couplings.size();
      if (std::isnan(couplings[k]) || (!end && std::isinf(couplings[k])))
        return false;
      if (end && std::isinf(couplings[k]) && couplings[k] < 0)
        return false;
    }
    if (!std::isfinite(ladder.loadResistance) || !std::isfinite(ladder.sourceResistance)) {
      return false;
    }
  }
  return std::isfinite(state.results.approxLossDb);
}

}  // namespace

std::optional<DesignRefusal> CheckDesign(const DesignState& state) {
  if (const auto refusal = CheckEnteredValues(state))
    return refusal;
  DesignState trial = state;
  // A design the general synthesis cannot make is refused with its own reason.
  if (Synthesize(trial) != SynthesisStatus::Designed)
    return std::nullopt;
  if (!ResultsRepresentable(trial))
    return DesignRefusal::ValuesOutOfRange;
  return std::nullopt;
}

}  // namespace filtr
