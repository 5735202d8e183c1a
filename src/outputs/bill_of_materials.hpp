// The bill of materials of one variant's ladder (the one to build, or the
// designed one with --ladder designed), as CSV: a header line, then one row
// per group of identical parts, in the order the ladder meets them from the
// load end:
//
//   references   "C1 C4": the parts of the group
//   kind         inductor or capacitor
//   value        the value to build, in nH or pF (unit in its own column)
//   series       the E series the value is a member of, when --series gave
//                one and the value is of it; else empty
//   tolerance_percent  the part's tolerance: the allocation's, else
//                --tolerance, else a wound inductor's AL spread; else empty
//   rating       at --power: a capacitor's voltage rating ("500 V"), an
//                inductor's worst RMS current ("3.23 A RMS"); else empty
//   winding      the core and turns and wire of a wound inductor
//                ("T50-2 17 turns AWG 18, 364 mm"), of an air coil
//                ("air 6 mm 5 turns pitch 1.91 mm AWG 17, 153 mm"); else empty
//   quantity     the number of parts of the group
//
// Text fields hold no comma or quote; the numbers have ten significant digits.
#pragma once

#include <string>

#include "design/built_ladder.hpp"
#include "design/design_run.hpp"
#include "design/three_port_run.hpp"

namespace filtr {

std::string BillOfMaterials(const DesignRun& run, Variant variant, LadderChoice choice);

// A three-port design's parts as built, both arms from the common port under
// the KiCad sheet's references (L101, ..., L201, ...), and an absorptive
// filter's termination (its rating at --power); the tolerance is --tolerance,
// else a wound inductor's AL spread.
std::string ThreePortBillOfMaterials(const ThreePortRun& run);

}  // namespace filtr
