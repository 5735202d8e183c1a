// Every element's worst voltage and current in one arm of a three-port
// (analysis/three_port.hpp) driven at its common port by a source of a given
// available power behind R, its other ports terminated in R.
//
// At each frequency the common node is at E·(1 + S11)/2 (E the EMF of the
// power behind R, element_stress.hpp). The arm alone, driven from R into R
// by the same source (ElementPhasors), has E·Zin/(R + Zin) at its input, Zin
// its input impedance loaded by R; each of its elements' phasors is scaled
// by the ratio of the two. The worst of each element is taken over
// kThreePortStressSamples geometric samples of each span (a span of one
// frequency is that point), the voltage its peak and the current RMS.
#pragma once

#include <span>
#include <vector>

#include "analysis/element_stress.hpp"
#include "analysis/three_port.hpp"

namespace filtr {

inline constexpr int kThreePortStressSamples = 513;

std::vector<ElementStress> ThreePortArmStress(const ThreePortResponse& response,
                                              const LadderNetwork& ladder,
                                              const ElementModels& models, Real availableWatts,
                                              std::span<const FrequencySpan> spans);

}  // namespace filtr
