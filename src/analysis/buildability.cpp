#include "analysis/buildability.hpp"

namespace filtr {

Buildability BuildabilityOf(const LadderNetwork& network) {
  Buildability b;
  for (const LadderBranch& branch : network.branches()) {
    if (branch.inductorNumber > 0 && branch.henries < 0)
      b.Add({.kind = ElementKind::Inductor, .number = branch.inductorNumber});
    if (branch.circuit != BranchCircuit::Short && branch.capacitorNumber > 0 && branch.farads < 0) {
      const ElementKind kind = branch.capacitorRole == CapacitorRole::Coupling
                                   ? ElementKind::Coupling
                                   : ElementKind::Capacitor;
      b.Add({.kind = kind, .number = branch.capacitorNumber});
    }
  }
  return b;
}

std::string NegativeElementNames(const Buildability& buildability) {
  std::string names;
  for (const NegativeElement& e : buildability.negatives()) {
    if (!names.empty())
      names += ", ";
    names += ElementName(e.kind, e.number);
  }
  return names;
}

}  // namespace filtr
