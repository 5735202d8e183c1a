#include "outputs/document_records.hpp"

#include <cmath>

#include "analysis/buildability.hpp"
#include "base/concat.hpp"
#include "base/units.hpp"
#include "outputs/design_records.hpp"

namespace filtr {

namespace {

using U = FieldUnit;
using D = DocumentRecord;
using V = VariantRecord;

bool HasBand(const D& d) {
  return HasBandEdges(d.state.filterKind);
}

// A composite field: each side makes its value.
template <typename Record>
constexpr ResultField<Record> Composite(std::string_view json, std::string_view python,
                                        std::string_view doc, FieldUnit unit = U::Plain) {
  return {json, python, unit, doc, nullptr};
}

constexpr ResultField<D> kDocument[] = {
    Composite<D>("design", "", "the choices and entered values (DesignChoiceFields)"),
    Composite<D>("prototype", "prototype",
                 "the prototype g[0..n+1]; None for a design of the general synthesis"),
    Composite<D>("stopbandEdgeMHz", "stopband_edge_hz",
                 "where an elliptic response reaches its attenuation: a frequency, "
                 "(lower, upper) for the band kinds; else None",
                 U::Hertz),
    Composite<D>("stopbandMask", "stopband_mask", "StopbandMask with stopband=; else None"),
    Composite<D>("orderTable", "order_table",
                 "the least n of every response for stopband=, list of OrderNeed; else None"),
    {"centreMHz", "centre_hz", U::Hertz, "the band centre of the band kinds; else None",
     [](const D& d) -> FieldValue {
       if (!HasBand(d))
         return FieldNull{};
       return d.state.results.omega / kRadPerSecondPerHertz;
     }},
    {"relativeBandwidth", "relative_bandwidth", U::Plain, "of the band kinds; else None",
     [](const D& d) -> FieldValue {
       return HasBand(d) ? FieldValue(d.state.results.relativeBandwidth) : FieldNull{};
     }},
    {"effectiveQ", "effective_q", U::Plain,
     "the Q of the loss estimate; None for a design of the general synthesis",
     [](const D& d) -> FieldValue {
       return HasPrototypeValues(d.state) ? FieldValue(d.state.results.effectiveQ) : FieldNull{};
     }},
    {"lossEstimateDb", "loss_estimate_db", U::Plain,
     "the estimate of the dialogue's designs; None for the general synthesis'",
     [](const D& d) -> FieldValue {
       const Real db = d.state.results.approxLossDb;
       return std::isnan(db) ? FieldValue(FieldNull{}) : FieldValue(db);
     }},
    Composite<D>("analysis", "", "the analysis' Qs and part models (AnalysisFields)"),
    Composite<D>("variants", "variants", "list of Variant"),
    Composite<D>("", "sweep_hz",
                 "the frequencies of the sweep (sweep= and log=, else the design's default) in "
                 "Hz, as csv(), touchstone() and spice() sweep them",
                 U::Hertz),
};

constexpr ResultField<DesignAnalysis> kAnalysis[] = {
    {"inductorQ", "inductor_q", U::Plain, "the analysis' inductor Q (inf: ideal)",
     [](const DesignAnalysis& a) -> FieldValue { return a.quality().inductorQ; }},
    {"capacitorQ", "capacitor_q", U::Plain, "the analysis' capacitor Q (inf: ideal)",
     [](const DesignAnalysis& a) -> FieldValue { return a.quality().capacitorQ; }},
    Composite<DesignAnalysis>("parts", "", "every kind's and element's part model"),
};

constexpr ResultField<V> kVariant[] = {
    {"variant", "number", U::Plain, "1 or 2",
     [](const V& v) -> FieldValue { return static_cast<int>(v.analysis.variant); }},
    {"loadOhms", "load_ohms", U::Plain, "the termination at the load end",
     [](const V& v) -> FieldValue { return v.analysis.network.loadOhms; }},
    {"sourceOhms", "source_ohms", U::Plain, "the source resistance at the source end",
     [](const V& v) -> FieldValue { return v.analysis.network.sourceOhms; }},
    Composite<V>("", "elements", "every element from the load end, list of Element"),
    Composite<V>("capacitors", "capacitors", "the capacitors but the couplings"),
    Composite<V>("inductors", "inductors", "list of Element"),
    Composite<V>("couplings", "couplings", "the coupling capacitors of a coupled-resonator ladder"),
    Composite<V>("branches", "branches", "from the load end, list of Branch"),
    {"buildable", "buildable", U::Plain, "False when an element is negative",
     [](const V& v) -> FieldValue {
       return v.analysis.buildability.status() == BuildStatus::Buildable;
     }},
    {"notBuildableReason", "not_buildable_reason", U::Plain,
     "'negative elements C1, C2' when not buildable; else None",
     [](const V& v) -> FieldValue {
       const Buildability& b = v.analysis.buildability;
       if (b.status() == BuildStatus::Buildable)
         return FieldNull{};
       return Concat("negative elements ", NegativeElementNames(b));
     }},
    Composite<V>("negativeElements", "negative_elements", "their names"),
    Composite<V>("impracticalValues", "impractical_values",
                 "the elements outside what one can buy or wind (1 nH to 10 mH, 1 pF to 10 uF), "
                 "'L2 = 0.568 nH, below 1 nH'"),
    Composite<V>("intendedSource", "intended_source",
                 "IntendedSource of a one-sided design; None for a two-sided one"),
    Composite<V>("response", "figures", "Figures, with the analysis' Qs"),
    Composite<V>("selfCheck", "self_check",
                 "SelfCheck of the lossless response, from the intended source"),
    Composite<V>("enteredSourceCheck", "entered_source_check",
                 "SelfCheck from the entered source where the intended one is ideal; else None"),
    Composite<V>("refined", "refined", "Refined with refine=True; else None"),
    Composite<V>("standardValues", "standard_values", "StandardValues with series=; else None"),
    Composite<V>("tolerance", "tolerance", "Tolerance with tolerance=; else None"),
    Composite<V>("sensitivity", "sensitivity", "Sensitivity with sensitivity=True; else None"),
    Composite<V>("standardDesign", "standard_design",
                 "StandardDesign with fix= or optimise=True; else None"),
    Composite<V>("builtResponse", "built_figures",
                 "Figures of the standard-part design's ladder (optimised, else solved), the one "
                 "to build; else None"),
    Composite<V>("toleranceAllocation", "tolerance_allocation",
                 "ToleranceAllocation with target_yield=; else None"),
    Composite<V>("selfResonanceCheck", "",
                 "each part's self-resonance against the highest stopband point"),
    {"woundDeviationDb", "wound_deviation_db", U::Plain,
     "with inductors= and fix='inductors': the worst dB deviation from the ideal response "
     "once the capacitors are solved against the wound inductors; else None",
     [](const V& v) {
       return v.build != nullptr && v.build->woundDeviationDb
                  ? FieldValue(*v.build->woundDeviationDb)
                  : FieldValue(FieldAbsent{});
     }},
    Composite<V>("woundBranches", "wound_branches",
                 "with inductors=: the ladder to build with the wound inductors (and, with "
                 "fix='inductors', the capacitors solved against them), from the load end, list "
                 "of Branch; else None"),
    Composite<V>("", "air_coils",
                 "each inductor of the ladder to build as an air-core coil with "
                 "inductors='air:MM', list of AirCoil; else empty"),
    Composite<V>("", "windings",
                 "each inductor of the ladder to build as wound with inductors='toroid:CORE', "
                 "list of Winding; else empty (the JSON gives each inductor its winding)"),
    Composite<V>("", "ratings",
                 "with power=: each element of the ladder to build with its worst voltage and "
                 "current and its rating, from the load end, list of Rating; else empty (the "
                 "JSON gives each element its stress)"),
};

}  // namespace

ResultFields<DocumentRecord> DocumentFields() {
  return kDocument;
}

ResultFields<DesignAnalysis> AnalysisFields() {
  return kAnalysis;
}

ResultFields<VariantRecord> VariantFields() {
  return kVariant;
}

std::vector<VariantRecord> VariantRecordsOf(const DesignState& state,
                                            const DesignAnalysis& analysis,
                                            const BuildAnalysis& build) {
  std::vector<VariantRecord> records;
  for (std::size_t i = 0; i < analysis.variants().size(); ++i) {
    const VariantBuild* b = i < build.variants().size() ? &build.variants()[i] : nullptr;
    records.push_back({.state = state, .analysis = analysis.variants()[i], .build = b});
  }
  return records;
}

}  // namespace filtr
