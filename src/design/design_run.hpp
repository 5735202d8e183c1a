// One design from its request to the analyses of the ladders as built: the
// step both front ends take, the command (cli/design_command.hpp) and the
// Python module, so that neither repeats a step of it and both refuse the
// same requests in the same words.
//
// RunDesign checks and synthesises the design (design/checked_synthesis.hpp),
// resolves its part models and fits the sweep to a measured part's range
// (design/prepared_analysis.hpp), analyses every variant (DesignAnalysis) and
// then the ladders one would build (BuildAnalysis: standard values, solved
// and optimised parts, tolerance trials, sensitivities, self-resonances).
// A refused request is the message without the command's "filtr design: "
// prefix and no run; a three-port request is refused (design/three_port_run.hpp
// runs it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/build_analysis.hpp"
#include "analysis/design_analysis.hpp"
#include "analysis/frequency_sweep.hpp"
#include "design/design_request.hpp"
#include "design/part_options.hpp"
#include "model/design_state.hpp"

namespace filtr {

struct DesignRun {
  DesignRequest request;
  DesignState state;  // synthesised
  // The sweep of the files and plots: --sweep and --log, or the design's
  // default, within a measured part's range.
  SweepPlan plan;
  // "warning: ..." lines of the run (the sweep narrowed to a measured part).
  std::vector<std::string> warnings;
  DesignAnalysis analysis;
  BuildAnalysis build;
  std::vector<InputFile> inputs;  // the files the run read (the parts file, measurements)

  // The analyses of one variant (One or Two, of a kind with two).
  const VariantAnalysis& VariantOf(Variant variant) const;
  const VariantBuild& BuildOf(Variant variant) const;
};

struct DesignRunOutcome {
  std::optional<std::string> refusal;  // the message, when the request is refused
  std::optional<DesignRun> run;        // otherwise
};

DesignRunOutcome RunDesign(const DesignRequest& request);

}  // namespace filtr
