// How each element moves the response figures: for every element of a ladder
// in turn, its value raised by 1 % and the others as they are, the change of
// each figure of MeasureFigures (the loss at the reference frequency, the
// passband spread, the −3 dB frequencies in per cent of themselves, the
// attenuation at each stopband point), with the analysis' quality factors.
//
// The changes are those of a finite step, so that a figure that depends on an
// element in no smooth way (a −3 dB frequency that appears or goes) shows as
// missing rather than as a derivative. Elements are listed in the order of
// the branches from the load end; a direct connection has no value to change
// and is left out.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "analysis/quality_factors.hpp"
#include "analysis/response_figures.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

inline constexpr Real kSensitivityStepPercent = 1;

struct ElementSensitivity {
  ElementKind kind = ElementKind::Inductor;
  int number = 0;
  Real referenceLossDb = 0;
  Real passbandSpreadDb = 0;
  std::optional<Real> lowerHalfPowerPercent;
  std::optional<Real> upperHalfPowerPercent;
  std::array<Real, 4> stopbandDb{};
  int stopbandCount = 0;
};

class Sensitivity {
 public:
  std::span<const ElementSensitivity> elements() const { return elements_; }
  void Add(const ElementSensitivity& e) { elements_.push_back(e); }

 private:
  std::vector<ElementSensitivity> elements_;
};

// `state` after its synthesis; `network` one of its ladders as built.
Sensitivity MeasureSensitivity(const DesignState& state, const LadderNetwork& network,
                               const ElementModels& models);

}  // namespace filtr
