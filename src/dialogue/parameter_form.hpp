// The parameter form: a framed window on the right of the screen in which the
// user confirms or changes, one field after the other, the values of
// DesignParameters that the chosen filter needs.
//
// Values are edited in place, and only by valid input; fields the chosen
// filter does not need keep their values and leave their rows empty. The
// window stays on the screen afterwards (the design loop removes it). When
// the window cannot be made, the fields are read at the same places without
// it.
#pragma once

#include "model/design_state.hpp"
#include "textui/text_kit.hpp"

namespace filtr {

void RunParameterForm(TextKit& kit, DesignState& state);

}  // namespace filtr
