// The voltage across and the current through every element of a ladder that
// a source of a given power drives: what each part must be rated for.
//
// The source is an EMF E behind the ladder's source resistance Rs, of
// available power P = E²/(4·Rs) (what it delivers into a matched load: a
// transmitter of P watts), E in RMS volts. The load is the ladder's RL or,
// with a standing-wave ratio S, every load of that mismatch: the reflection
// Γ = ρ·e^{jθ} against RL, ρ = (S − 1)/(S + 1), at every phase θ.
//
// At one frequency two walks from the load end, one with 1 V across the load
// and no current into it and one with 1 A into it and no voltage, give every
// element's voltage and current and the EMF as linear in the load's voltage
// and current. With the load's V = Z·I each figure is then E·(p + q·Γ)/
// (r + s·Γ), a Möbius function of Γ, which maps the circle |Γ| = ρ onto a
// circle: the largest magnitude, |centre| + radius, and the phase θ it falls
// at are exact, without a search over the phase.
//
// Over a band the worst is taken on geometric samples and then refined by a
// golden-section search between the neighbours of the worst sample, element
// by element and figure by figure. The figures are the part's at its
// terminals: an inductor's self-capacitance and a capacitor's lead
// inductance are within it, and a measured part is its measurement. The
// voltage is the peak, √2 times the RMS; the current RMS.
#pragma once

#include <span>
#include <vector>

#include "analysis/part_models.hpp"
#include "analysis/response_figures.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

struct StressDrive {
  Real availableWatts = 0;
  Real vswr = 1;  // 1: the ladder's own load
};

// The reflection magnitude ρ of a standing-wave ratio.
inline Real ReflectionOfVswr(Real vswr) {
  return (vswr - 1) / (vswr + 1);
}

// An RMS EMF behind `sourceOhms` of that available power.
inline Real EmfOfPower(Real availableWatts, Real sourceOhms) {
  return 2 * std::sqrt(availableWatts * sourceOhms);
}

struct StressPeak {
  Real value = 0;  // peak volts or RMS amps
  Real hertz = 0;
  // The phase θ of the worst load's reflection, in degrees from −180 to 180;
  // 0 with the matched load.
  Real loadPhaseDegrees = 0;
};

struct ElementStress {
  ElementKind kind = ElementKind::Inductor;
  int number = 0;
  StressPeak peakVolts;
  StressPeak rmsAmps;
};

// The worst of every element of the ladder, in the order of its branches
// (from the load end) and their elements, over the spans: a span of one
// frequency (lowHz == highHz) is that point alone. Frequencies where the
// part models are not known (outside a measured part's range) are left out;
// an element none of whose frequencies gives a finite figure has 0.
// Nothing when the source resistance is not a finite resistance above 0.
std::vector<ElementStress> WorstStress(const LadderNetwork& network, const ElementModels& models,
                                       const StressDrive& drive,
                                       std::span<const FrequencySpan> spans);

// Every element's RMS voltage and current phasors at one frequency, driven
// by `availableWatts` into the load of reflection `loadReflection` against
// RL; in the same order.
struct ElementPhasor {
  ElementKind kind = ElementKind::Inductor;
  int number = 0;
  Complex volts;
  Complex amps;
};
std::vector<ElementPhasor> ElementPhasors(const LadderNetwork& network, const ElementModels& models,
                                          Real availableWatts, Real hertz, Complex loadReflection);

}  // namespace filtr
