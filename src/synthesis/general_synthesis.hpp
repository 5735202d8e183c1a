// The general synthesis: a design of any response of kResponseTable, any kind
// (the bandstop too), from its transfer function (synthesis/responses.hpp)
// through its lowpass prototype ladder (synthesis/prototype_ladder.hpp) to
// the ladder of its kind (synthesis/frequency_transformation.hpp).
//
// It designs what the interactive program's synthesis does not: another
// response than Butterworth and Chebyshev, a bandstop, or a cutoff placed at
// the 3.01 dB point of a response whose own edge is its ripple edge
// (UsesGeneralSynthesis); those keep the interactive program's synthesis.
// Variant 1 is the ladder with a shunt branch at the load end, variant 2 its
// dual. The coupled-resonator kind takes the prototype values of the response
// (g[0..n+1]) into the interactive program's coupled-resonator scaling, which
// is defined for all-pole responses only.
#pragma once

#include <cstdint>
#include <optional>

#include "model/design_state.hpp"
#include "synthesis/responses.hpp"
#include "synthesis/transfer_function.hpp"

namespace filtr {

enum class SynthesisStatus : std::uint8_t {
  Designed,
  NoTransferFunction,  // the response has no transfer function for these values
  NotRealisable,       // no ladder of positive elements realises it
  PrecisionLost,       // its ladder came out, but with the digits of its values lost
};

bool UsesGeneralSynthesis(const DesignState& state);

// What the state asks of its response: its n, ripple, attenuation and phase
// error.
AskedResponse AskedOf(const DesignState& state);

// Whether the state's cutoff is the 3.01 dB point of a response whose own
// 1 rad/s is its ripple edge, so that its prototype's frequencies are scaled
// to put its 3.01 dB point there.
bool MovesCutoffToHalfPower(const DesignState& state);

// The lowpass prototype's transfer function of the state's response, its
// 1 rad/s where the state's cutoff lies (CutoffAt); none when the response
// cannot be computed for its values.
std::optional<TransferFunction> PrototypeTransferOf(const DesignState& state);

// The ladders (state.general), or for the coupled-resonator kind the
// prototype values and element tables, and the scalar results.
SynthesisStatus SynthesizeGeneral(DesignState& state);

}  // namespace filtr
