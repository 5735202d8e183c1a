#include "synthesis/design_check.hpp"

#include <cmath>

#include "model/texts.hpp"
#include "synthesis/ladder_variant.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {

namespace {

// The entered values that are zero (or out of order) where a divisor needs them.
std::optional<std::string_view> CheckEnteredValues(const DesignState& state) {
  const DesignParameters& p = state.parameters;
  if (!IsDesignKind(state.filterKind))
    return texts::kNoFilterKind.view();
  if (p.sectionCount < kMinSections || p.sectionCount > kMaxSections) {
    return texts::kBadSectionCount.view();
  }
  if (IsBandPass(state.filterKind)) {
    if (p.lowerEdgeMHz == 0)
      return texts::kZeroLowerEdge.view();
    if (p.upperEdgeMHz <= p.lowerEdgeMHz)
      return texts::kUpperNotAboveLower.view();
  } else if (p.cutoffMHz == 0) {
    return texts::kZeroCutoff.view();
  }
  if (state.responseKind == ResponseKind::Chebyshev && p.rippleDb == 0) {
    return texts::kZeroRipple.view();
  }
  if (p.loadOhms == 0)
    return texts::kZeroLoad.view();
  if (state.filterKind == FilterKind::BandPassQuasiPolynomial &&
      state.termination == Termination::OneSided && p.sourceOhms == 0) {
    return texts::kZeroSource.view();
  }
  if (p.resonatorQ == 0)
    return texts::kZeroQuality.view();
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
bool ResultsRepresentable(const DesignState& state) {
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

std::optional<std::string_view> CheckDesign(const DesignState& state) {
  if (const auto refusal = CheckEnteredValues(state))
    return refusal;
  DesignState trial = state;
  Synthesize(trial);
  if (!ResultsRepresentable(trial))
    return texts::kValuesOutOfRange.view();
  return std::nullopt;
}

}  // namespace filtr
