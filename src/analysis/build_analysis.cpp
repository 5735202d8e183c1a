#include "analysis/build_analysis.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/band_geometry.hpp"
#include "base/units.hpp"

namespace filtr {

namespace {

// Every inductor of the ladder to build wound on the core, and the ladder of
// the values their whole turns give.
void Wind(const DesignState& state, const ToroidCore& core, VariantBuild& build,
          const LadderNetwork& designed, const ElementModels& models, bool solveCapacitors) {
  LadderNetwork wound = build.Unwound(designed);
  for (LadderBranch& b : wound.branches()) {
    for (LadderElement& e : b.elements()) {
      if (e.kind != ElementKind::Inductor || !(e.value > 0) || !std::isfinite(e.value))
        continue;
      const ToroidWinding winding = WindOnToroid(core, e.value);
      build.windings.push_back(
          {.number = e.number, .winding = winding, .copperQ = WireQ(winding, DesignHertz(state))});
      e.value = winding.wound.henries;
    }
  }
  if (solveCapacitors) {
    DeviatedLadder solved = SolveFreeParts(state, designed, wound, models, FixedParts::Inductors);
    build.woundDeviationDb = solved.deviationDb;
    wound = std::move(solved.network);
  }
  build.wound = std::move(wound);
}

// Every inductor of the ladder to build as an air-core coil on the form.
void WindAir(const DesignState& state, Real formMm, VariantBuild& build,
             const LadderNetwork& designed) {
  for (const LadderBranch& b : build.Built(designed).branches()) {
    for (const LadderElement& e : b.elements()) {
      if (e.kind != ElementKind::Inductor || !(e.value > 0) || !std::isfinite(e.value))
        continue;
      AirCoil coil = WindAirCoil(e.value, formMm);
      coil.henries = coil.fit == AirCoilFit::OutOfReach ? e.value : coil.henries;
      const Real q = coil.fit == AirCoilFit::OutOfReach
                         ? 0
                         : CopperQ(coil.wire, coil.wireLengthMm, coil.henries, DesignHertz(state));
      build.airCoils.push_back({.number = e.number, .coil = coil, .copperQ = q});
    }
  }
}

// The plan of the trials of the ladder to build: every inductor within its
// own tolerance, given or its core's AL spread, the other parts within the
// plan's.
ToleranceSpec TrialPlanFor(ToleranceSpec plan, const LadderNetwork& built,
                           const VariantBuild& build) {
  if (!plan.inductorPercent && !build.windings.empty())
    plan.inductorPercent = build.windings.front().winding.core.mix->alTolerancePercent;
  if (!plan.inductorPercent)
    return plan;
  plan.elementPercent.clear();
  for (const LadderBranch& b : built.branches()) {
    if (IsDirectConnection(b))
      continue;
    for (const LadderElement& e : b.elements())
      plan.elementPercent.push_back(e.kind == ElementKind::Inductor ? *plan.inductorPercent
                                                                    : plan.percent);
  }
  return plan;
}

// The frequencies the harmonic stresses are taken at: the figures' stopband
// points, a lowpass' harmonics and the mask's stopband frequency, each once.
std::vector<Real> StopbandPoints(const ResponseFigures& figures, std::optional<Real> maskHertz) {
  std::vector<Real> hertz;
  for (int i = 0; i < figures.stopbandCount; ++i)
    hertz.push_back(figures.stopband[i].hertz);
  for (int i = 0; i < figures.harmonicCount; ++i)
    hertz.push_back(figures.harmonics[i].hertz);
  if (maskHertz)
    hertz.push_back(*maskHertz);
  std::sort(hertz.begin(), hertz.end());
  hertz.erase(std::unique(hertz.begin(), hertz.end()), hertz.end());
  return hertz;
}

// Every part of the ladder to build rated for the power, its windings with it.
void Rate(const DesignState& state, const PowerSpec& power, const VariantAnalysis& v,
          std::optional<Real> maskHertz, const ElementModels& models, VariantBuild& build) {
  build.ratings = RateParts(build.Built(v.network), models, power, DesignedPassbands(state),
                            StopbandPoints(v.figures, maskHertz));
  for (ElementRating& r : build.ratings) {
    if (r.kind != ElementKind::Inductor)
      continue;
    for (const ElementWinding& w : build.windings)
      if (w.number == r.number)
        RateWinding(r, w.winding);
    for (const ElementAirCoil& c : build.airCoils)
      if (c.number == r.number && c.coil.fit != AirCoilFit::OutOfReach)
        RateWire(r, c.coil.wire);
  }
}

}  // namespace

BuildAnalysis::BuildAnalysis(const DesignState& state, const DesignAnalysis& analysis,
                             const BuildOptions& options)
    : options_(options) {
  for (const VariantAnalysis& v : analysis.variants()) {
    VariantBuild& build = variants_[count_++];
    build.variant = v.variant;
    const ElementModels& models = analysis.models().For(v.variant);
    if (options.series) {
      StandardLadder ladder(v.network, *options.series);
      ResponseFigures figures = MeasureFigures(state, LadderResponse(ladder.network(), models));
      if (analysis.maskHertz())
        MeasureMaskPoint(figures, LadderResponse(ladder.network(), models), *analysis.maskHertz());
      build.standard = StandardVariant{.ladder = ladder, .figures = figures};
      if (options.fixed || options.search == StandardSearch::Neighbours) {
        build.standardDesign = DesignWithStandardParts(
            state, v.network, models, *options.series, options.fixed.value_or(FixedParts::All),
            options.search, options.tolerance ? options.tolerance->mask : std::nullopt);
      }
    }
    if (options.airFormMm)
      WindAir(state, *options.airFormMm, build, v.network);
    if (options.toroid) {
      Wind(state, *options.toroid, build, v.network, models,
           options.fixed == FixedParts::Inductors);
    }
    const LadderNetwork* const built = &build.Built(v.network);
    if (build.standardDesign || build.wound) {
      const LadderResponse response(*built, models);
      build.builtFigures = MeasureFigures(state, response);
      if (analysis.maskHertz())
        MeasureMaskPoint(*build.builtFigures, response, *analysis.maskHertz());
    }
    if (options.tolerance) {
      build.trialPlan = TrialPlanFor(*options.tolerance, *built, build);
      build.tolerance = AnalyseTolerance(state, *built, models, *build.trialPlan);
    }
    if (options.tolerance && options.tolerance->mask && options.targetYieldPercent) {
      build.allocation =
          AllocateTolerances(state, *built, models, *build.trialPlan, *options.targetYieldPercent);
    }
    Real highest = 0;
    for (int i = 0; i < v.figures.stopbandCount; ++i)
      highest = std::max(highest, v.figures.stopband[i].hertz);
    if (options.tolerance && options.tolerance->mask)
      highest = std::max(highest, options.tolerance->mask->stopbandHertz);
    build.selfResonances = CheckSelfResonances(*built, models, highest);
    if (options.sensitivity == SensitivityRequest::PerElement)
      build.sensitivity = MeasureSensitivity(state, *built, models);
    if (options.power)
      Rate(state, *options.power, v, analysis.maskHertz(), models, build);
  }
}

}  // namespace filtr
