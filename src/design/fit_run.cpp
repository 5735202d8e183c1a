#include "design/fit_run.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/standard_series.hpp"
#include "base/concat.hpp"
#include "base/printable_text.hpp"
#include "base/units.hpp"
#include "design/json_text.hpp"

namespace filtr {

namespace {

constexpr std::uintmax_t kLargestMeasurement = 256 * 1024 * 1024;

// The tolerance the element was bought or wound to.
Real ToleranceOf(const DesignRun& run, Variant variant, const FittedElement& e) {
  if (run.request.build.tolerance)
    return run.request.build.tolerance->percent;
  if (e.kind == ElementKind::Inductor) {
    for (const ElementWinding& w : run.BuildOf(variant).windings)
      if (w.number == e.number)
        return w.winding.core.mix->alTolerancePercent;
  }
  return kDefaultTolerance;
}

// The changes one can make to each part the fit determined: a winding's
// turns, two either side, and its turns spread to the value; a capacitor
// swapped for the standard value nearest its value (the value itself
// without a series) or given the one nearest its shortfall in parallel; any
// other part set to its value.
std::vector<PartEdit> EditsOf(const FitRun& f) {
  const std::optional<StandardSeries>& series = f.run.request.build.series;
  const auto standard = [&](Real farads) {
    std::vector<Real> values;
    if (!series)
      return std::vector<Real>{farads};
    const SnappedValue snapped = SnapToSeries(farads * kPicoPerUnit, *series);
    if (snapped.status == SnapStatus::Snapped)
      values.push_back(snapped.standard / kPicoPerUnit);
    return values;
  };
  std::vector<PartEdit> edits;
  for (const FittedElement& e : f.fit.elements) {
    if (!e.determined)
      continue;
    PartEdit part;
    part.kind = e.kind;
    part.number = e.number;
    if (e.kind == ElementKind::Inductor) {
      const ElementWinding* wound = nullptr;
      for (const ElementWinding& w : f.run.BuildOf(f.variant).windings)
        if (w.number == e.number)
          wound = &w;
      if (wound != nullptr) {
        // The core's AL, and the turns the fitted value is of it.
        const int turns = wound->winding.wound.turns;
        const Real al = wound->winding.core.alNanohenries / kNanoPerUnit;
        const Real apparent = std::sqrt(e.fitted / al);
        for (int t = std::max(1, turns - 2); t <= turns + 2; ++t) {
          if (std::abs(t - apparent) < 0.5)
            continue;  // the turns it has
          edits.push_back({.kind = e.kind,
                           .number = e.number,
                           .action = ChangeAction::Turns,
                           .value = al * t * t,
                           .turns = t,
                           .added = 0,
                           .apparentTurns = apparent});
        }
        edits.push_back({.kind = e.kind,
                         .number = e.number,
                         .action = ChangeAction::Spread,
                         .value = e.nominal,
                         .turns = turns,
                         .added = 0,
                         .apparentTurns = apparent});
      } else {
        PartEdit edit = part;
        edit.value = e.nominal;
        edits.push_back(edit);
      }
      continue;
    }
    for (const Real v : standard(e.nominal)) {
      PartEdit edit = part;
      edit.value = v;
      edits.push_back(edit);
    }
    if (e.fitted < e.nominal) {
      for (const Real p : standard(e.nominal - e.fitted)) {
        edits.push_back({.kind = e.kind,
                         .number = e.number,
                         .action = ChangeAction::Parallel,
                         .value = e.fitted + p,
                         .turns = 0,
                         .added = p,
                         .apparentTurns = 0});
      }
    }
  }
  return edits;
}

}  // namespace

MeasurementRead ReadMeasurement(const std::filesystem::path& path) {
  std::string text;
  if (auto problem = ReadWholeFile(path, kLargestMeasurement, "a measurement", text))
    return {.problem = Concat(path.string(), ": ", *problem), .data = {}};
  TouchstoneRead read = ReadTouchstone(text);
  if (read.status != TouchstoneStatus::Read)
    return {.problem = Concat(path.string(), ": ", read.message), .data = {}};
  return {.problem = std::nullopt, .data = std::move(read.data)};
}

FitRunOutcome RunFit(const DesignRequest& request, Variant variant, LadderChoice ladder,
                     const std::filesystem::path& measured, const FitSettings& settings) {
  const MeasurementRead read = ReadMeasurement(measured);
  if (read.problem)
    return {.refusal = read.problem, .fit = std::nullopt};
  DesignRunOutcome designed = RunDesign(request);
  if (!designed.run)
    return {.refusal = std::move(designed.refusal), .fit = std::nullopt};
  FitRunOutcome out = FitMeasurement(std::move(*designed.run), variant, ladder, read.data,
                                     PrintableText(measured.filename().string()), settings);
  if (out.fit)
    out.fit->run.inputs.push_back({.what = "the measurement", .path = measured});
  return out;
}

FitRunOutcome FitMeasurement(DesignRun run, Variant variant, LadderChoice ladder,
                             const TouchstoneData& measured, std::string name,
                             const FitSettings& settings) {
  if (run.analysis.variants().size() < static_cast<std::size_t>(variant))
    return {.refusal = "--variant: this design has one variant", .fit = std::nullopt};
  const std::optional<ResponseMask> mask =
      run.request.build.tolerance ? run.request.build.tolerance->mask : std::nullopt;
  FitRunOutcome out;
  FitRun& f = out.fit.emplace(FitRun{.run = std::move(run),
                                     .variant = variant,
                                     .nominal = {},
                                     .measured = measured,
                                     .measuredName = std::move(name),
                                     .settings = settings,
                                     .fit = {},
                                     .judgements = {},
                                     .changes = {}});
  f.nominal = ChosenLadder(f.run, variant, ladder);
  f.fit = FitLadder(*f.nominal.network, f.run.analysis.quality(),
                    {.measured = measured, .settings = settings});
  if (std::none_of(f.fit.elements.begin(), f.fit.elements.end(),
                   [](const FittedElement& e) { return e.determined; })) {
    return {.refusal = Concat(f.measuredName,
                              ": the measured band shows none of the parts' values; measure "
                              "across the passband and its edges"),
            .fit = std::nullopt};
  }
  for (const FittedElement& e : f.fit.elements) {
    const Real tolerance = ToleranceOf(f.run, variant, e);
    const bool off = e.determined && std::abs(e.deviationPercent) > tolerance &&
                     std::abs(e.deviationPercent) > kOffErrors * e.standardErrorPercent;
    f.judgements.push_back({.tolerancePercent = tolerance, .off = off});
  }
  const ResponseDeviation deviation(f.run.state, f.run.VariantOf(variant).network,
                                    FittedModels(f.fit), mask);
  const Real target = mask ? 0 : deviation.Of(*f.nominal.network) + kChangeMarginDb;
  const std::vector<PartEdit> edits = EditsOf(f);
  f.changes = PlanChanges(deviation, f.fit.fitted, edits, target);
  return out;
}

}  // namespace filtr
