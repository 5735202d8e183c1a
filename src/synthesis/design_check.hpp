// Refuses a design that cannot be computed, before any step of the cycle runs.
//
// The entry form accepts 0 at the bottom of every range, and such values make
// a divisor of the synthesis zero. CheckDesign names the first entered value,
// in the order of the form, that makes the design impossible; it also refuses
// a design whose values, though entered legally, come out too large or too
// small to represent, so no synthesis step ever yields a NaN or an infinity by
// accident (the deliberate infinite end couplings of a narrow-band coupled-
// resonator bandpass excepted). It returns the refusal's code; the callers say
// it in words.
#pragma once

#include <optional>

#include "model/design_refusal.hpp"
#include "model/design_state.hpp"

namespace filtr {

// Nothing when the design can be computed, else the reason.
std::optional<DesignRefusal> CheckDesign(const DesignState& state);

}  // namespace filtr
