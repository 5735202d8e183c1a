// The order a stopband asks for: the least n (2 to 20) whose lowpass
// prototype has at least the asked attenuation from the stopband frequency
// on, and that least n for every response of kResponseTable.
//
// The passband figure is each response's own (its ripple, or 3.01 dB at the
// cutoff), which every design meets by construction; the stopband is what
// the order decides. A frequency in MHz becomes the prototype's ω by the
// state's kind (PrototypeOmegaOf): lowpass f/fc, highpass fc/f, bandpass
// |f/f0 − f0/f|/b and bandstop b/|f/f0 − f0/f|, with f0 = √(lower·upper) and
// b = (upper − lower)/f0; the stopband is ω > 1.
//
// An all-pole response's loss rises with ω beyond its cutoff, so its loss at
// ω is its least from ω on. A response with finite transmission zeros
// (elliptic) has the least loss of its stopband, its attenuation, from its
// stopbandOmega on: it meets the stopband when that edge is at most ω and
// its attenuation at least the asked one. Each response is taken with the
// state's ripple, phase error and cutoff definition (PrototypeTransferOf);
// an elliptic one the table does not take from the state has the asked
// attenuation as its own. The loss and the edge are read without the
// transfer function's poles (synthesis/response_loss.hpp), to its rounding;
// an asked attenuation within that rounding of the loss is a tie. An order
// whose transfer function cannot be computed meets nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/real.hpp"
#include "model/design_state.hpp"

namespace filtr {

// At least attenuationDb from stopbandMHz on, into the stopband.
struct StopbandMask {
  Real attenuationDb = 0;
  Real stopbandMHz = 0;
};

// How the design's n came about: entered, or the least that meets the mask.
enum class OrderChoice : std::uint8_t { Entered, Least };

enum class MaskVerdict : std::uint8_t { Met, NotMet };

// The least n of one response; none when no n up to 20 meets the mask.
struct OrderNeed {
  ResponseKind response = ResponseKind::Butterworth;
  std::optional<int> sections;
};

// A mask, how the design's n was chosen for it, whether that n meets it,
// and the least n of every response (OrderTable).
struct StopbandRequest {
  StopbandMask mask;
  OrderChoice choice = OrderChoice::Entered;
  MaskVerdict verdict = MaskVerdict::NotMet;
  std::vector<OrderNeed> table;
};

// The prototype's ω of a frequency of the state's kind (infinite at the
// centre of a bandstop, or at 0 MHz of a bandpass); above 1 in the stopband.
Real PrototypeOmegaOf(const DesignState& state, Real mhz);

// Whether the state's design at its own n meets the attenuation at ω.
MaskVerdict VerdictOf(const DesignState& state, Real stopbandOmega, Real attenuationDb);

// The least n from 2 to 20 at which the state's response meets it.
std::optional<int> LeastOrder(const DesignState& state, Real stopbandOmega, Real attenuationDb);

// The attenuation of the state's elliptic response (its n and ripple) whose
// stopband begins at ω: the most it can have from ω on, at most 200 dB (the
// edge then below ω), at least its own; none when its own attenuation
// begins its stopband beyond ω already.
std::optional<Real> EllipticAttenuationAtEdge(const DesignState& state, Real stopbandOmega);

// LeastOrder of every response of kResponseTable, in its order.
std::vector<OrderNeed> OrderTable(const DesignState& state, Real stopbandOmega, Real attenuationDb);

}  // namespace filtr
