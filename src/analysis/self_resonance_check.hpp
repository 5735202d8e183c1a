// Whether the parts of a ladder as built stay below their self-resonances
// wherever the design is judged: every part whose model gives a self-
// resonance (its own, or where a measured part's reactance turns), against
// the highest stopband point of interest (the figures' highest, or a mask's
// stopband frequency when higher). Above its self-resonance an inductor is a
// capacitor and a capacitor an inductor, and the stopband fills in.
#pragma once

#include <optional>
#include <vector>

#include "analysis/part_models.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

struct PartResonance {
  ElementKind kind = ElementKind::Inductor;
  int number = 0;
  Real selfResonanceHertz = 0;
  bool above = false;  // above the highest stopband point
};

struct SelfResonanceCheck {
  Real highestStopbandHertz = 0;
  std::vector<PartResonance> parts;  // those with a known self-resonance

  bool AllAbove() const {
    for (const PartResonance& p : parts)
      if (!p.above)
        return false;
    return true;
  }
};

// The parts' self-resonances against `highestStopbandHertz`; nothing when no
// part of the ladder has a known self-resonance.
std::optional<SelfResonanceCheck> CheckSelfResonances(const LadderNetwork& network,
                                                      const ElementModels& models,
                                                      Real highestStopbandHertz);

// Where a measured part's reactance first changes sign, interpolated between
// its samples; nothing when it keeps its sign over the measured range.
std::optional<Real> MeasuredSelfResonance(const MeasuredPart& part);

}  // namespace filtr
