#include "design/fit_run.hpp"

#include <cmath>

#include "base/concat.hpp"
#include "base/printable_text.hpp"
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

}  // namespace

FitRunOutcome RunFit(const DesignRequest& request, Variant variant, LadderChoice ladder,
                     const std::filesystem::path& measured, Real floorDb) {
  std::string text;
  if (auto problem = ReadWholeFile(measured, kLargestMeasurement, "a measurement", text))
    return {.refusal = Concat(measured.string(), ": ", *problem), .fit = std::nullopt};
  const TouchstoneRead read = ReadTouchstone(text);
  if (read.status != TouchstoneStatus::Read)
    return {.refusal = Concat(measured.string(), ": ", read.message), .fit = std::nullopt};
  DesignRunOutcome designed = RunDesign(request);
  if (!designed.run)
    return {.refusal = std::move(designed.refusal), .fit = std::nullopt};
  if (designed.run->analysis.variants().size() < static_cast<std::size_t>(variant))
    return {.refusal = "--variant: this design has one variant", .fit = std::nullopt};
  FitRunOutcome out;
  FitRun& f = out.fit.emplace(FitRun{.run = std::move(*designed.run),
                                     .variant = variant,
                                     .nominal = {},
                                     .measuredName = PrintableText(measured.filename().string()),
                                     .floorDb = floorDb,
                                     .fit = {},
                                     .judgements = {}});
  f.nominal = ChosenLadder(f.run, variant, ladder);
  f.run.inputs.push_back({.what = "the measurement", .path = measured});
  f.fit = FitLadder(*f.nominal.network, f.run.analysis.quality(),
                    {.measured = read.data, .floorDb = floorDb, .fitQ = true});
  for (const FittedElement& e : f.fit.elements) {
    const Real tolerance = ToleranceOf(f.run, variant, e);
    const bool off = e.determined && std::abs(e.deviationPercent) > tolerance &&
                     std::abs(e.deviationPercent) > kOffErrors * e.standardErrorPercent;
    f.judgements.push_back({.tolerancePercent = tolerance, .off = off});
  }
  return out;
}

}  // namespace filtr
