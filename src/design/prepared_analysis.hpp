// The step of `filtr design` between the synthesis and the analysis: the
// part models of the request (the options and the parts file, with its
// measured parts read) and the sweep of the files and plots, within the range
// a measured part is known over. An asked --sweep that leaves that range is
// refused; the default sweep is narrowed to it, with a warning. An analysis
// that varies or solves element values (--tolerance, --fix, --optimise,
// --sensitivity, --refine) is refused with a measured part, which is known
// over its measured range alone. The batch command and the Python module
// both take this step, so that they refuse the same requests in the same
// words.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/frequency_sweep.hpp"
#include "analysis/part_models.hpp"
#include "design/design_request.hpp"
#include "design/part_options.hpp"

namespace filtr {

struct PreparedAnalysis {
  std::optional<std::string> refusal;  // the message, without the command's prefix
  PartModels models;
  SweepPlan plan;
  std::optional<std::string> warning;     // the sweep narrowed ("warning: ...")
  std::vector<InputFile> inputs;          // the parts file and the measurements read
  std::vector<ElementCoilRequest> coils;  // the parts file's windings
};

// `state` the request's, after its synthesis.
PreparedAnalysis PrepareAnalysis(const DesignRequest& request, const DesignState& state);

}  // namespace filtr
