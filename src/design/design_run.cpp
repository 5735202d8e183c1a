#include "design/design_run.hpp"

#include <utility>

#include "design/checked_synthesis.hpp"
#include "design/prepared_analysis.hpp"

namespace filtr {

const VariantAnalysis& DesignRun::VariantOf(Variant variant) const {
  return analysis.variants()[static_cast<std::size_t>(variant) - 1];
}

const VariantBuild& DesignRun::BuildOf(Variant variant) const {
  return build.variants()[static_cast<std::size_t>(variant) - 1];
}

DesignRunOutcome RunDesign(const DesignRequest& request) {
  DesignState state = request.state;
  if (auto refusal = CheckAndSynthesize(state))
    return {.refusal = std::move(refusal), .run = std::nullopt};
  PreparedAnalysis prepared = PrepareAnalysis(request, state);
  if (prepared.refusal)
    return {.refusal = std::move(prepared.refusal), .run = std::nullopt};
  std::vector<std::string> warnings;
  if (prepared.warning)
    warnings.push_back(std::move(*prepared.warning));
  DesignAnalysis analysis(state, prepared.models, request.refine);
  BuildAnalysis build(state, analysis, request.build);
  DesignRunOutcome outcome;
  outcome.run.emplace(DesignRun{.request = request,
                                .state = std::move(state),
                                .plan = prepared.plan,
                                .warnings = std::move(warnings),
                                .analysis = std::move(analysis),
                                .build = std::move(build)});
  return outcome;
}

}  // namespace filtr
