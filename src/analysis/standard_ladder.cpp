#include "analysis/standard_ladder.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "base/units.hpp"

namespace filtr {

namespace {}  // namespace

StandardLadder::StandardLadder(const LadderNetwork& ideal, StandardSeries series)
    : series_(series) {
  network_.loadOhms = ideal.loadOhms;
  network_.sourceOhms = ideal.sourceOhms;
  for (LadderBranch branch : ideal.branches()) {
    // The direct connection of an infinite coupling is listed, never a part:
    // its value stays infinite.
    for (LadderElement& e : branch.elements()) {
      const Real units = IsCapacitor(e.kind) ? kPicoPerUnit : kNanoPerUnit;
      e.value = Snap(e.kind, e.number, e.value * units) / units;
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

std::string ElementName(const StandardElement& element) {
  return ElementName(element.kind, element.number);
}

}  // namespace filtr
