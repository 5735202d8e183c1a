#include "batch/design_json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/concat.hpp"
#include "base/units.hpp"
#include "batch/choice_names.hpp"

namespace filtr {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kIndent = 2;

Json Number(Real value) {
  return std::isinf(value) ? Json(value > 0 ? "inf" : "-inf") : Json(value);
}

Json MHzOrNull(std::optional<Real> hertz) {
  return hertz ? Json(*hertz / kHertzPerMHz) : Json(nullptr);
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
  };
}

Json Elements(const ElementList& list, const char* prefix, const char* unit) {
  Json elements = Json::array();
  for (int j = 0; j < list.size(); ++j)
    elements.push_back(
        Json{{"name", Concat(prefix, std::to_string(j + 1))}, {unit, Number(list[j])}});
  return elements;
}

Json Figures(const ResponseFigures& f) {
  Json stopband = Json::array();
  for (int i = 0; i < f.stopbandCount; ++i) {
    stopband.push_back(Json{{"frequencyMHz", f.stopband[i].hertz / kHertzPerMHz},
                            {"lossDb", f.stopband[i].lossDb}});
  }
  return Json{
      {"referenceMHz", f.reference.hertz / kHertzPerMHz},
      {"referenceLossDb", f.reference.lossDb},
      {"estimateDb", f.estimateDb},
      {"lowerHalfPowerMHz", MHzOrNull(f.lowerHalfPowerHertz)},
      {"upperHalfPowerMHz", MHzOrNull(f.upperHalfPowerHertz)},
      {"passbandRippleDb", f.passbandRippleDb},
      {"stopband", stopband},
  };
}

Json Check(const ResponseCheck& c) {
  Json edges = Json::array();
  for (int i = 0; i < c.edgeCount; ++i) {
    edges.push_back(Json{{"frequencyMHz", c.edges[i].hertz / kHertzPerMHz},
                         {"expectedDb", c.edges[i].expectedDb},
                         {"foundDb", c.edges[i].foundDb}});
  }
  return Json{
      {"agrees", c.Agrees()},
      {"toleranceDb", kCheckToleranceDb},
      {"edges", edges},
      {"expectedRippleDb", c.expectedRippleDb ? Json(*c.expectedRippleDb) : Json(nullptr)},
      {"foundRippleDb", c.foundRippleDb},
  };
}

struct StatusName {
  SnapStatus status;
  const char* name;
};

constexpr std::array kStatusNames = {
    StatusName{.status = SnapStatus::Snapped, .name = "snapped"},
    StatusName{.status = SnapStatus::NotBuildable, .name = "notBuildable"},
    StatusName{.status = SnapStatus::DirectConnection, .name = "directConnection"},
};

const char* StatusNameOf(SnapStatus status) {
  for (const StatusName& s : kStatusNames) {
    if (s.status == status)
      return s.name;
  }
  return kStatusNames.front().name;
}

Json Standard(const StandardVariant& standard) {
  Json elements = Json::array();
  for (const StandardElement& e : standard.ladder.elements()) {
    const bool snapped = e.value.status == SnapStatus::Snapped;
    elements.push_back(Json{
        {"name", ElementName(e)},
        {"unit", e.kind == ElementKind::Inductor ? "nH" : "pF"},
        {"status", StatusNameOf(e.value.status)},
        {"ideal", Number(e.value.ideal)},
        {"standard", snapped ? Json(e.value.standard) : Json(nullptr)},
        {"errorPercent", snapped ? Json(e.value.errorPercent) : Json(nullptr)},
    });
  }
  return Json{
      {"series", SeriesName(standard.ladder.series())},
      {"buildable", standard.ladder.Buildable()},
      {"elements", elements},
      {"response", Figures(standard.figures)},
  };
}

Json Spread(const Percentiles& p, Real scale = 1) {
  return Json{{"p5", p.p5 / scale}, {"p50", p.p50 / scale}, {"p95", p.p95 / scale}};
}

Json SpreadOrNull(const std::optional<Percentiles>& p, Real scale = 1) {
  return p ? Spread(*p, scale) : Json(nullptr);
}

Json Tolerance(const ToleranceSpec& trialPlan, const ToleranceResult& r) {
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
      {"passbandRippleDb", Spread(r.rippleDb)},
      {"lowerHalfPowerMHz", SpreadOrNull(r.lowerHalfPowerHertz, kHertzPerMHz)},
      {"upperHalfPowerMHz", SpreadOrNull(r.upperHalfPowerHertz, kHertzPerMHz)},
      {"stopband", stopband},
      {"mask", mask},
  };
}

Json Variants(const DesignState& state, const DesignAnalysis& analysis,
              const BuildAnalysis& build) {
  Json variants = Json::array();
  for (std::size_t i = 0; i < analysis.variants().size(); ++i) {
    const VariantAnalysis& v = analysis.variants()[i];
    const LadderVariant lists = LadderVariantOf(state, v.variant);
    Json entry{
        {"variant", static_cast<int>(v.variant)},
        {"loadOhms", lists.loadResistance},
        {"sourceOhms", lists.sourceResistance},
        {"capacitors", Elements(lists.capacitors, "C", "picofarads")},
        {"inductors", Elements(lists.inductors, "L", "nanohenries")},
    };
    if (lists.couplings.size() > 0)
      entry["couplings"] = Elements(lists.couplings, "Cs", "picofarads");
    entry["response"] = Figures(v.figures);
    entry["selfCheck"] = Check(v.check);
    if (i < build.variants().size()) {
      const VariantBuild& b = build.variants()[i];
      if (b.standard)
        entry["standardValues"] = Standard(*b.standard);
      if (b.tolerance)
        entry["tolerance"] = Tolerance(*build.options().tolerance, *b.tolerance);
    }
    variants.push_back(entry);
  }
  return variants;
}

}  // namespace

std::string DesignJson(const DesignState& state, const DesignAnalysis& analysis,
                       const BuildAnalysis& build) {
  Json prototype = Json::array();
  for (int k = 0; k <= state.n() + 1; ++k)
    prototype.push_back(state.g[k]);
  const ScalarResults& r = state.results;
  const Json document{
      {"design", Design(state)},
      {"prototype", prototype},
      {"centreMHz", IsBandPass(state.filterKind)
                        ? Json(r.omega / kRadPerSecondPerHertz / kHertzPerMHz)
                        : Json(nullptr)},
      {"relativeBandwidth",
       IsBandPass(state.filterKind) ? Json(r.relativeBandwidth) : Json(nullptr)},
      {"effectiveQ", r.effectiveQ},
      {"lossEstimateDb", r.approxLossDb},
      {"analysis", Json{{"inductorQ", Number(analysis.quality().inductorQ)},
                        {"capacitorQ", Number(analysis.quality().capacitorQ)}}},
      {"variants", Variants(state, analysis, build)},
  };
  return document.dump(kIndent) + "\n";
}

}  // namespace filtr
