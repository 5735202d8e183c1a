#include "analysis/buildability.hpp"

namespace filtr {

Buildability BuildabilityOf(const LadderNetwork& network) {
  Buildability b;
  for (const LadderBranch& branch : network.branches()) {
    for (const LadderElement& e : branch.elements()) {
      if (e.value < 0)
        b.Add({.kind = e.kind, .number = e.number});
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
