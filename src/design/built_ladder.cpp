#include "design/built_ladder.hpp"

#include <algorithm>
#include <vector>

#include "base/concat.hpp"

namespace filtr {

// The values of the analysis' own ladders: designed, or given.
LadderValues OwnValues(const DesignRun& run) {
  return run.analysis.origin() == LadderOrigin::Given ? LadderValues::Given
                                                      : LadderValues::Designed;
}

ExportedLadder LadderToBuild(const DesignRun& run, Variant variant) {
  return LadderToBuild(run.VariantOf(variant), run.BuildOf(variant), OwnValues(run));
}

ExportedLadder LadderToBuild(const VariantAnalysis& variant, const VariantBuild& build,
                             LadderValues own) {
  ExportedLadder ladder;
  ladder.variant = variant.variant;
  ladder.network = &build.Built(variant.network);
  ladder.values = own;
  if (build.wound && !build.windings.empty()) {
    std::vector<std::string> cores;
    for (const ElementWinding& w : build.windings) {
      if (std::find(cores.begin(), cores.end(), w.winding.core.Name()) == cores.end())
        cores.push_back(w.winding.core.Name());
    }
    std::string names = cores.front();
    for (std::size_t i = 1; i < cores.size(); ++i)
      AppendAll(names, ", ", cores[i]);
    ladder.woundOn = names;
  }
  if (build.builtModels)
    ladder.models = &*build.builtModels;
  if (!build.standard)
    return ladder;
  ladder.series = build.standard->ladder.series();
  ladder.values = LadderValues::Snapped;
  if (build.standardDesign) {
    const StandardDesign& d = *build.standardDesign;
    ladder.fixed = d.fixed;
    ladder.values = d.optimised ? LadderValues::Optimised : LadderValues::Solved;
  }
  return ladder;
}

std::string_view LadderValuesName(LadderValues values) {
  switch (values) {
    case LadderValues::Designed:
      break;
    case LadderValues::Given:
      return "given";
    case LadderValues::Snapped:
      return "snapped";
    case LadderValues::Solved:
      return "solved";
    case LadderValues::Optimised:
      return "optimised";
  }
  return "designed";
}

ExportedLadder DesignedLadder(Variant variant, const LadderNetwork& network) {
  ExportedLadder designed;
  designed.variant = variant;
  designed.network = &network;
  return designed;
}

ExportedLadder ChosenLadder(const DesignRun& run, Variant variant, LadderChoice choice) {
  if (choice == LadderChoice::ToBuild)
    return LadderToBuild(run, variant);
  ExportedLadder own = DesignedLadder(variant, run.VariantOf(variant).network);
  own.values = OwnValues(run);
  return own;
}

}  // namespace filtr
