#include "outputs/design_json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <variant>

#include "base/concat.hpp"
#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "outputs/build_records.hpp"
#include "outputs/design_records.hpp"
#include "outputs/document_records.hpp"
#include "outputs/figure_records.hpp"
#include "outputs/fit_records.hpp"
#include "outputs/ladder_records.hpp"
#include "outputs/part_text.hpp"
#include "outputs/three_port_records.hpp"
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

Json MHz(Real hertz) {
  return Number(hertz / kHertzPerMHz);
}

// A field of a record in the document's units: frequencies in MHz.
Json FieldJson(const FieldValue& value, FieldUnit unit) {
  if (const Real* number = std::get_if<Real>(&value))
    return unit == FieldUnit::Hertz ? MHz(*number) : Number(*number);
  if (const int* count = std::get_if<int>(&value))
    return Json(*count);
  if (const std::uint64_t* whole = std::get_if<std::uint64_t>(&value))
    return Json(*whole);
  if (const bool* flag = std::get_if<bool>(&value))
    return Json(*flag);
  if (const std::string_view* name = std::get_if<std::string_view>(&value))
    return Json(*name);
  if (const std::string* text = std::get_if<std::string>(&value))
    return Json(*text);
  return Json(nullptr);
}

// The object of a record: its fields in the table's order, each composite as
// `composite` makes it for its member (nothing: the member is left out).
template <typename Record, typename Composite>
Json ObjectOf(ResultFields<Record> fields, const Record& record, Composite composite) {
  Json object = Json::object();
  for (const ResultField<Record>& field : fields) {
    if (field.json.empty())
      continue;
    if (field.IsComposite()) {
      if (std::optional<Json> value = composite(field.json))
        object[field.json] = std::move(*value);
      continue;
    }
    const FieldValue value = field.value(record);
    if (!std::holds_alternative<FieldAbsent>(value))
      object[field.json] = FieldJson(value, field.unit);
  }
  return object;
}

template <typename Record>
Json ObjectOf(ResultFields<Record> fields, const Record& record) {
  return ObjectOf(fields, record, [](std::string_view) { return std::optional<Json>(); });
}

template <typename Record>
Json ListOf(ResultFields<Record> fields, std::span<const Record> records) {
  Json list = Json::array();
  for (const Record& record : records)
    list.push_back(ObjectOf(fields, record));
  return list;
}

Json ElementJson(const LadderElement& e) {
  return ObjectOf(ElementFields(), e);
}

// The ladder as built: each branch from the load end, its arms joined in
// series or in parallel and the elements of an arm the other way.
Json Branches(const LadderNetwork& network) {
  Json branches = Json::array();
  for (const LadderBranch& b : network.branches()) {
    branches.push_back(ObjectOf(BranchFields(), b, [&](std::string_view) -> std::optional<Json> {
      return ListOf(ElementFields(), b.elements());
    }));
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

// The figures of a response; the loss the finite Qs cause with the design's
// own figures only.
Json Figures(const DesignState& state, const ResponseFigures& f,
             const DissipationLoss* dissipation) {
  const FiguresRecord record{
      .figures = f,
      .ripple = HasRipple(state),
      .dissipation = dissipation ? std::optional(*dissipation) : std::nullopt};
  return ObjectOf(FiguresFields(), record, [&](std::string_view member) -> std::optional<Json> {
    if (member == "dissipation")
      return dissipation ? std::optional(ObjectOf(DissipationFields(), *dissipation))
                         : std::nullopt;
    if (member == "harmonics")
      return ListOf(FrequencyLossFields(), std::span(f.harmonics).first(f.harmonicCount));
    if (member == "stopband")
      return ListOf(FrequencyLossFields(), std::span(f.stopband).first(f.stopbandCount));
    return std::nullopt;
  });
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

Json CheckPoints(std::span<const EdgeCheck> points) {
  return ListOf(CheckPointFields(), points);
}

Json Check(const DesignState& state, const ResponseCheck& c) {
  const CheckRecord record{.check = c, .ripple = HasRipple(state)};
  return ObjectOf(SelfCheckFields(), record, [&](std::string_view member) -> std::optional<Json> {
    if (member == "edges")
      return CheckPoints(std::span(c.edges).first(c.edgeCount));
    return CheckPoints(std::span(c.stopband).first(c.stopbandCount));
  });
}

Json Standard(const DesignState& state, const StandardVariant& standard) {
  const StandardValuesRecord record{.standard = standard, .ripple = HasRipple(state)};
  return ObjectOf(StandardValuesFields(), record,
                  [&](std::string_view member) -> std::optional<Json> {
                    if (member == "elements")
                      return ListOf(StandardElementFields(), standard.ladder.elements());
                    return Figures(state, standard.figures, nullptr);
                  });
}

// The percentiles of a figure, in MHz for a frequency in Hz.
Json Spread(const Percentiles& p, FieldUnit unit = FieldUnit::Plain) {
  if (unit != FieldUnit::Hertz)
    return ObjectOf(PercentilesFields(), p);
  const Percentiles mhz{
      .p5 = p.p5 / kHertzPerMHz, .p50 = p.p50 / kHertzPerMHz, .p95 = p.p95 / kHertzPerMHz};
  return ObjectOf(PercentilesFields(), mhz);
}

Json SpreadOrNull(const std::optional<Percentiles>& p, FieldUnit unit = FieldUnit::Plain) {
  return p ? Spread(*p, unit) : Json(nullptr);
}

Json ToleranceMaskJson(const ToleranceMaskRecord& m) {
  return ObjectOf(ToleranceMaskFields(), m, [&](std::string_view) -> std::optional<Json> {
    return SpreadOrNull(m.stopbandDb);
  });
}

Json Tolerance(const DesignState& state, const ToleranceSpec& trialPlan, const ToleranceResult& r) {
  const ToleranceRecord record{.trialPlan = trialPlan, .result = r, .ripple = HasRipple(state)};
  return ObjectOf(ToleranceFields(), record, [&](std::string_view member) -> std::optional<Json> {
    if (member == "passbandLossDb")
      return Spread(r.passbandLossDb);
    if (member == "passbandRippleDb")
      return record.ripple ? Spread(r.rippleDb) : Json(nullptr);
    if (member == "passbandDropDb")
      return record.ripple ? Json(nullptr) : Spread(r.rippleDb);
    if (member == "lowerHalfPowerMHz")
      return SpreadOrNull(r.lowerHalfPowerHertz, FieldUnit::Hertz);
    if (member == "upperHalfPowerMHz")
      return SpreadOrNull(r.upperHalfPowerHertz, FieldUnit::Hertz);
    if (member == "stopband") {
      Json stopband = Json::array();
      for (int i = 0; i < r.stopbandCount; ++i) {
        const ToleranceStopband point{.hertz = r.nominal.stopband[i].hertz,
                                      .lossDb = r.stopbandDb[i]};
        stopband.push_back(ObjectOf(
            ToleranceStopbandFields(), point,
            [&](std::string_view) -> std::optional<Json> { return Spread(point.lossDb); }));
      }
      return stopband;
    }
    const std::optional<ToleranceMaskRecord> mask = MaskOf(record);
    return mask ? ToleranceMaskJson(*mask) : Json(nullptr);
  });
}

Json AllocationJson(const ToleranceAllocation& a) {
  return ObjectOf(ToleranceAllocationFields(), a,
                  [&](std::string_view member) -> std::optional<Json> {
                    if (member == "tightened")
                      return ListOf(TightenedPartFields(), std::span<const TightenedPart>(a.parts));
                    return Json(a.elementPercent);
                  });
}

Json DeviatedJson(const DeviatedLadder& d) {
  return ObjectOf(DeviatedLadderFields(), d,
                  [&](std::string_view) -> std::optional<Json> { return Branches(d.network); });
}

// Standard parts: every part snapped, the fixed ones snapped and the others
// solved, and the best of the neighbouring values.
Json StandardDesignJson(const StandardDesign& d) {
  return ObjectOf(StandardDesignFields(), d, [&](std::string_view member) -> std::optional<Json> {
    if (member == "snapped")
      return DeviatedJson(d.snapped);
    if (member == "solved")
      return DeviatedJson(d.solved);
    return d.optimised ? DeviatedJson(*d.optimised) : Json(nullptr);
  });
}

// The change of every figure for +1 % of each element.
Json SensitivityJson(const Sensitivity& sensitivity) {
  return ObjectOf(SensitivityFields(), sensitivity, [&](std::string_view) -> std::optional<Json> {
    Json elements = Json::array();
    for (const ElementSensitivity& e : sensitivity.elements()) {
      elements.push_back(
          ObjectOf(ElementSensitivityFields(), e, [&](std::string_view) -> std::optional<Json> {
            Json stopband = Json::array();
            for (int i = 0; i < e.stopbandCount; ++i)
              stopband.push_back(Number(e.stopbandDb[i]));
            return stopband;
          }));
    }
    return elements;
  });
}

// The refined coupled-resonator ladder: whether it converged, its branches,
// its figures and its own lossless self-check.
Json RefinedJson(const DesignState& state, const RefinedVariant& v) {
  const RefinedRecord record{.refined = v, .ripple = HasRipple(state)};
  return ObjectOf(RefinedFields(), record, [&](std::string_view member) -> std::optional<Json> {
    if (member == "branches")
      return Branches(v.refinement.ladder);
    if (member == "response")
      return Figures(state, v.figures, nullptr);
    return ObjectOf(RefinedCheckFields(), v.check, [&](std::string_view) -> std::optional<Json> {
      return CheckPoints(v.check.edges);
    });
  });
}

// The designed element lists of a variant: the general synthesis' elements
// as the branches have them, the dialogue's designs' as their report lists
// them.
std::optional<Json> DesignedElementsJson(const VariantRecord& v, std::string_view member) {
  const LadderNetwork& network = v.analysis.network;
  if (v.state.general.variantCount > 0) {
    if (member == "couplings")
      return std::nullopt;
    return ElementsOf(network, member == "inductors");
  }
  const LadderVariant lists = LadderVariantOf(v.state, v.analysis.variant);
  if (member == "capacitors")
    return Elements(lists.capacitors, "C", "picofarads");
  if (member == "inductors")
    return Elements(lists.inductors, "L", "nanohenries");
  if (lists.couplings.size() == 0)
    return std::nullopt;
  return Elements(lists.couplings, "Cs", "picofarads");
}

// An inductor of the ladder to build as wound (--inductors toroid:CORE or
// air:MM), its one composite the warnings.
// A record's warnings by their names (WarningNamesOf).
template <typename Record>
Json WarningsJson(const Record& record) {
  Json warnings = Json::array();
  for (const std::string_view name : WarningNamesOf(record))
    warnings.push_back(name);
  return warnings;
}

template <typename Coil>
Json CoilJson(ResultFields<Coil> fields, const Coil& coil) {
  return ObjectOf(fields, coil,
                  [&](std::string_view) -> std::optional<Json> { return WarningsJson(coil); });
}

// The element lists of a variant: the general synthesis' elements as the
// branches have them, the dialogue's designs' as their report lists them;
// each inductor with its winding when the ladder to build is wound, each
// element with its stress at a power.
// An element's stresses and ratings at the power, its composites the
// harmonic stresses and the warnings.
Json RatingJson(const ElementRating& r) {
  return ObjectOf(RatingFields(), r, [&](std::string_view name) -> std::optional<Json> {
    if (name == "harmonic")
      return r.harmonic ? ObjectOf(StressFields(), *r.harmonic) : Json(nullptr);
    return WarningsJson(r);
  });
}

std::optional<Json> ElementListJson(const VariantRecord& v, std::string_view member) {
  std::optional<Json> list = DesignedElementsJson(v, member);
  if (!list || v.build == nullptr)
    return list;
  for (Json& element : *list) {
    for (const ElementRating& r : v.build->ratings) {
      if (element["name"] == ElementName(r.kind, r.number))
        element["stress"] = RatingJson(r);
    }
  }
  if (member != "inductors")
    return list;
  for (Json& element : *list) {
    for (const ElementWinding& e : v.build->windings) {
      if (element["name"] == ElementName(ElementKind::Inductor, e.number))
        element["winding"] = CoilJson(WindingFields(), e);
    }
    for (const ElementAirCoil& e : v.build->airCoils) {
      if (element["name"] == ElementName(ElementKind::Inductor, e.number))
        element["winding"] = CoilJson(AirCoilFields(), e);
    }
  }
  return list;
}

// The analyses as built of a variant: each member only when it was asked for.
std::optional<Json> BuildJson(const VariantRecord& v, std::string_view member) {
  const VariantBuild* b = v.build;
  if (b == nullptr)
    return std::nullopt;
  if (member == "standardValues" && b->standard)
    return Standard(v.state, *b->standard);
  if (member == "tolerance" && b->tolerance)
    return Tolerance(v.state, *b->trialPlan, *b->tolerance);
  if (member == "sensitivity" && b->sensitivity)
    return SensitivityJson(*b->sensitivity);
  if (member == "builtResponse" && b->builtFigures)
    return Figures(v.state, *b->builtFigures, nullptr);
  if (member == "standardDesign" && b->standardDesign)
    return StandardDesignJson(*b->standardDesign);
  if (member == "toleranceAllocation" && b->allocation)
    return AllocationJson(*b->allocation);
  if (member == "woundBranches" && b->wound)
    return Branches(*b->wound);
  if (member == "selfResonanceCheck" && b->selfResonances)
    return SelfResonanceJson(*b->selfResonances);
  return std::nullopt;
}

// A composite member of a variant.
std::optional<Json> VariantMember(const VariantRecord& v, std::string_view member) {
  const VariantAnalysis& a = v.analysis;
  if (member == "capacitors" || member == "inductors" || member == "couplings")
    return ElementListJson(v, member);
  if (member == "branches")
    return Branches(a.network);
  if (member == "negativeElements") {
    Json negatives = Json::array();
    for (const NegativeElement& e : a.buildability.negatives())
      negatives.push_back(ElementName(e.kind, e.number));
    return negatives;
  }
  if (member == "impracticalValues") {
    Json values = Json::array();
    for (const ImpracticalValue& value : ImpracticalValuesOf(a.network))
      values.push_back(ImpracticalValueText(texts::kEnglishSummary, value));
    return values;
  }
  if (member == "intendedSource") {
    if (v.state.termination != Termination::OneSided)
      return Json(nullptr);
    return ObjectOf(
        IntendedSourceFields(),
        IntendedSourceRecord{.source = a.intendedSource,
                             .suitsEnteredSource = a.enteredSourceFit == SourceFit::Suits});
  }
  if (member == "response")
    return Figures(v.state, a.figures, &a.dissipation);
  if (member == "selfCheck")
    return Check(v.state, a.check);
  if (member == "enteredSourceCheck")
    return a.enteredSourceCheck ? std::optional(Check(v.state, *a.enteredSourceCheck))
                                : std::nullopt;
  if (member == "refined")
    return a.refined ? std::optional(RefinedJson(v.state, *a.refined)) : std::nullopt;
  return BuildJson(v, member);
}

Json Variants(const DesignState& state, const DesignAnalysis& analysis,
              const BuildAnalysis& build) {
  Json variants = Json::array();
  for (const VariantRecord& v : VariantRecordsOf(state, analysis, build)) {
    variants.push_back(ObjectOf(VariantFields(), v,
                                [&](std::string_view member) { return VariantMember(v, member); }));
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
  return ObjectOf(StopbandMaskFields(),
                  StopbandMaskRecord{.stopband = *stopband, .sections = s.n()});
}

Json OrderTableJson(const std::optional<StopbandRequest>& stopband) {
  if (!stopband)
    return Json(nullptr);
  return ListOf(OrderNeedFields(), std::span<const OrderNeed>(stopband->table));
}

// The prototype's g values; null for a design of the general synthesis.
Json PrototypeJson(const DesignState& state) {
  if (!HasPrototypeValues(state))
    return Json(nullptr);
  Json prototype = Json::array();
  for (int k = 0; k <= state.n() + 1; ++k)
    prototype.push_back(state.g[k]);
  return prototype;
}

Json AnalysisJson(const DesignState& state, const DesignAnalysis& analysis) {
  return ObjectOf(AnalysisFields(), analysis, [&](std::string_view) -> std::optional<Json> {
    return PartModelsJson(state, analysis.models());
  });
}

// A composite member of the document.
std::optional<Json> DocumentMember(const DocumentRecord& d, std::string_view member) {
  if (member == "design")
    return ObjectOf(DesignChoiceFields(), d.state);
  if (member == "prototype")
    return PrototypeJson(d.state);
  if (member == "stopbandEdgeMHz")
    return StopbandEdge(d.state);
  if (member == "stopbandMask")
    return StopbandMaskJson(d.state, d.stopband);
  if (member == "orderTable")
    return OrderTableJson(d.stopband);
  if (member == "analysis")
    return AnalysisJson(d.state, d.analysis);
  if (member == "variants")
    return Variants(d.state, d.analysis, d.build);
  return std::nullopt;
}

}  // namespace

std::string DesignJson(const DesignState& state, const DesignAnalysis& analysis,
                       const BuildAnalysis& build, const std::optional<StopbandRequest>& stopband) {
  const DocumentRecord record{
      .state = state, .analysis = analysis, .build = build, .stopband = stopband};
  const Json document = ObjectOf(DocumentFields(), record, [&](std::string_view member) {
    return DocumentMember(record, member);
  });
  return document.dump(kIndent) + "\n";
}

std::string FitJson(const FitRun& fit) {
  const Json object =
      ObjectOf(FitFields(), fit, [&](std::string_view member) -> std::optional<Json> {
        if (member == "elements") {
          Json elements = Json::array();
          for (std::size_t i = 0; i < fit.fit.elements.size(); ++i) {
            elements.push_back(ObjectOf(FittedElementFields(),
                                        FittedElementRecord{.element = fit.fit.elements[i],
                                                            .judgement = fit.judgements[i]}));
          }
          return elements;
        }
        if (member == "changes") {
          Json changes = Json::array();
          for (const PartChange& c : fit.changes.changes) {
            changes.push_back(ObjectOf(PartChangeFields(), c, [&](std::string_view) {
              return std::optional<Json>(ListOf(PartEditFields(), std::span(c.edits)));
            }));
          }
          return changes;
        }
        return Json{{"inductors", ObjectOf(FittedQFields(), fit.fit.inductorQ)},
                    {"capacitors", ObjectOf(FittedQFields(), fit.fit.capacitorQ)}};
      });
  return Json{{"fit", object}}.dump(kIndent) + "\n";
}

std::string ThreePortJson(const ThreePortRun& run) {
  const std::vector<ThreePortArm> arms = ArmsOf(run);
  const Json object =
      ObjectOf(ThreePortFields(), run, [&](std::string_view member) -> std::optional<Json> {
        if (member == "arms") {
          Json list = Json::array();
          for (const ThreePortArm& arm : arms) {
            list.push_back(ObjectOf(ArmFields(), arm, [&](std::string_view m) {
              if (m == "designedBranches")
                return std::optional<Json>(arm.designed ? Branches(*arm.designed) : Json(nullptr));
              if (m == "ratings") {
                Json ratings = Json::array();
                for (const ElementRating& r : *arm.ratings) {
                  Json named = Json::object();
                  named["name"] = ElementName(r.kind, r.number);
                  named.update(RatingJson(r));
                  ratings.push_back(std::move(named));
                }
                return std::optional<Json>(ratings);
              }
              if (m == "windings") {
                Json windings = Json::array();
                for (const ElementWinding& w : *arm.windings) {
                  Json named = Json::object();
                  named["name"] = ElementName(ElementKind::Inductor, w.number);
                  named.update(CoilJson(WindingFields(), w));
                  windings.push_back(std::move(named));
                }
                return std::optional<Json>(windings);
              }
              return std::optional<Json>(Branches(*arm.ladder));
            }));
          }
          return list;
        }
        if (member == "tolerance")
          return run.tolerance ? ObjectOf(ThreePortToleranceFields(), *run.tolerance)
                               : Json(nullptr);
        return run.absorber ? ObjectOf(AbsorberFields(), *run.absorber) : Json(nullptr);
      });
  Json document = Json::object();
  document["threePort"] = object;
  return document.dump(kIndent) + "\n";
}

}  // namespace filtr
