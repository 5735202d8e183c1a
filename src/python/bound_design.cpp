#include "python/bound_design.hpp"

#include <stdexcept>
#include <utility>

#include "batch/checked_synthesis.hpp"
#include "batch/design_json.hpp"
#include "batch/design_summary.hpp"
#include "batch/kicad_schematic.hpp"
#include "batch/prepared_analysis.hpp"
#include "batch/spice_netlist.hpp"
#include "batch/sweep_files.hpp"
#include "python/report_bytes.hpp"

namespace filtr {

namespace {

constexpr std::string_view kWarningPrefix = "warning: ";

// The request of `filtr design` with these arguments; a usage error throws.
ParseOutcome Parsed(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"design"};
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  ParseOutcome outcome = ParseDesignRequest(static_cast<int>(argv.size()), argv.data());
  if (outcome.status == ParseStatus::UsageError)
    throw std::invalid_argument(outcome.message);
  if (outcome.status != ParseStatus::Run)
    throw std::invalid_argument("--help and --version are no options of a design");
  return outcome;
}

std::vector<std::string> WithoutPrefix(std::vector<std::string> warnings) {
  for (std::string& warning : warnings) {
    if (warning.starts_with(kWarningPrefix))
      warning.erase(0, kWarningPrefix.size());
  }
  return warnings;
}

DesignState Synthesized(DesignState state) {
  if (const auto refusal = CheckAndSynthesize(state))
    throw std::invalid_argument(*refusal);
  return state;
}

PreparedAnalysis Prepared(const DesignRequest& request, const DesignState& state) {
  PreparedAnalysis prepared = PrepareAnalysis(request, state);
  if (prepared.refusal)
    throw std::invalid_argument(*prepared.refusal);
  return prepared;
}

std::vector<std::string> WithWarning(std::vector<std::string> warnings,
                                     const std::optional<std::string>& warning) {
  if (warning)
    warnings.push_back(*warning);
  return warnings;
}

// The variant's sweep with the analysis' part models, as the sweep files take it.
VariantSweep SweepOf(const DesignAnalysis& analysis, const VariantAnalysis& v,
                     const SweepPlan& plan) {
  VariantSweep sweep{.variant = v.variant, .network = &v.network, .table = ResponseTable(plan)};
  sweep.table.Compute(LadderResponse(v.network, analysis.models().For(v.variant)));
  return sweep;
}

}  // namespace

BoundDesign::BoundDesign(std::vector<std::string> arguments)
    : BoundDesign(arguments, Parsed(arguments)) {}

BoundDesign::BoundDesign(std::vector<std::string> arguments, ParseOutcome outcome)
    : arguments_(std::move(arguments)),
      request_(std::move(outcome.request)),
      state_(Synthesized(request_.state)),
      prepared_(Prepared(request_, state_)),
      warnings_(WithoutPrefix(WithWarning(std::move(outcome.warnings), prepared_.warning))),
      analysis_(state_, prepared_.models, request_.refine),
      build_(state_, analysis_, request_.build) {}

SweepPlan BoundDesign::plan() const {
  return prepared_.plan;
}

PartModels BoundDesign::ModelsOf(const std::vector<std::string>& arguments) const {
  const DesignRequest request = RequestOf(arguments);
  PartModelsOutcome outcome = ResolvePartModels(request.parts, request.quality, state_);
  if (outcome.problem)
    throw std::invalid_argument(*outcome.problem);
  return outcome.models;
}

DesignRequest BoundDesign::RequestOf(const std::vector<std::string>& arguments) {
  return Parsed(arguments).request;
}

std::string BoundDesign::Json() const {
  return DesignJson(state_, analysis_, build_, request_.stopband);
}

std::string BoundDesign::Summary(SummaryLanguage language) const {
  return DesignSummary(state_, analysis_, build_, language, request_.stopband);
}

std::string BoundDesign::Csv() const {
  std::vector<VariantSweep> sweeps;
  for (const VariantAnalysis& v : analysis_.variants())
    sweeps.push_back(SweepOf(analysis_, v, plan()));
  return SweepCsv(sweeps);
}

std::string BoundDesign::Touchstone(Variant variant) const {
  const auto index = static_cast<std::size_t>(variant) - 1;
  if (index >= analysis_.variants().size())
    throw std::out_of_range("the design has no such variant");
  const VariantAnalysis& v = analysis_.variants()[index];
  return TouchstoneText(state_, analysis_, SweepOf(analysis_, v, plan()));
}

std::string BoundDesign::Spice(std::string_view fileName) const {
  return SpiceNetlist(state_, analysis_, plan(), SpiceResultsName(fileName));
}

std::string BoundDesign::Kicad(Variant variant) const {
  const auto index = static_cast<std::size_t>(variant) - 1;
  if (index >= analysis_.variants().size())
    throw std::out_of_range("the design has no such variant");
  return KicadSchematic(state_,
                        LadderToBuild(analysis_.variants()[index], build_.variants()[index]));
}

std::string BoundDesign::Report() const {
  return ReportBytes(state_);
}

}  // namespace filtr
