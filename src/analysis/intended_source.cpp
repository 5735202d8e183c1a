#include "analysis/intended_source.hpp"

namespace filtr {

CheckSource IntendedSourceOf(const DesignState& state, const LadderNetwork& network) {
  const auto branches = network.branches();
  if (state.termination == Termination::TwoSided ||
      state.filterKind == FilterKind::BandPassQuasiPolynomial || branches.empty())
    return CheckSource::Terminations;
  return branches.back().placement == BranchPlacement::Shunt ? CheckSource::IdealCurrent
                                                             : CheckSource::IdealVoltage;
}

SourceFit EnteredSourceFit(const LadderNetwork& network, CheckSource intended) {
  switch (intended) {
    case CheckSource::IdealCurrent:
      return network.sourceOhms > network.loadOhms ? SourceFit::Suits : SourceFit::DoesNotSuit;
    case CheckSource::IdealVoltage:
      return network.sourceOhms < network.loadOhms ? SourceFit::Suits : SourceFit::DoesNotSuit;
    case CheckSource::Terminations:
      break;
  }
  return SourceFit::Suits;
}

}  // namespace filtr
