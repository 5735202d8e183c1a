// The four schematic drawings, one per filter kind, each showing the designed
// ladder with element labels on the left and element values on the right.
//
// Each draws one whole picture through the port on a cleared screen and
// changes nothing of the design. A drawing reads the state of a design of its
// own kind after its scaling step; DrawSchematic picks the drawing by the
// state's filter kind and draws nothing for a kind without a design.
#pragma once

#include "graphics/drawing_port.hpp"
#include "model/design_state.hpp"

namespace filtr {

// Two ladders of series inductors and shunt capacitors.
void DrawLowPassSchematic(const DesignState& state, DrawingPort& port);

// Two ladders of series capacitors and shunt inductors.
void DrawHighPassSchematic(const DesignState& state, DrawingPort& port);

// Two ladders of alternating shunt and series resonators.
void DrawBandPassPolynomialSchematic(const DesignState& state, DrawingPort& port);

// One ladder of shunt resonators joined by coupling capacitors, with the
// standing warning that negative values cannot be built.
void DrawBandPassQuasiPolynomialSchematic(const DesignState& state, DrawingPort& port);

void DrawSchematic(const DesignState& state, DrawingPort& port);

}  // namespace filtr
