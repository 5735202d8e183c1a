#include "outputs/design_json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "base/concat.hpp"
#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "synthesis/frequency_transformation.hpp"
#include "synthesis/response_table.hpp"

namespace filtr {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kIndent = 2;

// A real number; an infinite one is the string "inf" and a zero has no sign
// ("-0.0" would be a zero that looks negative).
Json Number(Real value) {
  if (std::isinf(value))
    return Json(value > 0 ? "inf" : "-inf");
  return Json(value == 0 ? 0.0 : value);
}

Json NumberOrNull(std::optional<Real> value) {
  return value ? Number(*value) : Json(nullptr);
}

Json MHz(Real hertz) {
  return Number(hertz / kHertzPerMHz);
}

Json MHzOrNull(std::optional<Real> hertz) {
  return hertz ? MHz(*hertz) : Json(nullptr);
}

// The passband spread under its name: the ripple of a Chebyshev design, the
// drop to the band edges of a Butterworth one; the other is null.
void AddSpread(Json& figures, const DesignState& state, const Json& spread) {
  const bool chebyshev = HasRipple(state);
  figures["passbandRippleDb"] = chebyshev ? spread : Json(nullptr);
  figures["passbandDropDb"] = chebyshev ? Json(nullptr) : spread;
}

std::string_view CutoffAtName(const DesignState& s) {
  if (ResponseRowOf(s.responseKind).cutoff == NativeCutoff::HalfPower)
    return "3db";
  return NameOf(kCutoffAtNames, s.response.cutoffAt);
}

Json Design(const DesignState& s) {
  const DesignParameters& p = s.parameters;
  return Json{
      {"kind", NameOf(kKindNames, s.filterKind)},
      {"response", NameOf(kResponseNames, s.responseKind)},
      {"termination", NameOf(kTerminationNames, s.termination)},
      {"sections", s.n()},
      {"cutoffMHz", p.cutoffMHz},
      {"lowerEdgeMHz", p.lowerEdgeMHz},
      {"upperEdgeMHz", p.upperEdgeMHz},
      {"rippleDb", p.rippleDb},
      {"loadOhms", p.loadOhms},
      {"sourceOhms", p.sourceOhms},
      {"resonatorQ", p.resonatorQ},
      {"attenuationDb",
       s.responseKind == ResponseKind::Elliptic ? Json(s.response.attenuationDb) : Json(nullptr)},
      {"phaseErrorDegrees", s.responseKind == ResponseKind::LinearPhase
                                ? Json(s.response.phaseErrorDegrees)
                                : Json(nullptr)},
      {"cutoffAt", CutoffAtName(s)},
      {"ellipticForm", s.responseKind != ResponseKind::Elliptic ? Json(nullptr)
                       : s.n() % 2 == 1                         ? Json("classical")
                                                                : Json("equally-terminated")},
  };
}

constexpr std::array kJoinNames = {
    ChoiceName<ArmJoin>{.name = "series", .value = ArmJoin::Series},
    ChoiceName<ArmJoin>{.name = "parallel", .value = ArmJoin::Parallel},
};

constexpr std::array kPlacementNames = {
    ChoiceName<BranchPlacement>{.name = "series", .value = BranchPlacement::Series},
    ChoiceName<BranchPlacement>{.name = "shunt", .value = BranchPlacement::Shunt},
};

Json ElementJson(const LadderElement& e) {
  const bool inductor = e.kind == ElementKind::Inductor;
  return Json{{"name", ElementName(e.kind, e.number)},
              {"arm", e.arm},
              {inductor ? "nanohenries" : "picofarads",
               Number(inductor ? e.value * kNanoPerUnit : e.value * kPicoPerUnit)}};
}

// The ladder as built: each branch from the load end, its arms joined in
// series or in parallel and the elements of an arm the other way.
Json Branches(const LadderNetwork& network) {
  Json branches = Json::array();
  for (const LadderBranch& b : network.branches()) {
    Json elements = Json::array();
    for (const LadderElement& e : b.elements())
      elements.push_back(ElementJson(e));
    branches.push_back(Json{{"placement", NameOf(kPlacementNames, b.placement)},
                            {"armsJoined", NameOf(kJoinNames, b.join)},
                            {"elements", elements}});
  }
  return branches;
}

// The inductors or the capacitors of a ladder, in the order from the load.
Json ElementsOf(const LadderNetwork& network, bool inductors) {
  Json elements = Json::array();
  for (const LadderBranch& b : network.branches()) {
    for (const LadderElement& e : b.elements()) {
      if ((e.kind == ElementKind::Inductor) == inductors)
        elements.push_back(ElementJson(e));
    }
  }
  return elements;
}

Json Elements(const ElementList& list, const char* prefix, const char* unit) {
  Json elements = Json::array();
  for (int j = 0; j < list.size(); ++j)
    elements.push_back(
        Json{{"name", Concat(prefix, std::to_string(j + 1))}, {unit, Number(list[j])}});
  return elements;
}

constexpr std::array kPointNames = {
    ChoiceName<DissipationPoint>{.name = "zeroFrequency", .value = DissipationPoint::ZeroFrequency},
    ChoiceName<DissipationPoint>{.name = "infiniteFrequency",
                                 .value = DissipationPoint::InfiniteFrequency},
    ChoiceName<DissipationPoint>{.name = "centre", .value = DissipationPoint::Centre},
};

// The loss the finite Qs cause: the estimate, the exact figure it estimates,
// where that is taken and with which Qs.
Json Dissipation(const DissipationLoss& d) {
  const bool own = d.quality.source == EstimateQualitySource::AnalysisQ;
  return Json{
      {"at", NameOf(kPointNames, d.point)},
      {"frequencyMHz", MHz(d.hertz)},
      {"qualityFactors", own ? "analysis" : "entered"},
      {"inductorQ", Number(d.quality.factors.inductorQ)},
      {"capacitorQ", Number(d.quality.factors.capacitorQ)},
      {"estimateDb", Number(d.estimateDb)},
      {"exactDb", Number(d.exactDb)},
  };
}

Json Figures(const DesignState& state, const ResponseFigures& f,
             const DissipationLoss* dissipation) {
  Json stopband = Json::array();
  for (int i = 0; i < f.stopbandCount; ++i) {
    stopband.push_back(
        Json{{"frequencyMHz", MHz(f.stopband[i].hertz)}, {"lossDb", Number(f.stopband[i].lossDb)}});
  }
  Json figures{
      {"referenceMHz", MHz(f.reference.hertz)},
      {"referenceLossDb", Number(f.reference.lossDb)},
  };
  if (dissipation) {
    figures["estimateDb"] = Number(dissipation->estimateDb);
    figures["dissipation"] = Dissipation(*dissipation);
  }
  figures["lowerHalfPowerMHz"] = MHzOrNull(f.lowerHalfPowerHertz);
  figures["upperHalfPowerMHz"] = MHzOrNull(f.upperHalfPowerHertz);
  AddSpread(figures, state, Number(f.passbandSpreadDb));
  figures["stopband"] = stopband;
  if (f.Limited()) {
    figures["knownFromMHz"] = MHz(f.knownLowHz);
    figures["knownToMHz"] = MHz(f.knownHighHz);
  }
  return figures;
}

// Each part's self-resonance against the highest stopband point.
Json SelfResonanceJson(const SelfResonanceCheck& check) {
  Json parts = Json::array();
  for (const PartResonance& p : check.parts) {
    parts.push_back(Json{{"name", ElementName(p.kind, p.number)},
                         {"srfMHz", MHz(p.selfResonanceHertz)},
                         {"aboveStopband", p.above}});
  }
  return Json{{"highestStopbandMHz", MHz(check.highestStopbandHertz)},
              {"allAbove", check.AllAbove()},
              {"parts", parts}};
}

// A part's model: its Q with its law and the frequency a law takes it at,
// its self-resonance, or its measurement.
Json PartModelJson(const PartModel& m) {
  if (m.measured) {
    const MeasuredPart& p = *m.measured;
    return Json{{"measured", Json{{"touchstone", p.source()},
                                  {"fixture", NameOf(kFixtureNames, p.fixture())},
                                  {"fromMHz", MHz(p.lowHertz())},
                                  {"toMHz", MHz(p.highHertz())}}}};
  }
  const bool atFrequency = m.law != QLaw::Constant && !std::isinf(m.q);
  return Json{
      {"q", Number(m.q)},
      {"qLaw", NameOf(kQLawNames, m.law)},
      {"qAtMHz", atFrequency ? MHz(m.qHertz) : Json(nullptr)},
      {"srfMHz", std::isinf(m.selfResonanceHertz) ? Json(nullptr) : MHz(m.selfResonanceHertz)}};
}

// The kinds' models and every element's own, variant by variant.
Json PartModelsJson(const DesignState& state, const PartModels& models) {
  const ElementModels& first = models.For(Variant::One);
  Json own = Json::array();
  for (int v = 1; v <= VariantCount(state.filterKind); ++v) {
    for (const ElementModels::Own& o : models.For(static_cast<Variant>(v)).own()) {
      Json entry{{"variant", v}, {"name", ElementName(o.kind, o.number)}};
      entry.update(PartModelJson(o.model));
      own.push_back(entry);
    }
  }
  return Json{{"inductors", PartModelJson(first.inductors())},
              {"capacitors", PartModelJson(first.capacitors())},
              {"elements", own}};
}

constexpr std::array kSourceNames = {
    ChoiceName<CheckSource>{.name = "terminations", .value = CheckSource::Terminations},
    ChoiceName<CheckSource>{.name = "idealCurrentSource", .value = CheckSource::IdealCurrent},
    ChoiceName<CheckSource>{.name = "idealVoltageSource", .value = CheckSource::IdealVoltage},
};

Json CheckPoints(std::span<const EdgeCheck> points) {
  Json list = Json::array();
  for (const EdgeCheck& e : points) {
    list.push_back(Json{{"frequencyMHz", MHz(e.hertz)},
                        {"expectedDb", Number(e.expectedDb)},
                        {"foundDb", Number(e.foundDb)}});
  }
  return list;
}

// The ripple only for Chebyshev designs: a Butterworth passband has none.
Json Check(const DesignState& state, const ResponseCheck& c) {
  return Json{
      {"source", NameOf(kSourceNames, c.source)},
      {"agrees", c.Agrees()},
      {"toleranceDb", kCheckToleranceDb},
      {"edges", CheckPoints(std::span(c.edges).first(c.edgeCount))},
      {"expectedRippleDb", NumberOrNull(c.expectedRippleDb)},
      {"foundRippleDb", HasRipple(state) ? Number(c.foundRippleDb) : Json(nullptr)},
      {"stopband", CheckPoints(std::span(c.stopband).first(c.stopbandCount))},
      {"transferDeviationDb", NumberOrNull(c.transferDeviationDb)},
  };
}

constexpr std::array kStatusNames = {
    ChoiceName<SnapStatus>{.name = "snapped", .value = SnapStatus::Snapped},
    ChoiceName<SnapStatus>{.name = "notBuildable", .value = SnapStatus::NotBuildable},
    ChoiceName<SnapStatus>{.name = "directConnection", .value = SnapStatus::DirectConnection},
};

Json Standard(const DesignState& state, const StandardVariant& standard) {
  Json elements = Json::array();
  for (const StandardElement& e : standard.ladder.elements()) {
    const bool snapped = e.value.status == SnapStatus::Snapped;
    elements.push_back(Json{
        {"name", ElementName(e)},
        {"unit", e.kind == ElementKind::Inductor ? "nH" : "pF"},
        {"status", NameOf(kStatusNames, e.value.status)},
        {"ideal", Number(e.value.ideal)},
        {"standard", snapped ? Number(e.value.standard) : Json(nullptr)},
        {"errorPercent", snapped ? Number(e.value.errorPercent) : Json(nullptr)},
    });
  }
  return Json{
      {"series", SeriesName(standard.ladder.series())},
      {"buildable", standard.ladder.Buildable()},
      {"elements", elements},
      {"response", Figures(state, standard.figures, nullptr)},
  };
}

Json Spread(const Percentiles& p, Real scale = 1) {
  return Json{
      {"p5", Number(p.p5 / scale)}, {"p50", Number(p.p50 / scale)}, {"p95", Number(p.p95 / scale)}};
}

Json SpreadOrNull(const std::optional<Percentiles>& p, Real scale = 1) {
  return p ? Spread(*p, scale) : Json(nullptr);
}

Json Tolerance(const DesignState& state, const ToleranceSpec& trialPlan, const ToleranceResult& r) {
  Json stopband = Json::array();
  for (int i = 0; i < r.stopbandCount; ++i) {
    stopband.push_back(Json{{"frequencyMHz", r.nominal.stopband[i].hertz / kHertzPerMHz},
                            {"lossDb", Spread(r.stopbandDb[i])}});
  }
  Json mask = nullptr;
  if (trialPlan.mask) {
    mask = Json{{"maxPassbandLossDb", trialPlan.mask->maxPassbandLossDb},
                {"minStopbandDb", trialPlan.mask->minStopbandDb},
                {"frequencyMHz", trialPlan.mask->stopbandHertz / kHertzPerMHz},
                {"passbandEdgeMHz", trialPlan.mask->passbandEdgeHertz
                                        ? Json(*trialPlan.mask->passbandEdgeHertz / kHertzPerMHz)
                                        : Json(nullptr)},
                {"stopbandDb", SpreadOrNull(r.maskStopbandDb)},
                {"yieldPercent", r.yieldPercent ? Json(*r.yieldPercent) : Json(nullptr)}};
  }
  return Json{
      {"percent", trialPlan.percent},
      {"trials", r.trials},
      {"seed", trialPlan.seed},
      {"sweepPoints", trialPlan.sweepPoints},
      {"passbandLossDb", Spread(r.passbandLossDb)},
      {"passbandRippleDb", HasRipple(state) ? Spread(r.rippleDb) : Json(nullptr)},
      {"passbandDropDb", HasRipple(state) ? Json(nullptr) : Spread(r.rippleDb)},
      {"lowerHalfPowerMHz", SpreadOrNull(r.lowerHalfPowerHertz, kHertzPerMHz)},
      {"upperHalfPowerMHz", SpreadOrNull(r.upperHalfPowerHertz, kHertzPerMHz)},
      {"stopband", stopband},
      {"mask", mask},
  };
}

// Whether the ladder can be built, and why not: its negative elements.
void AddBuildability(Json& entry, const Buildability& b) {
  const bool buildable = b.status() == BuildStatus::Buildable;
  Json negatives = Json::array();
  for (const NegativeElement& e : b.negatives())
    negatives.push_back(ElementName(e.kind, e.number));
  entry["buildable"] = buildable;
  entry["notBuildableReason"] =
      buildable ? Json(nullptr) : Json(Concat("negative elements ", NegativeElementNames(b)));
  entry["negativeElements"] = negatives;
}

// The source a one-sided ladder is made for, and whether the entered source
// is of that kind; null for a two-sided design.
void AddSource(Json& entry, const DesignState& state, const VariantAnalysis& v) {
  if (state.termination != Termination::OneSided) {
    entry["intendedSource"] = nullptr;
    return;
  }
  entry["intendedSource"] = Json{
      {"source", v.intendedSource == CheckSource::Terminations
                     ? std::string_view("enteredSource")
                     : NameOf(kSourceNames, v.intendedSource)},
      {"suitsEnteredSource", v.enteredSourceFit == SourceFit::Suits},
  };
}

Json AllocationJson(const ToleranceAllocation& a) {
  Json parts = Json::array();
  for (const TightenedPart& p : a.parts)
    parts.push_back(Json{{"element", ElementName(p.kind, p.number)}, {"percent", p.percent}});
  return Json{{"targetYieldPercent", a.targetPercent},
              {"reached", a.status == AllocationStatus::Reached},
              {"startYieldPercent", a.startYieldPercent},
              {"yieldPercent", a.yieldPercent},
              {"tightened", parts},
              {"elementPercent", a.elementPercent}};
}

Json DeviatedJson(const DeviatedLadder& d) {
  return Json{{"branches", Branches(d.network)}, {"deviationDb", Number(d.deviationDb)}};
}

// Standard parts: every part snapped, the fixed ones snapped and the others
// solved, and the best of the neighbouring values.
Json StandardDesignJson(const StandardDesign& d) {
  constexpr std::array kFixedNames = {
      ChoiceName<FixedParts>{.name = "all", .value = FixedParts::All},
      ChoiceName<FixedParts>{.name = "capacitors", .value = FixedParts::Capacitors},
      ChoiceName<FixedParts>{.name = "inductors", .value = FixedParts::Inductors},
  };
  return Json{{"fixed", NameOf(kFixedNames, d.fixed)},
              {"criterion", d.criterion == DeviationCriterion::Mask
                                ? "worst dB excess over the mask (negative: margin)"
                                : "worst dB difference from the ideal ladder over the passband "
                                  "and at the stopband points"},
              {"snapped", DeviatedJson(d.snapped)},
              {"solved", DeviatedJson(d.solved)},
              {"optimised", d.optimised ? DeviatedJson(*d.optimised) : Json(nullptr)}};
}

// The change of every figure for +1 % of each element.
Json SensitivityJson(const Sensitivity& sensitivity) {
  Json elements = Json::array();
  for (const ElementSensitivity& e : sensitivity.elements()) {
    Json stopband = Json::array();
    for (int i = 0; i < e.stopbandCount; ++i)
      stopband.push_back(Number(e.stopbandDb[i]));
    elements.push_back(Json{{"element", ElementName(e.kind, e.number)},
                            {"referenceLossDb", Number(e.referenceLossDb)},
                            {"passbandSpreadDb", Number(e.passbandSpreadDb)},
                            {"lowerHalfPowerPercent", NumberOrNull(e.lowerHalfPowerPercent)},
                            {"upperHalfPowerPercent", NumberOrNull(e.upperHalfPowerPercent)},
                            {"stopbandDb", stopband}});
  }
  return Json{{"stepPercent", kSensitivityStepPercent}, {"elements", elements}};
}

// The refined coupled-resonator ladder: whether it converged, its branches,
// its figures and its own lossless self-check.
Json RefinedJson(const DesignState& state, const RefinedVariant& v) {
  const CoupledRefinement& r = v.refinement;
  const RefinedCheck& c = v.check;
  return Json{
      {"converged", r.status == RefinementStatus::Converged},
      {"iterations", r.iterations},
      {"worstConditionDb", Number(r.worstConditionDb)},
      {"branches", Branches(r.ladder)},
      {"response", Figures(state, v.figures, nullptr)},
      {"selfCheck", Json{{"agrees", c.Agrees()},
                         {"toleranceDb", kCheckToleranceDb},
                         {"edges", CheckPoints(c.edges)},
                         {"expectedSpreadDb", Number(c.expectedSpreadDb)},
                         {"foundSpreadDb", Number(c.foundSpreadDb)},
                         {"nonMonotoneDb", Number(c.nonMonotoneDb)}}},
  };
}

Json Variants(const DesignState& state, const DesignAnalysis& analysis,
              const BuildAnalysis& build) {
  Json variants = Json::array();
  for (std::size_t i = 0; i < analysis.variants().size(); ++i) {
    const VariantAnalysis& v = analysis.variants()[i];
    Json entry{{"variant", static_cast<int>(v.variant)}};
    if (state.general.variantCount > 0) {
      entry["loadOhms"] = Number(v.network.loadOhms);
      entry["sourceOhms"] = Number(v.network.sourceOhms);
      entry["capacitors"] = ElementsOf(v.network, false);
      entry["inductors"] = ElementsOf(v.network, true);
    } else {
      const LadderVariant lists = LadderVariantOf(state, v.variant);
      entry["loadOhms"] = lists.loadResistance;
      entry["sourceOhms"] = lists.sourceResistance;
      entry["capacitors"] = Elements(lists.capacitors, "C", "picofarads");
      entry["inductors"] = Elements(lists.inductors, "L", "nanohenries");
      if (lists.couplings.size() > 0)
        entry["couplings"] = Elements(lists.couplings, "Cs", "picofarads");
    }
    entry["branches"] = Branches(v.network);
    AddBuildability(entry, v.buildability);
    AddSource(entry, state, v);
    entry["response"] = Figures(state, v.figures, &v.dissipation);
    entry["selfCheck"] = Check(state, v.check);
    if (v.enteredSourceCheck)
      entry["enteredSourceCheck"] = Check(state, *v.enteredSourceCheck);
    if (v.refined)
      entry["refined"] = RefinedJson(state, *v.refined);
    if (i < build.variants().size()) {
      const VariantBuild& b = build.variants()[i];
      if (b.standard)
        entry["standardValues"] = Standard(state, *b.standard);
      if (b.tolerance)
        entry["tolerance"] = Tolerance(state, *build.options().tolerance, *b.tolerance);
      if (b.sensitivity)
        entry["sensitivity"] = SensitivityJson(*b.sensitivity);
      if (b.standardDesign)
        entry["standardDesign"] = StandardDesignJson(*b.standardDesign);
      if (b.allocation)
        entry["toleranceAllocation"] = AllocationJson(*b.allocation);
      if (b.selfResonances)
        entry["selfResonanceCheck"] = SelfResonanceJson(*b.selfResonances);
    }
    variants.push_back(entry);
  }
  return variants;
}

// Where an elliptic response reaches its attenuation, above the passband
// (below it for a highpass); null for the other responses.
Json StopbandEdge(const DesignState& s) {
  const Real omega = s.general.stopbandOmega;
  if (!(omega > 0))
    return Json(nullptr);
  const Real lower = HertzOfPrototypeOmega(s, omega, FrequencySide::Lower) / kHertzPerMHz;
  const Real upper = HertzOfPrototypeOmega(s, omega, FrequencySide::Upper) / kHertzPerMHz;
  return HasBandEdges(s.filterKind) ? Json::array({lower, upper}) : Json(upper);
}

Json StopbandMaskJson(const DesignState& s, const std::optional<StopbandRequest>& stopband) {
  if (!stopband)
    return Json(nullptr);
  return Json{
      {"attenuationDb", Number(stopband->mask.attenuationDb)},
      {"frequencyMHz", Number(stopband->mask.stopbandMHz)},
      {"sections", s.n()},
      {"sectionsChosen", stopband->choice == OrderChoice::Least ? "auto" : "entered"},
      {"met", stopband->verdict == MaskVerdict::Met},
  };
}

Json OrderTableJson(const std::optional<StopbandRequest>& stopband) {
  if (!stopband)
    return Json(nullptr);
  Json table = Json::array();
  for (const OrderNeed& need : stopband->table) {
    table.push_back(Json{{"response", NameOf(kResponseNames, need.response)},
                         {"sections", need.sections ? Json(*need.sections) : Json(nullptr)}});
  }
  return table;
}

}  // namespace

std::string DesignJson(const DesignState& state, const DesignAnalysis& analysis,
                       const BuildAnalysis& build, const std::optional<StopbandRequest>& stopband) {
  Json prototype = Json::array();
  for (int k = 0; k <= state.n() + 1; ++k)
    prototype.push_back(state.g[k]);
  const ScalarResults& r = state.results;
  const Json document{
      {"design", Design(state)},
      {"prototype", prototype},
      {"stopbandEdgeMHz", StopbandEdge(state)},
      {"stopbandMask", StopbandMaskJson(state, stopband)},
      {"orderTable", OrderTableJson(stopband)},
      {"centreMHz", HasBandEdges(state.filterKind)
                        ? Json(r.omega / kRadPerSecondPerHertz / kHertzPerMHz)
                        : Json(nullptr)},
      {"relativeBandwidth",
       HasBandEdges(state.filterKind) ? Json(r.relativeBandwidth) : Json(nullptr)},
      {"effectiveQ", r.effectiveQ},
      {"lossEstimateDb", r.approxLossDb},
      {"analysis", Json{{"inductorQ", Number(analysis.quality().inductorQ)},
                        {"capacitorQ", Number(analysis.quality().capacitorQ)},
                        {"parts", PartModelsJson(state, analysis.models())}}},
      {"variants", Variants(state, analysis, build)},
  };
  return document.dump(kIndent) + "\n";
}

}  // namespace filtr
