#include "analysis/build_analysis.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/band_geometry.hpp"
#include "base/units.hpp"

namespace filtr {

namespace {

// Every inductor of the ladder to build wound as `choose` has it (nothing:
// left as it is), and, when
// any is wound on a toroid, the ladder of the values their whole turns give
// (an air coil's pitch gives its value as it is).
template <typename Choose>
void Wind(const DesignState& state, VariantBuild& build, const LadderNetwork& designed,
          const ElementModels& models, bool solveCapacitors, Choose choose) {
  const Real hertz = DesignHertz(state);
  LadderNetwork wound = build.Unwound(designed);
  for (LadderBranch& b : wound.branches()) {
    for (LadderElement& e : b.elements()) {
      if (e.kind != ElementKind::Inductor || !(e.value > 0) || !std::isfinite(e.value))
        continue;
      const std::optional<InductorChoice> chosen = choose(e);
      if (!chosen)
        continue;
      const InductorChoice& c = *chosen;
      if (c.toroid) {
        build.windings.push_back(
            {.number = e.number, .winding = *c.toroid, .copperQ = WireQ(*c.toroid, hertz)});
        e.value = c.toroid->wound.henries;
      } else if (c.air) {
        AirCoil coil = *c.air;
        const bool carried = coil.fit != AirCoilFit::OutOfReach;
        coil.henries = carried ? coil.henries : e.value;
        const Real q = carried ? CopperQ(coil.wire, coil.wireLengthMm, coil.henries, hertz) : 0;
        build.airCoils.push_back({.number = e.number, .coil = coil, .copperQ = q});
      } else {
        build.unwoundInductors.push_back(e.number);
      }
    }
  }
  if (build.windings.empty())
    return;
  if (solveCapacitors) {
    DeviatedLadder solved = SolveFreeParts(state, designed, wound, models, FixedParts::Inductors);
    build.woundDeviationDb = solved.deviationDb;
    wound = std::move(solved.network);
  }
  build.wound = std::move(wound);
}

// The plan of the trials of the ladder to build: every inductor within its
// own tolerance, given or its core's AL spread, the other parts within the
// plan's.
ToleranceSpec TrialPlanFor(ToleranceSpec plan, const LadderNetwork& built,
                           const VariantBuild& build) {
  if (!plan.inductorPercent && build.windings.empty())
    return plan;
  const auto spread = [&](const LadderElement& e) {
    if (plan.inductorPercent)
      return *plan.inductorPercent;
    for (const ElementWinding& w : build.windings)
      if (w.number == e.number)
        return w.winding.core.mix->alTolerancePercent;
    return plan.percent;
  };
  plan.elementPercent.clear();
  for (const LadderBranch& b : built.branches()) {
    if (IsDirectConnection(b))
      continue;
    for (const LadderElement& e : b.elements())
      plan.elementPercent.push_back(e.kind == ElementKind::Inductor ? spread(e) : plan.percent);
  }
  if (!plan.inductorPercent)
    plan.inductorPercent = build.windings.front().winding.core.mix->alTolerancePercent;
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

// How one inductor is to be wound: its own request, else the options'; none
// when nothing asks.
std::optional<CoilRequest> RequestFor(const BuildOptions& options, Variant variant, int number) {
  std::optional<CoilRequest> request = options.inductors;
  for (const ElementCoilRequest& own : options.elementCoils) {
    if (own.number == number && (!own.variant || *own.variant == variant))
      request = own.coil;
  }
  return request;
}

// The inductors of the ladder to build wound as the options ask: on one
// core, on one air-core form, or each as ChooseInductor chooses for its duty
// (at a power, its stresses in the ladder before winding); each inductor a
// parts file names as it says.
void WindInductors(const DesignState& state, const BuildOptions& options, const VariantAnalysis& v,
                   std::optional<Real> maskHertz, const ElementModels& models,
                   VariantBuild& build) {
  const bool solve = options.fixed == FixedParts::Inductors;
  std::vector<ElementRating> duties;
  const bool choosing = (options.inductors && options.inductors->choose) ||
                        std::any_of(options.elementCoils.begin(), options.elementCoils.end(),
                                    [](const ElementCoilRequest& r) { return r.coil.choose; });
  if (choosing && options.power) {
    duties = RateParts(build.Unwound(v.network), models, *options.power, DesignedPassbands(state),
                       StopbandPoints(v.figures, maskHertz));
  }
  Wind(state, build, v.network, models, solve,
       [&](const LadderElement& e) -> std::optional<InductorChoice> {
         const std::optional<CoilRequest> request = RequestFor(options, v.variant, e.number);
         if (!request)
           return std::nullopt;
         if (request->toroid)
           return InductorChoice{.toroid = WindOnToroid(*request->toroid, e.value),
                                 .air = std::nullopt};
         if (request->airFormMm)
           return InductorChoice{.toroid = std::nullopt,
                                 .air = WindAirCoil(e.value, *request->airFormMm)};
         InductorDuty duty;
         duty.henries = e.value;
         duty.hertz = DesignHertz(state);
         for (const ElementRating& r : duties) {
           if (r.kind == ElementKind::Inductor && r.number == e.number) {
             duty.peakVolts = r.passband.peakVolts.value;
             duty.peakVoltsHertz = r.passband.peakVolts.hertz;
             duty.rmsAmps = r.WorstRmsAmps();
           }
         }
         return ChooseInductor(duty, options.calibratedCores);
       });
}

// The analysis' models with each air coil's estimate in place of its
// inductor's: the copper's Q at the design's frequency growing as √f, and
// Medhurst's self-resonance.
ElementModels CoilModels(const DesignState& state, const ElementModels& models,
                         std::span<const ElementAirCoil> coils) {
  ElementModels own = models;
  for (const ElementAirCoil& c : coils) {
    if (c.coil.fit == AirCoilFit::OutOfReach)
      continue;
    own.Set(ElementKind::Inductor, c.number,
            PartModel{.q = c.copperQ,
                      .qHertz = DesignHertz(state),
                      .law = QLaw::SquareRoot,
                      .selfResonanceHertz = c.coil.selfResonanceHertz,
                      .measured = nullptr});
  }
  return own;
}

}  // namespace

BuildAnalysis::BuildAnalysis(const DesignState& state, const DesignAnalysis& analysis,
                             const BuildOptions& options)
    : options_(options) {
  for (const VariantAnalysis& v : analysis.variants()) {
    VariantBuild& build = variants_[count_++];
    build.variant = v.variant;
    const ElementModels& analysed = analysis.models().For(v.variant);
    if (options.series) {
      StandardLadder ladder(v.network, *options.series);
      ResponseFigures figures = MeasureFigures(state, LadderResponse(ladder.network(), analysed));
      if (analysis.maskHertz())
        MeasureMaskPoint(figures, LadderResponse(ladder.network(), analysed),
                         *analysis.maskHertz());
      build.standard = StandardVariant{.ladder = ladder, .figures = figures};
      if (options.fixed || options.search == StandardSearch::Neighbours) {
        build.standardDesign = DesignWithStandardParts(
            state, v.network, analysed, *options.series, options.fixed.value_or(FixedParts::All),
            options.search, options.tolerance ? options.tolerance->mask : std::nullopt);
      }
    }
    WindInductors(state, options, v, analysis.maskHertz(), analysed, build);
    if (options.coilModels && !build.airCoils.empty())
      build.builtModels = CoilModels(state, analysed, build.airCoils);
    const ElementModels& models = build.BuiltModels(analysed);
    const LadderNetwork* const built = &build.Built(v.network);
    if (build.standardDesign || build.wound || build.builtModels) {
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
