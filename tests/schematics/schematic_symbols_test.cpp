// Each symbol against its drawing rule, with the numbers worked out by hand.
#include "schematics/schematic_symbols.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recording_port.hpp"

namespace filtr {
namespace {

std::string Wire(std::string_view call) {
  return GeometryLine(call, Colour::White, LineStyle::Solid, LineThickness::Normal);
}

struct SymbolCase {
  const char* name;
  std::function<void(DrawingPort&)> draw;
  std::vector<std::string> expected;
};

TEST(SchematicSymbolsTest, EachSymbolDrawsItsLinesAndArcs) {
  constexpr LadderRows kUpper{.rail = 115, .ground = 236};
  constexpr LadderRows kLower{.rail = 314, .ground = 435};
  const SymbolCase cases[] = {
      {"ground bar",
       [](DrawingPort& p) { DrawGroundBar(p, 100, 236); },
       {GeometryLine("Line(88,236,111,236)", Colour::White, LineStyle::Solid,
                     LineThickness::Thick)}},
      {"resistor",
       [](DrawingPort& p) { DrawResistor(p, 338, 152); },
       {Wire("Rectangle(330,152,347,196)")}},
      {"generator",
       [](DrawingPort& p) { DrawGenerator(p, 19, 207); },
       {Wire("Ellipse(19,207,0,360,15,15)"), Wire("Ellipse(14,207,0,180,5,5)"),
        Wire("Ellipse(24,207,180,360,5,5)")}},
      // Generator at 236 - 29 = 207, resistor from 133 to 177.
      {"source branch",
       [&](DrawingPort& p) { DrawSourceBranch(p, 19, kUpper); },
       {Wire("Ellipse(19,207,0,360,15,15)"), Wire("Ellipse(14,207,0,180,5,5)"),
        Wire("Ellipse(24,207,180,360,5,5)"), Wire("Rectangle(11,133,28,177)"),
        Wire("Line(19,115,19,133)"), Wire("Line(19,177,19,191)"), Wire("Line(19,222,19,236)")}},
      {"load branch",
       [&](DrawingPort& p) { DrawLoadBranch(p, 338, 361, kLower); },
       {Wire("Rectangle(330,361,347,405)"), Wire("Line(338,314,338,361)"),
        Wire("Line(338,405,338,435)")}},
      {"shunt capacitor",
       [&](DrawingPort& p) { DrawShuntCapacitor(p, 70, 180, kUpper); },
       {Wire("Line(58,180,83,180)"), Wire("Line(58,186,83,186)"), Wire("Line(70,115,70,180)"),
        Wire("Line(70,186,70,236)")}},
      {"shunt inductor, arcs a column left of the wires",
       [&](DrawingPort& p) { DrawShuntInductor(p, 217, 216, 365, kLower); },
       {Wire("Ellipse(216,365,90,270,8,8)"), Wire("Ellipse(216,381,90,270,8,8)"),
        Wire("Ellipse(216,397,90,270,8,8)"), Wire("Line(217,314,217,356)"),
        Wire("Line(217,405,217,435)")}},
      {"series inductor",
       [](DrawingPort& p) { DrawSeriesInductor(p, 101, 115); },
       {Wire("Ellipse(101,114,0,180,8,8)"), Wire("Ellipse(118,114,0,180,8,8)"),
        Wire("Ellipse(135,114,0,180,8,8)")}},
      {"series capacitor",
       [](DrawingPort& p) { DrawSeriesCapacitor(p, 106, 102); },
       {Wire("Line(106,102,106,127)"), Wire("Line(112,102,112,127)")}},
  };
  for (const SymbolCase& c : cases) {
    RecordingPort port;
    // A pen left over from earlier drawing must not leak into the symbol.
    port.SetColor(Colour::Blue);
    port.SetLineStyle(LineStyle::Dashed, LineThickness::Thick);
    c.draw(port);
    EXPECT_TRUE(SameCalls(port.Lines(), c.expected)) << c.name;
  }
}

}  // namespace
}  // namespace filtr
