// The symbols of a ladder schematic: ground bar, resistor, generator, the
// source and load branches, shunt and series capacitors and inductors.
//
// A ladder has a rail row, the signal line, and a ground row. Shunt symbols
// stand in a column between the two; series symbols sit in the rail. Every
// symbol is white; each function sets the pen it needs, so the symbols can be
// drawn in any order. The shunt symbols and the two branches end on a ground
// bar, which is drawn on its own (DrawGroundBar) because the bars go down
// before any wire.
#pragma once

#include "graphics/drawing_port.hpp"

namespace filtr {

// The two rows of one ladder.
struct LadderRows {
  int rail;
  int ground;
};

// A thick bar centred a little left of column x on the ground row.
void DrawGroundBar(DrawingPort& port, int x, int groundRow);

// The outline of a resistor in column x, 44 pixels tall from the top row.
void DrawResistor(DrawingPort& port, int x, int top);

// A circle with a wave inside, centred (x, centreRow).
void DrawGenerator(DrawingPort& port, int x, int centreRow);

// Generator and source resistor in column x, wired from the rail to ground.
void DrawSourceBranch(DrawingPort& port, int x, LadderRows rows);

// The load resistor in column x, wired from the rail to ground.
void DrawLoadBranch(DrawingPort& port, int x, int resistorTop, LadderRows rows);

// Two plates, the upper one on plateRow, wired from the rail to ground.
void DrawShuntCapacitor(DrawingPort& port, int x, int plateRow, LadderRows rows);

// Three arcs bulging left in arc column arcX, the first centred on
// firstCentreRow, wired in column x from the rail to ground.
void DrawShuntInductor(DrawingPort& port, int x, int arcX, int firstCentreRow, LadderRows rows);

// Three arcs bulging up over the rail, the first centred in column x0.
void DrawSeriesInductor(DrawingPort& port, int x0, int railRow);

// Two vertical plates in columns x1 and x1 + 6, 25 pixels tall from the top row.
void DrawSeriesCapacitor(DrawingPort& port, int x1, int top);

}  // namespace filtr
