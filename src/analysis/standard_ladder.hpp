// A designed ladder rebuilt from standard parts: every inductor and capacitor
// of its branches snapped to the nearest value of an E series, with the
// ideal value, the standard value and the error of each element in the
// report's units (nH, pF) and under the report's names (L1, C1, Cs1, ...).
//
// An element that has no standard part keeps its ideal value in the rebuilt
// network and says why: a negative value makes the ladder not buildable
// (Buildable() is false, so its response is not that of any real part), an
// infinite coupling stays the direct connection it is.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "analysis/standard_series.hpp"
#include "model/element_name.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

struct StandardElement {
  ElementKind kind = ElementKind::Inductor;
  int number = 0;      // k of Lk, Ck or Csk
  SnappedValue value;  // in nH for inductors, pF for capacitors
};

class StandardLadder {
 public:
  StandardLadder(const LadderNetwork& ideal, StandardSeries series);

  StandardSeries series() const { return series_; }
  const LadderNetwork& network() const { return network_; }
  std::span<const StandardElement> elements() const {
    return {elements_.data(), static_cast<std::size_t>(count_)};
  }
  // False when an element has no standard part that could replace it.
  bool Buildable() const;

 private:
  Real Snap(ElementKind kind, int number, Real idealUnits);

  StandardSeries series_;
  LadderNetwork network_;
  std::array<StandardElement, kMaxLadderElements> elements_{};
  int count_ = 0;
};

// The element's name as the report gives it: "L1", "C2", "Cs3".
std::string ElementName(const StandardElement& element);

}  // namespace filtr
