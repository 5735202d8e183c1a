// The analysis of a design as it would be built: for each variant, on
// request, its ladder of standard parts with that ladder's response figures
// beside the ideal ones, and the spread of its figures when built from parts
// with a tolerance.
//
// The tolerance analysis draws around the standard values when a series is
// given (the parts one would buy) and around the ideal values otherwise, with
// the quality factors of the design's analysis, the inductors within their
// own tolerance when one is given and else, wound on a core, within its AL
// spread; so does the sensitivity of the figures to each element. With --fix or --optimise, the
// ladder they take is the standard-part design (optimised, else solved) instead of the snapped one.
// The parts' self-resonances are checked on that ladder too, against the
// highest stopband point of the figures or of the tolerance mask, and, at a
// power, its parts rated over the designed passband and, at a harmonic
// level, at the figures' stopband points, their harmonics and the mask's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/air_coil.hpp"
#include "analysis/design_analysis.hpp"
#include "analysis/inductor_choice.hpp"
#include "analysis/part_ratings.hpp"
#include "analysis/self_resonance_check.hpp"
#include "analysis/sensitivity.hpp"
#include "analysis/standard_design.hpp"
#include "analysis/standard_ladder.hpp"
#include "analysis/tolerance_allocation.hpp"
#include "analysis/tolerance_analysis.hpp"
#include "analysis/toroid_winding.hpp"

namespace filtr {

// Whether the figures' changes for +1 % of each element are measured.
enum class SensitivityRequest : std::uint8_t { None, PerElement };

struct BuildOptions {
  std::optional<StandardSeries> series = std::nullopt;
  std::optional<ToleranceSpec> tolerance = std::nullopt;
  SensitivityRequest sensitivity = SensitivityRequest::None;
  // With a series: which parts stay at standard values while the others are
  // solved, and whether the neighbouring standard values are searched.
  std::optional<FixedParts> fixed = std::nullopt;
  StandardSearch search = StandardSearch::Nearest;
  // With a tolerance and a mask: the yield the allocation of tighter parts
  // aims at, in per cent.
  std::optional<Real> targetYieldPercent = std::nullopt;
  // How every inductor of the ladder to build is wound: on one core, on
  // air-core forms of one diameter, or each on the core or form chosen for
  // it (inductor_choice.hpp), the user's calibrated cores in place of the
  // table's.
  std::optional<CoilRequest> inductors = std::nullopt;
  std::vector<ToroidCore> calibratedCores = {};
  // Whether an air coil's estimated Q (its copper's, with the skin effect)
  // and self-resonance (Medhurst's) replace its model in the analyses of
  // the ladder to build: when the options give the inductors no model of
  // their own. A toroid's copper Q leaves out the core's loss, an upper
  // bound, so its inductor keeps its model.
  bool coilModels = false;
  // Inductors wound as they ask, in place of the choice above (a parts
  // file's "winding"); the last one given for an element holds.
  std::vector<ElementCoilRequest> elementCoils = {};
  // The power every part of the ladder to build is rated for.
  std::optional<PowerSpec> power = std::nullopt;
};

// An inductor of the ladder to build as wound, and its copper's Q at the
// design's own frequency (the cutoff, the band's centre).
struct ElementWinding {
  int number = 0;  // Lk
  ToroidWinding winding;
  Real copperQ = 0;
};

// An inductor of the ladder to build as an air-core coil; its pitch gives
// the value exactly, so the ladder keeps its values.
struct ElementAirCoil {
  int number = 0;
  AirCoil coil;
  Real copperQ = 0;
};

struct StandardVariant {
  StandardLadder ladder;
  ResponseFigures figures;  // with the analysis' quality factors
};

struct VariantBuild {
  Variant variant = Variant::One;
  std::optional<StandardVariant> standard;
  std::optional<ToleranceResult> tolerance;
  std::optional<Sensitivity> sensitivity;  // of the ladder as built
  std::optional<StandardDesign> standardDesign;
  // The figures of the standard-part design's ladder (optimised, else
  // solved), with the analysis' part models.
  std::optional<ResponseFigures> builtFigures;
  std::optional<ToleranceAllocation> allocation;
  // The parts' self-resonances on the ladder as built, when any is known.
  std::optional<SelfResonanceCheck> selfResonances;
  // The plan the tolerance trials drew the ladder to build by: the options',
  // with the inductors' own tolerance or, wound on a core, its AL spread.
  std::optional<ToleranceSpec> trialPlan;
  // With a core: each inductor's winding, and the ladder with the values
  // the whole turns give, which is then the ladder to build.
  std::vector<ElementWinding> windings;
  std::optional<LadderNetwork> wound;
  std::vector<ElementAirCoil> airCoils;
  // With the choice left to the program: the inductors nothing carries.
  std::vector<int> unwoundInductors;
  // With coilModels and air coils: the analysis' models with each air coil's
  // own, those the analyses of the ladder to build take.
  std::optional<ElementModels> builtModels;
  // With --fix inductors: the capacitors solved against the wound inductors,
  // and the worst deviation from the ideal response that leaves.
  std::optional<Real> woundDeviationDb;
  // With a power: every element's stresses and ratings on the ladder to
  // build, its windings' too.
  std::vector<ElementRating> ratings;

  // The ladder one would build: the wound one, else the standard-part
  // design (optimised, else solved), else the snapped one, else `designed`,
  // the variant's own.
  const LadderNetwork& Built(const LadderNetwork& designed) const {
    if (wound)
      return *wound;
    return Unwound(designed);
  }
  // The models of the ladder one would build: its coils', else `analysis`.
  const ElementModels& BuiltModels(const ElementModels& analysis) const {
    return builtModels ? *builtModels : analysis;
  }
  // The same before the inductors are wound.
  const LadderNetwork& Unwound(const LadderNetwork& designed) const {
    if (standardDesign)
      return standardDesign->optimised ? standardDesign->optimised->network
                                       : standardDesign->solved.network;
    return standard ? standard->ladder.network() : designed;
  }
};

class BuildAnalysis {
 public:
  BuildAnalysis() = default;
  // `state` after its synthesis, `analysis` its DesignAnalysis.
  BuildAnalysis(const DesignState& state, const DesignAnalysis& analysis,
                const BuildOptions& options);

  const BuildOptions& options() const { return options_; }
  std::span<const VariantBuild> variants() const {
    return {variants_.data(), static_cast<std::size_t>(count_)};
  }

 private:
  BuildOptions options_;
  std::array<VariantBuild, 2> variants_{};
  int count_ = 0;
};

}  // namespace filtr
