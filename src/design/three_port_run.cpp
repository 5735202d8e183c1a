#include "design/three_port_run.hpp"

#include <cmath>

#include "analysis/three_port_stress.hpp"
#include "base/concat.hpp"
#include "base/units.hpp"
#include "design/part_options.hpp"

namespace filtr {

namespace {

// Common power ratings of resistors, in watts.
constexpr Real kResistorWatts[] = {0.25, 0.5, 1, 2, 3, 5, 10, 15, 25, 50, 100, 150, 250, 500, 1000};

// What the termination's arm carries of the three-port.
Complex Absorbed(const ThreePortS& s, DiplexerArm arm) {
  return arm == DiplexerArm::Low ? s.s31 : s.s21;
}

// The filter arm's passband edge: a Chebyshev arm's ripple edge, a
// Butterworth arm's kAbsorberEdgeDb point, lossless, where 1 + x^2n is
// 10^(dB/10).
Real EdgeHertz(const ThreePortRun& run, DiplexerArm arm) {
  Real ratio = run.design.halfPowerRatio;
  if (run.parameters.response == ResponseKind::Butterworth)
    ratio = std::pow(std::pow(10.0, kAbsorberEdgeDb / 10) - 1, -1.0 / (2 * run.parameters.n));
  return arm == DiplexerArm::Low ? run.parameters.crossoverHertz / ratio
                                 : run.parameters.crossoverHertz * ratio;
}

AbsorberFigures AbsorberOf(const ThreePortRun& run) {
  const ThreePortResponse r = run.Response();
  const DiplexerArm arm = ThroughArm(run.parameters.kind);
  AbsorberFigures a;
  a.edgeHertz = EdgeHertz(run, arm);
  a.absorbedFraction = std::norm(Absorbed(r.At(a.edgeHertz), arm));
  const std::optional<PowerSpec>& power = run.request.build.power;
  if (!power)
    return a;
  a.watts = power->availableWatts * a.absorbedFraction;
  Real total = *a.watts;
  if (power->harmonicDbc) {
    const Real harmonic = arm == DiplexerArm::Low ? 2 * a.edgeHertz : a.edgeHertz / 2;
    a.harmonicWatts = power->availableWatts * std::pow(10.0, *power->harmonicDbc / 10) *
                      std::norm(Absorbed(r.At(harmonic), arm));
    total += *a.harmonicWatts;
  }
  for (const Real rating : kResistorWatts) {
    if (rating >= kAbsorberMargin * total) {
      a.ratedWatts = rating;
      break;
    }
  }
  return a;
}

// Both arms' parts rated at the power: an absorptive filter's over its
// passband and at the harmonic of its edge, a diplexer's over the figures'
// whole band (the power may come at any frequency); the windings' flux and
// wire.
void RateArms(ThreePortRun& run) {
  const PowerSpec& power = *run.request.build.power;
  const ThreePortResponse response = run.Response();
  const bool low = ThroughArm(run.parameters.kind) == DiplexerArm::Low;
  const Real lowest = run.parameters.crossoverHertz * kFigureBandLowest;
  const Real highest = run.parameters.crossoverHertz * kFigureBandHighest;
  const Real edge = run.absorber ? run.absorber->edgeHertz : highest;
  const FrequencySpan passband = !run.absorber ? FrequencySpan{.lowHz = lowest, .highHz = highest}
                                 : low         ? FrequencySpan{.lowHz = lowest, .highHz = edge}
                                               : FrequencySpan{.lowHz = edge, .highHz = highest};
  const Real harmonic = low ? 2 * edge : edge / 2;
  const auto rate = [&](const LadderNetwork& arm, const ElementModels& models,
                        std::span<const ElementWinding> windings) {
    const std::vector<ElementStress> pass =
        ThreePortArmStress(response, arm, models, power.availableWatts, std::span(&passband, 1));
    std::vector<ElementStress> harmonics;
    if (power.harmonicDbc) {
      const FrequencySpan point{.lowHz = harmonic, .highHz = harmonic};
      harmonics = ThreePortArmStress(
          response, arm, models, power.availableWatts * std::pow(Real(10), *power.harmonicDbc / 10),
          std::span(&point, 1));
    }
    std::vector<ElementRating> ratings = RateStresses(pass, harmonics);
    for (ElementRating& r : ratings) {
      for (const ElementWinding& w : windings)
        if (!IsCapacitor(r.kind) && w.number == r.number)
          RateWinding(r, w.winding);
    }
    return ratings;
  };
  run.lowRatings = rate(run.built.low, run.lowModels, run.lowWindings);
  run.highRatings = rate(run.built.high, run.highModels, run.highWindings);
}

SweepPlan DefaultThreePortSweep(Real crossoverHertz) {
  return {.startMHz = crossoverHertz * kDefaultSweepLowest / kHertzPerMHz,
          .stopMHz = crossoverHertz * kDefaultSweepHighest / kHertzPerMHz,
          .points = kDefaultThreePortPoints,
          .scale = SweepScale::Logarithmic};
}

// The arm with every element at the series' nearest value.
LadderNetwork Snapped(LadderNetwork arm, StandardSeries series) {
  for (LadderBranch& b : arm.branches())
    for (LadderElement& e : b.elements())
      e.value = SnapToSeries(e.value, series).standard;
  return arm;
}

// The arm's inductors wound on the core, their whole turns' values in place.
std::vector<ElementWinding> Wound(LadderNetwork& arm, const ToroidCore& core, Real hertz) {
  std::vector<ElementWinding> windings;
  const auto branches = arm.branches();
  for (auto b = branches.rbegin(); b != branches.rend(); ++b) {
    for (LadderElement& e : b->elements()) {
      if (e.kind != ElementKind::Inductor)
        continue;
      const ToroidWinding w = WindOnToroid(core, e.value);
      windings.push_back({.number = e.number, .winding = w, .copperQ = WireQ(w, hertz)});
      e.value = w.wound.henries;
    }
  }
  return windings;
}

// The core of --inductors toroid:CORE, its --calibrate where one is given.
std::optional<ToroidCore> CoreOf(const BuildOptions& build) {
  if (!build.inductors || !build.inductors->toroid)
    return std::nullopt;
  for (const ToroidCore& calibrated : build.calibratedCores) {
    if (calibrated.Name() == build.inductors->toroid->Name())
      return calibrated;
  }
  return build.inductors->toroid;
}

std::optional<std::string> CheckMask(const ResponseMask& mask) {
  if (mask.passbandEdgeHertz)
    return std::string(
        "--mask: a three-port design's mask is RL:ATTEN:MHZ, the common port's least return "
        "loss, each arm's least loss in the other's band and the lowpass arm's frequency");
  return std::nullopt;
}

}  // namespace

ThreePortRunOutcome RunThreePort(const DesignRequest& request) {
  const DesignParameters& p = request.state.parameters;
  ThreePortRun run;
  run.request = request;
  run.parameters = {.kind = *request.threePort,
                    .response = request.state.responseKind,
                    .n = p.sectionCount,
                    .rippleDb = p.rippleDb,
                    .crossoverHertz = p.cutoffMHz * kHertzPerMHz,
                    .ohms = p.loadOhms};
  DiplexerOutcome designed = SynthesizeDiplexer(run.parameters);
  if (!designed.design)
    return {.refusal = std::move(designed.refusal), .run = std::nullopt};
  run.design = std::move(*designed.design);
  run.built = run.design;
  run.series = request.build.series;
  if (run.series) {
    run.built.low = Snapped(run.design.low, *run.series);
    run.built.high = Snapped(run.design.high, *run.series);
  }
  if (request.build.inductors) {
    const std::optional<ToroidCore> core = CoreOf(request.build);
    if (!core)
      return {.refusal =
                  "--inductors: a three-port design's coils are wound on a toroid "
                  "(toroid:CORE); air-core forms and the choice of a core are a "
                  "two-port ladder's",
              .run = std::nullopt};
    run.lowWindings = Wound(run.built.low, *core, run.parameters.crossoverHertz);
    run.highWindings = Wound(run.built.high, *core, run.parameters.crossoverHertz);
  }
  const LadderNetwork arms[] = {run.built.low, run.built.high};
  PartModelsOutcome models = ResolvePartModels(request.parts, request.quality, request.state, arms);
  if (models.problem)
    return {.refusal = std::move(models.problem), .run = std::nullopt};
  run.lowModels = models.models.For(Variant::One);
  run.highModels = models.models.For(Variant::Two);
  const ThreePortResponse response = run.Response();
  run.figures = ThreePortFiguresOf(run.built, run.parameters, response);
  if (run.BuiltDiffers()) {
    run.designedFigures =
        ThreePortFiguresOf(run.design, run.parameters,
                           ThreePortResponse(run.design.low, run.lowModels, run.design.high,
                                             run.highModels, run.parameters.ohms));
  }
  if (const std::optional<ToleranceSpec>& plan = request.build.tolerance) {
    if (plan->mask) {
      if (auto problem = CheckMask(*plan->mask))
        return {.refusal = std::move(problem), .run = std::nullopt};
      run.mask = ThreePortMask{.minReturnLossDb = plan->mask->maxPassbandLossDb,
                               .minArmLossDb = plan->mask->minStopbandDb,
                               .lowpassStopHertz = plan->mask->stopbandHertz};
    }
    run.tolerance =
        AnalyseThreePortTolerance(run.built, run.lowModels, run.highModels, run.parameters.ohms,
                                  run.parameters.crossoverHertz, *plan, run.mask);
  }
  if (IsAbsorptive(run.parameters.kind))
    run.absorber = AbsorberOf(run);
  if (request.build.power)
    RateArms(run);
  run.plan = request.sweep.value_or(DefaultThreePortSweep(run.parameters.crossoverHertz));
  if (request.sweep)
    run.plan.scale = request.sweepScale;
  for (int i = 0; i < run.plan.points; ++i)
    run.hertz.push_back(SweepHertz(run.plan, i));
  run.sweep = response.At(run.hertz);
  return {.refusal = std::nullopt, .run = std::move(run)};
}

}  // namespace filtr
