// The record of what was designed, with the description of every field
// (outputs/result_fields.hpp): the kind, response and termination, n, the
// entered values, the response's own values and where the cutoff lies. The
// JSON document's "design" object and the Python design's attributes of the
// same names are made from this table.
//
// An entered value the design does not read (a lowpass' band edges, a
// bandpass' cutoff, a Butterworth design's ripple, a two-sided design's
// source) is null, as the command warns that it is not used.
#pragma once

#include "model/design_state.hpp"
#include "outputs/result_fields.hpp"

namespace filtr {

ResultFields<DesignState> DesignChoiceFields();

// Whether the design has a prototype of its own: the dialogue's synthesis
// has its g values, the general synthesis its ladders alone.
bool HasPrototypeValues(const DesignState& state);

}  // namespace filtr
