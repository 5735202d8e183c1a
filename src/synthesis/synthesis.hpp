// The synthesis steps of a design cycle, by filter kind.
#pragma once

#include "model/design_state.hpp"
#include "synthesis/general_synthesis.hpp"

namespace filtr {

// The scaling step of the state's filter kind; nothing for a kind without one.
void ScaleForKind(DesignState& state);

// The whole synthesis of the state's design: prototype values, the kind's
// scaling and the loss estimate, in the order of a design cycle; or the
// general synthesis for a design the interactive program does not make.
SynthesisStatus Synthesize(DesignState& state);

}  // namespace filtr
