// One ladder of a design as a KiCad 6 schematic (`.kicad_sch`, file version
// 20211123), the circuit one would hand to a board layout: every element a
// symbol under its report name (L1, C1, Cs1, ...) with its value, the source
// resistance R1 in series from the global label IN, the load R2 to ground at
// the global label OUT, wired source to load from left to right as the
// drawing of the ladder has it.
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

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/build_analysis.hpp"
#include "analysis/design_analysis.hpp"
#include "design/design_run.hpp"

namespace filtr {

// Where the ladder's values come from.
enum class LadderValues : std::uint8_t {
  Designed,   // the synthesis' values
  Snapped,    // every L and C at the nearest value of `series` (--series)
  Solved,     // the fixed parts snapped, the others solved (--fix)
  Optimised,  // the neighbour search's choice (--optimise)
};

struct ExportedLadder {
  Variant variant = Variant::One;
  const LadderNetwork* network = nullptr;
  LadderValues values = LadderValues::Designed;
  std::optional<StandardSeries> series;  // unless Designed
  FixedParts fixed = FixedParts::All;    // with Solved and Optimised
};

// The ladder of `variant` that the build analysis takes as the one built:
// the standard-part design with --fix or --optimise, the snapped ladder with
// --series alone, else the designed one. `variant` and `build` are the same
// variant's; the result points into them.
ExportedLadder LadderToBuild(const VariantAnalysis& variant, const VariantBuild& build);
// The same of a variant of the run.
ExportedLadder LadderToBuild(const DesignRun& run, Variant variant);

// A value as a schematic's Value field writes it: four significant digits,
// trailing zeros dropped, and the SI prefix of a mantissa from 1 to below
// 1000 in place of the unit: 4.7e-7 is "470n", 4.3e-11 "43p", 1.2954e-6
// "1.295u", 75 "75", 1500 "1.5k". Prefixes run from f to G; "u" is micro.
// A negative value keeps its sign ("-2.2p").
std::string EngineeringValue(Real value);

// The whole `.kicad_sch` file; `state` after its synthesis.
std::string KicadSchematic(const DesignState& state, const ExportedLadder& ladder);

}  // namespace filtr
