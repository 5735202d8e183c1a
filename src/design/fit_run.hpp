// A built filter's measurement fitted to the ladder it was built as: the step
// of `filtr fit` (cli/design_command.hpp). The design is run as `filtr
// design` runs it (design_run.hpp); the nominal ladder is the one its
// outputs would show for the variant (the one to build, or the designed one
// with --ladder designed: design/built_ladder.hpp), and the parts' Qs the
// analysis' (constant per kind: the fit has no other models). The
// measurement is a two-port Touchstone file
// (analysis/touchstone_reader.hpp), port 1 at the ladder's source end.
//
// Each fitted element is judged against its tolerance: --tolerance when
// given, else a wound inductor's core's AL spread, else kDefaultTolerance. A
// part is off when its deviation is beyond its tolerance and beyond twice its
// standard error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_changes.hpp"
#include "analysis/ladder_fit.hpp"
#include "design/built_ladder.hpp"
#include "design/design_run.hpp"

namespace filtr {

inline constexpr Real kDefaultTolerance = 5;
inline constexpr Real kOffErrors = 2;  // standard errors a deviation must exceed
inline constexpr Real kChangeMarginDb = 0.1;

struct FitJudgement {
  Real tolerancePercent = 0;
  bool off = false;  // beyond its tolerance and its fit's uncertainty
};

struct FitRun {
  DesignRun run;
  Variant variant = Variant::One;
  ExportedLadder nominal;  // into `run`
  TouchstoneData measured;
  std::string measuredName;  // the file's name, printable
  FitSettings settings;
  LadderFit fit;
  std::vector<FitJudgement> judgements;  // one per fit.elements
  // What to change: the built ladder (every part as fitted, the fitted Qs)
  // judged against the variant's designed response or --mask; the target
  // the ladder to build's own deviation and kChangeMarginDb, or the mask.
  ChangePlan changes;
};

struct FitRunOutcome {
  std::optional<std::string> refusal;  // the message, without the command's prefix
  std::optional<FitRun> fit;
};

// A two-port Touchstone file, or why it cannot be read ("PATH: line 3: ...").
struct MeasurementRead {
  std::optional<std::string> problem;
  TouchstoneData data;
};
MeasurementRead ReadMeasurement(const std::filesystem::path& path);

// The measurement of the file `measured` fitted to the design of `request`.
FitRunOutcome RunFit(const DesignRequest& request, Variant variant, LadderChoice ladder,
                     const std::filesystem::path& measured, const FitSettings& settings);

// The same of a measurement at hand, named `name`, and a design already run.
FitRunOutcome FitMeasurement(DesignRun run, Variant variant, LadderChoice ladder,
                             const TouchstoneData& measured, std::string name,
                             const FitSettings& settings);

}  // namespace filtr
