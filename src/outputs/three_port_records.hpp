// The records of a three-port design (design/three_port_run.hpp), each field
// described once (outputs/result_fields.hpp) for the JSON document and the
// Python records: the design and its figures, each arm, the absorber.
#pragma once

#include <string_view>
#include <vector>

#include "design/three_port_run.hpp"
#include "outputs/result_fields.hpp"

namespace filtr {

// One arm of the three-port: its name, its far port's name and its ladder.
struct ThreePortArm {
  std::string_view name;                  // "lowpass", "highpass"
  std::string_view port;                  // "low", "high": the netlist's and the files' name
  bool absorbs = false;                   // an absorptive filter's arm that ends in its termination
  const LadderNetwork* ladder = nullptr;  // as built
  const LadderNetwork* designed = nullptr;                // when it is built otherwise: as designed
  const std::vector<ElementWinding>* windings = nullptr;  // with --inductors
  const std::vector<ElementRating>* ratings = nullptr;    // at --power
};

// The arms, the lowpass first.
std::vector<ThreePortArm> ArmsOf(const ThreePortRun& run);

// "ThreePort": the design, its figures with the part models; composites: the
// arms and the absorber.
ResultFields<ThreePortRun> ThreePortFields();
// "Arm": composites: the branches from the far port, as built and (with
// --series or --inductors) as designed, and the windings.
ResultFields<ThreePortArm> ArmFields();
// "ThreePortTolerance": the trials' percentiles and the yield.
ResultFields<ThreePortTolerance> ThreePortToleranceFields();
// "Absorber".
ResultFields<AbsorberFigures> AbsorberFields();

// The kind's name as --kind gives it.
std::string_view ThreePortKindName(ThreePortKind kind);

}  // namespace filtr
