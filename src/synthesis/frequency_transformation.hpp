// A lowpass prototype ladder (1 rad/s, its source 1 Ω) made into the ladder of
// a kind at its frequencies and impedance level, element by element:
//   lowpass   s → s/ωc:           L → L·Z/ωc, C → C/(Z·ωc);
//   highpass  s → ωc/s:           L → C = 1/(ωc·Z·L), C → L = Z/(ωc·C);
//   bandpass  s → (s² + ω0²)/(B·s): L → L in series with C, C → L parallel to C;
//   bandstop  s → B·s/(s² + ω0²):   L → L parallel to C, C → L in series with C;
// with ω0 = √(ω1·ω2) and B = ω2 − ω1. The zeros of trap branches move with
// their elements. An element whose image is joined the way its branch joins
// its arms becomes two arms; one joined the other way stays in its arm. Z is
// chosen so that the load is the entered load resistance.
//
// The elements are numbered L1, L2, ... and C1, C2, ... from the load end.
#pragma once

#include <cstdint>

#include "model/design_state.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

struct KindScaling {
  FilterKind kind = FilterKind::LowPass;
  Real omega = 1;           // rad/s: the cutoff, or the band's centre
  Real bandwidthOmega = 0;  // rad/s: bandpass and bandstop
  Real loadOhms = 1;
};

LadderNetwork TransformPrototype(const LadderNetwork& prototype, const KindScaling& scaling);

// Which of a band's two images of a prototype frequency.
enum class FrequencySide : std::uint8_t { Lower, Upper };

// The frequency in Hz of the prototype frequency Ω > 0 for the state's kind
// and entered frequencies: Ω·fc, fc/Ω, or the lower or upper image about
// √(f1·f2) of Ω (bandpass) or 1/Ω (bandstop). A lowpass and a highpass have
// one image, whatever the side.
Real HertzOfPrototypeOmega(const DesignState& state, Real omega, FrequencySide side);

}  // namespace filtr
