#include "analysis/standard_ladder.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "base/units.hpp"

namespace filtr {

namespace {

struct ElementPrefix {
  ElementKind kind;
  const char* prefix;
};

constexpr std::array kPrefixes = {
    ElementPrefix{.kind = ElementKind::Inductor, .prefix = "L"},
    ElementPrefix{.kind = ElementKind::Capacitor, .prefix = "C"},
    ElementPrefix{.kind = ElementKind::Coupling, .prefix = "Cs"},
};

}  // namespace

StandardLadder::StandardLadder(const LadderNetwork& ideal, StandardSeries series)
    : series_(series) {
  network_.loadOhms = ideal.loadOhms;
  network_.sourceOhms = ideal.sourceOhms;
  for (LadderBranch branch : ideal.branches()) {
    if (branch.inductorNumber > 0) {
      branch.henries =
          Snap(ElementKind::Inductor, branch.inductorNumber, branch.henries * kNanoPerUnit) /
          kNanoPerUnit;
    }
    if (branch.circuit == BranchCircuit::Short) {
      // The direct connection of an infinite coupling: listed, never a part.
      Snap(ElementKind::Coupling, branch.capacitorNumber, std::numeric_limits<Real>::infinity());
    } else if (branch.capacitorNumber > 0) {
      const ElementKind kind = branch.capacitorRole == CapacitorRole::Coupling
                                   ? ElementKind::Coupling
                                   : ElementKind::Capacitor;
      branch.farads =
          Snap(kind, branch.capacitorNumber, branch.farads * kPicoPerUnit) / kPicoPerUnit;
    }
    network_.Add(branch);
  }
}

Real StandardLadder::Snap(ElementKind kind, int number, Real idealUnits) {
  const SnappedValue value = SnapToSeries(idealUnits, series_);
  elements_[count_++] = {.kind = kind, .number = number, .value = value};
  return value.standard;
}

bool StandardLadder::Buildable() const {
  return std::none_of(elements().begin(), elements().end(), [](const StandardElement& e) {
    return e.value.status == SnapStatus::NotBuildable;
  });
}

std::string ElementName(ElementKind kind, int number) {
  for (const ElementPrefix& p : kPrefixes) {
    if (p.kind == kind)
      return p.prefix + std::to_string(number);
  }
  return std::to_string(number);
}

std::string ElementName(const StandardElement& element) {
  return ElementName(element.kind, element.number);
}

}  // namespace filtr
