// A diplexer: a lowpass and a highpass arm joined in parallel at a common
// port, each arm's other port terminated in the same resistance R as the
// common port's source. Both arms are the singly terminated lowpass
// prototype of one response and order n, driven at the common port from an
// ideal voltage source and terminated in R at their other end, the highpass
// arm its lowpass-to-highpass image; both have their 3.01 dB point at the
// crossover. Each arm begins at the common port with a series element (the
// lowpass' inductor, the highpass' capacitor), so that in the other arm's
// band its input is an open circuit and the arms do not load each other.
//
// The prototype is g[1..n], g[1] at the termination and g[n] at the ideal
// source (prototype.hpp's one-sided routines). Of a Butterworth pair the
// input admittances add to exactly 1/R at every frequency, so the common port
// is matched everywhere and |S21|² + |S31|² = 1 lossless; a Chebyshev pair is
// not complementary, and the analysis states its common port's return loss
// (analysis/three_port.hpp).
//
// An absorptive filter is the diplexer with the arm that is not the filter
// ended in an internal resistor R: the common port stays matched and the
// filter's stopband power is absorbed, not reflected. Its arms are the
// diplexer's.
//
// Other responses have no singly terminated prototype here, and the band
// diplexer (two contiguous bandpass channels) needs a synthesis of its own
// that is not offered; both are refused by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/design_state.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

enum class ThreePortKind : std::uint8_t {
  Diplexer,
  AbsorptiveLowpass,   // the lowpass arm the filter, the highpass absorbs
  AbsorptiveHighpass,  // the highpass arm the filter
  BandDiplexer,
};

// The arm that is the filter of an absorptive kind.
enum class DiplexerArm : std::uint8_t { Low, High };

struct DiplexerParameters {
  ThreePortKind kind = ThreePortKind::Diplexer;
  ResponseKind response = ResponseKind::Butterworth;
  int n = 5;
  Real rippleDb = 0.1;  // Chebyshev
  Real crossoverHertz = 0;
  Real ohms = 50;
};

struct DiplexerDesign {
  ThreePortKind kind = ThreePortKind::Diplexer;
  // Each from its far port (the load end) to the common port (the source
  // end, sourceOhms R), its elements numbered from the common port.
  LadderNetwork low, high;
  PrototypeValues g{};  // g[1..n] of the prototype
  // The prototype's 3.01 dB frequency over its ripple edge (1: Butterworth).
  Real halfPowerRatio = 1;
};

struct DiplexerOutcome {
  std::optional<DiplexerDesign> design;
  std::string refusal;  // why not, when no design
};

DiplexerOutcome SynthesizeDiplexer(const DiplexerParameters& parameters);

// The prototype's |H(jω)|² at ω (its ripple edge 1): 1/(1 + ω^2n), or
// K/(1 + ε²·Tn(ω)²) with the ripple prototype.hpp's routine realises (the
// entered one times 40/ln 10 over its 17.37) and K the level that makes it
// 1 at 0 rad/s (1 + ε² for an even n, whose troughs are then at 1).
Real PrototypePowerTransfer(const DiplexerParameters& parameters, Real omega);

// The filter arm of an absorptive kind (Low for a diplexer).
inline DiplexerArm ThroughArm(ThreePortKind kind) {
  return kind == ThreePortKind::AbsorptiveHighpass ? DiplexerArm::High : DiplexerArm::Low;
}
inline bool IsAbsorptive(ThreePortKind kind) {
  return kind == ThreePortKind::AbsorptiveLowpass || kind == ThreePortKind::AbsorptiveHighpass;
}

}  // namespace filtr
