// The ladder of a variant that the outputs show: by default the one to
// build (the standard-part design with --fix or --optimise, optimised else
// solved; the snapped ladder with --series alone; else the designed one, as
// the analyses as built take it), or the designed one on request
// (--ladder designed). The drawing, the plot, the sweep files, the Touchstone
// file, the netlist and the KiCad sheet all describe this ladder and say
// which it is; the report keeps the designed values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/build_analysis.hpp"
#include "analysis/design_analysis.hpp"
#include "analysis/standard_design.hpp"
#include "analysis/standard_series.hpp"
#include "design/design_run.hpp"

namespace filtr {

// Where the ladder's values come from.
enum class LadderValues : std::uint8_t {
  Designed,   // the synthesis' values
  Given,      // a ladder of one's own values (filtr analyse)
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
  // The cores its inductors are wound on (--inductors), their values those
  // of the whole turns: "T50-2", or each core chosen once, "T50-6, T68-6".
  std::optional<std::string> woundOn;
  // The ladder's own part models where they are not the analysis' (its air
  // coils' estimates, BuildOptions::coilModels); null: the analysis'.
  const ElementModels* models = nullptr;
};

// The models the ladder is analysed and exported with: its own, else the
// analysis' of its variant.
inline const ElementModels& ModelsOf(const ExportedLadder& ladder, const DesignAnalysis& analysis) {
  return ladder.models != nullptr ? *ladder.models : analysis.models().For(ladder.variant);
}

// The ladder of `variant` that the build analysis takes as the one built.
// `variant` and `build` are the same variant's; the result points into them.
// `own`: the values of the variant's own ladder, designed or given.
ExportedLadder LadderToBuild(const VariantAnalysis& variant, const VariantBuild& build,
                             LadderValues own = LadderValues::Designed);
// The same of a variant of the run.
ExportedLadder LadderToBuild(const DesignRun& run, Variant variant);

// "designed", "given", "snapped", "solved" or "optimised": the CSV's column.
std::string_view LadderValuesName(LadderValues values);

// A designed ladder, as given.
ExportedLadder DesignedLadder(Variant variant, const LadderNetwork& network);

// The ladder to build, or the designed one.
ExportedLadder ChosenLadder(const DesignRun& run, Variant variant, LadderChoice choice);

}  // namespace filtr
