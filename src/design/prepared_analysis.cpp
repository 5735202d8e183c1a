#include "design/prepared_analysis.hpp"

#include <algorithm>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"

namespace filtr {

namespace {

// "0.500 to 60.000 MHz", as the summary states a range.
std::string MeasuredRangeText(const PartModels& models) {
  return Concat(FixedText(models.lowestHertz() / kHertzPerMHz, 3), " to ",
                FixedText(models.highestHertz() / kHertzPerMHz, 3), " MHz");
}

std::optional<std::string> MeasuredPartConflict(const DesignRequest& r, const PartModels& models) {
  const MeasuredPart* measured = models.AnyMeasured();
  if (measured == nullptr)
    return std::nullopt;
  const BuildOptions& b = r.build;
  const char* option = b.tolerance                                       ? "--tolerance"
                       : b.fixed                                         ? "--fix"
                       : b.search == StandardSearch::Neighbours          ? "--optimise"
                       : b.sensitivity == SensitivityRequest::PerElement ? "--sensitivity"
                       : r.refine == RefinementRequest::Refine           ? "--refine"
                                                                         : nullptr;
  if (option == nullptr)
    return std::nullopt;
  return Concat(option, ": not with a measured part (", measured->source(),
                "), which is known over its measured range alone; give the part a model "
                "(q, qAtMHz, qLaw, srfMHz) for it");
}

// The plan within the measured parts' range, or the refusal.
std::optional<std::string> FitSweep(const DesignRequest& r, const PartModels& models,
                                    PreparedAnalysis& prepared) {
  SweepPlan& plan = prepared.plan;
  const Real low = models.lowestHertz(), high = models.highestHertz();
  const Real start = plan.startMHz * kHertzPerMHz, stop = plan.stopMHz * kHertzPerMHz;
  if (start >= low && stop <= high)
    return std::nullopt;
  if (r.sweep) {
    return Concat("--sweep: the measured parts are known from ", MeasuredRangeText(models),
                  " only; sweep within that range");
  }
  plan.startMHz = std::max(start, low) / kHertzPerMHz;
  plan.stopMHz = std::min(stop, high) / kHertzPerMHz;
  if (!(plan.startMHz < plan.stopMHz)) {
    return Concat("the measured parts are known from ", MeasuredRangeText(models),
                  ", outside the design's sweep; measure them over the design's band");
  }
  prepared.warning = Concat("warning: the sweep is narrowed to ", MeasuredRangeText(models),
                            ", where the measured parts are known");
  return std::nullopt;
}

}  // namespace

PreparedAnalysis PrepareAnalysis(const DesignRequest& request, const DesignState& state) {
  PreparedAnalysis prepared;
  PartModelsOutcome parts =
      request.ladder
          ? ResolvePartModels(request.parts, request.quality, state, std::span(&*request.ladder, 1))
          : ResolvePartModels(request.parts, request.quality, state);
  if (parts.problem) {
    prepared.refusal = std::move(parts.problem);
    return prepared;
  }
  prepared.models = std::move(parts.models);
  prepared.inputs = std::move(parts.inputs);
  prepared.coils = std::move(parts.coils);
  prepared.refusal = MeasuredPartConflict(request, prepared.models);
  if (prepared.refusal)
    return prepared;
  prepared.plan = request.sweep.value_or(DefaultSweep(state));
  prepared.plan.scale = request.sweepScale;
  prepared.refusal = FitSweep(request, prepared.models, prepared);
  return prepared;
}

}  // namespace filtr
