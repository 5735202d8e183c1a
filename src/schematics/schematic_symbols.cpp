#include "schematics/schematic_symbols.hpp"

namespace filtr {

namespace {

// Ground bar: 24 pixels wide, three thick.
constexpr int kGroundBarLeft = 12;
constexpr int kGroundBarRight = 11;

// Resistor body: 18 pixels wide, 44 tall.
constexpr int kResistorLeft = 8;
constexpr int kResistorRight = 9;
constexpr int kResistorHeight = 44;

// Generator: a circle of radius 15 with two half-circles of radius 5 inside.
constexpr int kGeneratorRadius = 15;
constexpr int kWaveRadius = 5;

// Source branch, measured up from the ground row: the resistor's top, the
// generator's centre, and the ends of the wires above and below the generator
// (the upper wire stops a pixel short of the circle, the lower one touches it).
constexpr int kSourceResistorAboveGround = 103;
constexpr int kGeneratorAboveGround = 29;
constexpr int kUpperGeneratorWireEndAboveGround = 45;
constexpr int kLowerGeneratorWireStartAboveGround = 14;

// Capacitor plates: 26 pixels wide (shunt), 26 tall (series), 6 apart.
constexpr int kPlateLeft = 12;
constexpr int kPlateRight = 13;
constexpr int kPlateGap = 6;
constexpr int kSeriesPlateHeight = 25;

// Inductor: three arcs of radius 8; shunt arcs 16 apart, series arcs 17 apart.
constexpr int kTurnCount = 3;
constexpr int kTurnRadius = 8;
constexpr int kShuntTurnPitch = 16;
constexpr int kSeriesTurnPitch = 17;
// The shunt inductor's wires stop just short of its first and last arc.
constexpr int kShuntWireAboveFirstTurn = 9;
constexpr int kShuntWireBelowFirstTurn = 40;

void UseWiringPen(DrawingPort& port) {
  port.SetColor(Colour::White);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Normal);
}

void VerticalWire(DrawingPort& port, int x, int from, int to) {
  port.Line(x, from, x, to);
}

}  // namespace

void DrawGroundBar(DrawingPort& port, int x, int groundRow) {
  port.SetColor(Colour::White);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Thick);
  port.Line(x - kGroundBarLeft, groundRow, x + kGroundBarRight, groundRow);
}

void DrawResistor(DrawingPort& port, int x, int top) {
  UseWiringPen(port);
  port.Rectangle(x - kResistorLeft, top, x + kResistorRight, top + kResistorHeight);
}

void DrawGenerator(DrawingPort& port, int x, int centreRow) {
  UseWiringPen(port);
  port.Ellipse(x, centreRow, 0, 360, kGeneratorRadius, kGeneratorRadius);
  port.Ellipse(x - kWaveRadius, centreRow, 0, 180, kWaveRadius, kWaveRadius);
  port.Ellipse(x + kWaveRadius, centreRow, 180, 360, kWaveRadius, kWaveRadius);
}

void DrawSourceBranch(DrawingPort& port, int x, LadderRows rows) {
  const int resistorTop = rows.ground - kSourceResistorAboveGround;
  const int generatorCentre = rows.ground - kGeneratorAboveGround;
  DrawGenerator(port, x, generatorCentre);
  DrawResistor(port, x, resistorTop);
  VerticalWire(port, x, rows.rail, resistorTop);
  VerticalWire(port, x, resistorTop + kResistorHeight,
               rows.ground - kUpperGeneratorWireEndAboveGround);
  VerticalWire(port, x, rows.ground - kLowerGeneratorWireStartAboveGround, rows.ground);
}

void DrawLoadBranch(DrawingPort& port, int x, int resistorTop, LadderRows rows) {
  DrawResistor(port, x, resistorTop);
  VerticalWire(port, x, rows.rail, resistorTop);
  VerticalWire(port, x, resistorTop + kResistorHeight, rows.ground);
}

void DrawShuntCapacitor(DrawingPort& port, int x, int plateRow, LadderRows rows) {
  UseWiringPen(port);
  port.Line(x - kPlateLeft, plateRow, x + kPlateRight, plateRow);
  port.Line(x - kPlateLeft, plateRow + kPlateGap, x + kPlateRight, plateRow + kPlateGap);
  VerticalWire(port, x, rows.rail, plateRow);
  VerticalWire(port, x, plateRow + kPlateGap, rows.ground);
}

void DrawShuntInductor(DrawingPort& port, int x, int arcX, int firstCentreRow, LadderRows rows) {
  UseWiringPen(port);
  for (int turn = 0; turn < kTurnCount; ++turn) {
    port.Ellipse(arcX, firstCentreRow + turn * kShuntTurnPitch, 90, 270, kTurnRadius, kTurnRadius);
  }
  VerticalWire(port, x, rows.rail, firstCentreRow - kShuntWireAboveFirstTurn);
  VerticalWire(port, x, firstCentreRow + kShuntWireBelowFirstTurn, rows.ground);
}

void DrawSeriesInductor(DrawingPort& port, int x0, int railRow) {
  UseWiringPen(port);
  for (int turn = 0; turn < kTurnCount; ++turn) {
    port.Ellipse(x0 + turn * kSeriesTurnPitch, railRow - 1, 0, 180, kTurnRadius, kTurnRadius);
  }
}

void DrawSeriesCapacitor(DrawingPort& port, int x1, int top) {
  UseWiringPen(port);
  port.Line(x1, top, x1, top + kSeriesPlateHeight);
  port.Line(x1 + kPlateGap, top, x1 + kPlateGap, top + kSeriesPlateHeight);
}

}  // namespace filtr
