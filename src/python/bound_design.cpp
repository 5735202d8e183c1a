#include "python/bound_design.hpp"

#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include "base/printable_text.hpp"
#include "outputs/bill_of_materials.hpp"
#include "outputs/design_json.hpp"
#include "outputs/design_summary.hpp"
#include "outputs/kicad_schematic.hpp"
#include "outputs/spice_netlist.hpp"
#include "outputs/sweep_files.hpp"
#include "report/report_text.hpp"

namespace filtr {

namespace {

constexpr std::string_view kWarningPrefix = "warning: ";

std::vector<std::string> WithoutPrefix(std::vector<std::string> warnings) {
  for (std::string& warning : warnings) {
    if (warning.starts_with(kWarningPrefix))
      warning.erase(0, kWarningPrefix.size());
  }
  return warnings;
}

DesignRun Ran(const DesignRequest& request) {
  DesignRunOutcome outcome = RunDesign(request);
  if (outcome.refusal)
    throw std::invalid_argument(PrintableText(*outcome.refusal));
  return std::move(*outcome.run);
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Variant Checked(const DesignRun& run, Variant variant) {
  if (static_cast<std::size_t>(variant) - 1 >= run.analysis.variants().size())
    throw std::out_of_range("the design has no such variant");
  return variant;
}

// The sweeps as a file holds them, or ValueError for a point beyond what the
// analysis holds.
template <typename Sweeps>
const Sweeps& Held(const Sweeps& sweeps) {
  if (const std::optional<std::string> unheld = UnheldSweep(sweeps))
    throw std::invalid_argument(*unheld);
  return sweeps;
}

}  // namespace

ParseOutcome BoundDesign::Parsed(const std::vector<GivenOption>& options) {
  ParseOutcome outcome = ReadDesignRequest(options);
  if (outcome.status != ParseStatus::Run)
    throw std::invalid_argument(PrintableText(outcome.message));
  return outcome;
}

ParseOutcome BoundDesign::WithLadder(ParseOutcome outcome, std::optional<LadderNetwork> ladder) {
  if (ladder) {
    if (outcome.outputs.reportPath || outcome.request.refine == RefinementRequest::Refine)
      throw std::invalid_argument("refine: it refines the designed coupled-resonator ladder");
    outcome.request.ladder = std::move(ladder);
  }
  return outcome;
}

BoundDesign::BoundDesign(std::vector<GivenOption> options, std::optional<LadderNetwork> ladder)
    : BoundDesign(options, WithLadder(Parsed(options), std::move(ladder))) {}

BoundDesign::BoundDesign(const std::vector<GivenOption>& options, ParseOutcome outcome)
    : arguments_(ArgumentsOf(options)),
      outputs_(outcome.outputs),
      run_(Ran(outcome.request)),
      warnings_(WithoutPrefix(Joined(std::move(outcome.warnings), run_.warnings))) {}

PartModels BoundDesign::ModelsOf(const std::vector<GivenOption>& options) const {
  const DesignRequest request = Parsed(options).request;
  PartModelsOutcome outcome = ResolvePartModels(request.parts, request.quality, run_.state);
  if (outcome.problem)
    throw std::invalid_argument(PrintableText(*outcome.problem));
  return outcome.models;
}

std::string BoundDesign::Json() const {
  return DesignJson(run_.state, run_.analysis, run_.build, run_.request.stopband);
}

std::string BoundDesign::Summary(SummaryLanguage language) const {
  return DesignSummary(run_.state, run_.analysis, run_.build, language, run_.request.stopband);
}

std::string BoundDesign::Csv(LadderChoice ladder) const {
  return SweepCsv(Held(SweepsOf(run_, ladder)));
}

std::string BoundDesign::Touchstone(Variant variant, TouchstoneVersion version,
                                    LadderChoice ladder) const {
  const VariantSweep sweep = SweepOf(run_, Checked(run_, variant), ladder);
  Held(std::span(&sweep, 1));
  return TouchstoneText(run_.state, run_.analysis, sweep, version);
}

std::string BoundDesign::Spice(std::string_view fileName, LadderChoice ladder) const {
  return SpiceNetlist(run_, ladder, SpiceResultsName(fileName));
}

std::string BoundDesign::Bom(Variant variant, LadderChoice ladder) const {
  return BillOfMaterials(run_, Checked(run_, variant), ladder);
}

std::string BoundDesign::Kicad(Variant variant, LadderChoice ladder) const {
  const Variant checked = Checked(run_, variant);
  const std::vector<KicadField> fields = ladder == LadderChoice::ToBuild
                                             ? PartFieldsOf(run_.BuildOf(checked))
                                             : std::vector<KicadField>();
  return KicadSchematic(run_.state, ChosenLadder(run_, checked, ladder), fields);
}

std::string BoundDesign::Report() const {
  return ReportText(run_.state);
}

}  // namespace filtr
