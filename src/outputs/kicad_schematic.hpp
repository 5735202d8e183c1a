// One ladder of a design as a KiCad 6 schematic (`.kicad_sch`, file version
// 20211123), the circuit one would hand to a board layout, laid out by
// outputs/kicad_layout.hpp and written here.
//
// The sheet carries its own symbols in `lib_symbols` (a resistor, an
// inductor, a capacitor, a ground and a PWR_FLAG that marks the ground as
// driven, so that the electrical rules check passes), so it needs no
// library. Series branches lie along the line, shunt branches hang from it
// to a common ground row; the arms of a branch joined in series are chained
// and those in parallel stand side by side between two bus wires, the
// elements of each arm the other way. Every wire runs between two pin or
// wire ends, never into the middle of another wire, a junction marks each
// point where three or more ends meet, and every position lies on KiCad's
// 1.27 mm grid. The page is the smallest of A4 to A0 the drawing fits.
//
// Notes under the drawing name the design and the variant, where the values
// come from (designed, or the E series they were snapped to), which
// infinite couplings (IsDirectConnection) are drawn as wires and which
// negative elements make the ladder not buildable.
//
// The text is the same for the same ladder: the UUIDs are numbered in the
// order the items are written, not drawn at random.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/build_analysis.hpp"
#include "outputs/kicad_layout.hpp"

namespace filtr {
// A field a symbol carries besides its reference and value, hidden on the
// sheet and shown in its properties: a wound inductor's core and turns.
struct KicadField {
  std::string reference;  // "L1"
  std::string name;       // "Core"
  std::string value;      // "T50-2"
};

// The whole `.kicad_sch` file; `state` after its synthesis.
std::string KicadSchematic(const DesignState& state, const ExportedLadder& ladder,
                           std::span<const KicadField> fields = {});

// The fields of the build's parts: Core, Turns and Wire of a toroid's coil;
// Core ("air 6 mm"), Turns, Pitch and Wire of an air coil; at a power, the
// Voltage rating of each capacitor ("500 V") and the Current of each
// inductor ("3.23 A RMS").
std::vector<KicadField> PartFieldsOf(const VariantBuild& build);

// A three-port design's arms as built, both on one sheet
// (kicad::ThreePortSheet): the lowpass arm from IN through R1 to COMMON and
// LOW, the highpass arm from COMMON to HIGH; each part with the fields
// PartFieldsOf gives a two-port's (its winding, its rating at --power).
std::string ThreePortKicadSchematic(const ThreePortRun& run);

}  // namespace filtr
