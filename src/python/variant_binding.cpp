// The Variant class: one ladder of a design, its results and its response.
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "analysis/buildability.hpp"
#include "base/concat.hpp"
#include "model/element_name.hpp"
#include "outputs/document_records.hpp"
#include "outputs/part_text.hpp"
#include "python/design_binding.hpp"
#include "python/record_fields.hpp"
#include "python/records.hpp"
#include "python/swept_response.hpp"

namespace filtr {

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

std::vector<LadderElement> ElementsOf(const PyVariant& v, std::optional<ElementKind> kind) {
  std::vector<LadderElement> elements;
  for (const LadderBranch& b : v.analysis().network.branches()) {
    for (const LadderElement& e : b.elements()) {
      if (!kind || e.kind == *kind)
        elements.push_back(e);
    }
  }
  return elements;
}

std::vector<LadderBranch> BranchesOf(const PyVariant& v) {
  const auto branches = v.analysis().network.branches();
  return {branches.begin(), branches.end()};
}

std::vector<std::string> NegativeElements(const PyVariant& v) {
  std::vector<std::string> names;
  for (const NegativeElement& e : v.analysis().buildability.negatives())
    names.push_back(ElementName(e.kind, e.number));
  return names;
}

std::vector<std::string> ImpracticalValues(const PyVariant& v) {
  std::vector<std::string> words;
  for (const ImpracticalValue& value : ImpracticalValuesOf(v.analysis().network))
    words.push_back(ImpracticalValueText(texts::kEnglishSummary, value));
  return words;
}

std::optional<IntendedSourceRecord> IntendedSourceOf(const PyVariant& v) {
  if (v.design->bound.state().termination != Termination::OneSided)
    return std::nullopt;
  return IntendedSourceRecord{
      .source = v.analysis().intendedSource,
      .suitsEnteredSource = v.analysis().enteredSourceFit == SourceFit::Suits};
}

bool Ripple(const PyVariant& v) {
  return HasRipple(v.design->bound.state());
}

FiguresRecord FiguresOf(const PyVariant& v) {
  return {.figures = v.analysis().figures,
          .ripple = Ripple(v),
          .dissipation = v.analysis().dissipation};
}

std::optional<CheckRecord> EnteredSourceCheckOf(const PyVariant& v) {
  if (!v.analysis().enteredSourceCheck)
    return std::nullopt;
  return CheckRecord{.check = *v.analysis().enteredSourceCheck, .ripple = Ripple(v)};
}

std::optional<RefinedRecord> RefinedOf(const PyVariant& v) {
  if (!v.analysis().refined)
    return std::nullopt;
  return RefinedRecord{.refined = *v.analysis().refined, .ripple = Ripple(v)};
}

std::optional<StandardValuesRecord> StandardValuesOf(const PyVariant& v) {
  const VariantBuild* b = v.build();
  if (b == nullptr || !b->standard)
    return std::nullopt;
  return StandardValuesRecord{.standard = *b->standard, .ripple = Ripple(v)};
}

std::optional<ToleranceRecord> ToleranceOf(const PyVariant& v) {
  const VariantBuild* b = v.build();
  if (b == nullptr || !b->tolerance)
    return std::nullopt;
  return ToleranceRecord{.trialPlan = *b->trialPlan, .result = *b->tolerance, .ripple = Ripple(v)};
}

// A member of the variant's analysis as built, or None.
template <typename Member>
auto BuildMember(std::optional<Member> VariantBuild::*member) {
  return [member](const PyVariant& v) -> std::optional<Member> {
    const VariantBuild* b = v.build();
    return b == nullptr ? std::nullopt : (*b).*member;
  };
}

// The design's part models for the variant, or those the options ql, qc and
// parts give in their place.
ElementModels ModelsOf(const PyVariant& v, const py::object& ql, const py::object& qc,
                       const py::object& parts) {
  const Variant variant = v.analysis().variant;
  if (ql.is_none() && qc.is_none() && parts.is_none())
    return v.design->bound.analysis().models().For(variant);
  py::dict given;
  for (const auto& [name, value] :
       {std::pair("ql", &ql), std::pair("qc", &qc), std::pair("parts", &parts)}) {
    if (!value->is_none())
      given[name] = *value;
  }
  const DesignOptions changes = DesignOptions::Of(given, "response");
  return v.design->bound.ModelsOf(v.design->options.With(changes).Given()).For(variant);
}

SweptResponse ResponseOf(const PyVariant& v, const py::object& frequencies, const py::object& ql,
                         const py::object& qc, const py::object& parts) {
  return Sweep(LadderResponse(v.analysis().network, ModelsOf(v, ql, qc, parts)), frequencies);
}

py::object NetworkOf(const PyVariant& v, const py::object& frequencies, const py::object& ql,
                     const py::object& qc, const py::object& parts, const py::object& name) {
  const py::object network = py::module_::import("filtr._network").attr("network_of");
  const LadderNetwork& ladder = v.analysis().network;
  return network(ResponseOf(v, frequencies, ql, qc, parts), ladder.sourceOhms, ladder.loadOhms,
                 name);
}

VariantRecord VariantRecordOf(const PyVariant& v) {
  return {.state = v.design->bound.state(), .analysis = v.analysis(), .build = v.build()};
}

CheckRecord SelfCheckOf(const PyVariant& v) {
  return {.check = v.analysis().check, .ripple = Ripple(v)};
}

// The elements of a kind, every element without one.
auto ElementsOfKind(std::optional<ElementKind> kind) {
  return [kind](const PyVariant& v) { return ElementsOf(v, kind); };
}

// The ladder and its analysis.
bool DefineLadderMember(py::class_<PyVariant>& c, const ResultField<VariantRecord>& field) {
  const std::string_view name = field.python;
  if (name == "elements")
    DefineComposite(c, field, ElementsOfKind(std::nullopt));
  else if (name == "capacitors")
    DefineComposite(c, field, ElementsOfKind(ElementKind::Capacitor));
  else if (name == "inductors")
    DefineComposite(c, field, ElementsOfKind(ElementKind::Inductor));
  else if (name == "couplings")
    DefineComposite(c, field, ElementsOfKind(ElementKind::Coupling));
  else if (name == "branches")
    DefineComposite(c, field, &BranchesOf);
  else if (name == "negative_elements")
    DefineComposite(c, field, &NegativeElements);
  else if (name == "impractical_values")
    DefineComposite(c, field, &ImpracticalValues);
  else if (name == "intended_source")
    DefineComposite(c, field, &IntendedSourceOf);
  else if (name == "figures")
    DefineComposite(c, field, &FiguresOf);
  else if (name == "self_check")
    DefineComposite(c, field, &SelfCheckOf);
  else if (name == "entered_source_check")
    DefineComposite(c, field, &EnteredSourceCheckOf);
  else if (name == "refined")
    DefineComposite(c, field, &RefinedOf);
  else
    return false;
  return true;
}

// The analyses as built.
bool DefineBuildMember(py::class_<PyVariant>& c, const ResultField<VariantRecord>& field) {
  const std::string_view name = field.python;
  if (name == "standard_values")
    DefineComposite(c, field, &StandardValuesOf);
  else if (name == "tolerance")
    DefineComposite(c, field, &ToleranceOf);
  else if (name == "sensitivity")
    DefineComposite(c, field, BuildMember(&VariantBuild::sensitivity));
  else if (name == "standard_design")
    DefineComposite(c, field, BuildMember(&VariantBuild::standardDesign));
  else if (name == "built_figures")
    DefineComposite(c, field, [](const PyVariant& v) -> std::optional<FiguresRecord> {
      const VariantBuild* b = v.build();
      if (b == nullptr || !b->builtFigures)
        return std::nullopt;
      return FiguresRecord{.figures = *b->builtFigures, .ripple = Ripple(v), .dissipation = {}};
    });
  else if (name == "tolerance_allocation")
    DefineComposite(c, field, BuildMember(&VariantBuild::allocation));
  else if (name == "wound_branches")
    DefineComposite(c, field, [](const PyVariant& v) -> std::optional<std::vector<LadderBranch>> {
      const VariantBuild* b = v.build();
      if (b == nullptr || !b->wound)
        return std::nullopt;
      const auto branches = b->wound->branches();
      return std::vector<LadderBranch>(branches.begin(), branches.end());
    });
  else if (name == "air_coils")
    DefineComposite(c, field, [](const PyVariant& v) {
      const VariantBuild* b = v.build();
      return b == nullptr ? std::vector<ElementAirCoil>() : b->airCoils;
    });
  else if (name == "ratings")
    DefineComposite(c, field, [](const PyVariant& v) {
      const VariantBuild* b = v.build();
      return b == nullptr ? std::vector<ElementRating>() : b->ratings;
    });
  else if (name == "windings")
    DefineComposite(c, field, [](const PyVariant& v) {
      const VariantBuild* b = v.build();
      return b == nullptr ? std::vector<ElementWinding>() : b->windings;
    });
  else
    return false;
  return true;
}

void DefineVariantMember(py::class_<PyVariant>& c, const ResultField<VariantRecord>& field) {
  if (!DefineLadderMember(c, field) && !DefineBuildMember(c, field))
    NoCompositeFor(field);
}

constexpr const char* kResponseDoc =
    "response(frequencies_hz, ql=None, qc=None, parts=None) -> Response\n\n"
    "The ladder's response at the frequencies (Hz, a 1-D array of at most 1,000,001, each\n"
    "finite and above 0) between its own terminations, port 1 the source end: S11, S21,\n"
    "S22 and the group delay of S21, computed as the sweep files compute them. ql and qc\n"
    "replace the design's Qs (the options' ranges, Q or 'Q@MHZ'; 'inf' or float('inf') is\n"
    "ideal), parts its parts file (a path: the models element by element, or a measured\n"
    "Touchstone two-port, as --parts). With a measured part every frequency must lie\n"
    "within its measured range.";

constexpr const char* kNetworkDoc =
    "network(frequencies_hz, ql=None, qc=None, parts=None, name=None) -> skrf.Network\n\n"
    "The response as a two-port of scikit-rf (Debian: python3-scikit-rf), port 1 the source\n"
    "end referred to the source resistance, port 2 the load end to the load resistance.";

constexpr const char* kBomDoc =
    "bom(ladder='built') -> str\n\n"
    "The bill of materials of the ladder to build (or, with ladder='designed', the designed\n"
    "one) as CSV: its parts grouped, their values, series, tolerances and windings, the text\n"
    "`filtr design --bom FILE --variant N --ladder L` writes.";

constexpr const char* kKicadDoc =
    "kicad(ladder='built') -> str\n\n"
    "The ladder to build (snapped with series=, the standard-part design with fix= or\n"
    "optimise=), or with ladder='designed' the designed one, as a KiCad 6 schematic, the\n"
    "text `filtr design --kicad FILE --variant N --ladder L` writes.";

void BindResponse(py::class_<PyVariant>& c) {
  c.def(
      "kicad",
      [](const PyVariant& v, const py::object& ladder) {
        return v.design->bound.Kicad(v.analysis().variant, LadderChoiceOf(*v.design, ladder));
      },
      kKicadDoc, "ladder"_a = "built");
  c.def(
      "bom",
      [](const PyVariant& v, const py::object& ladder) {
        return v.design->bound.Bom(v.analysis().variant, LadderChoiceOf(*v.design, ladder));
      },
      kBomDoc, "ladder"_a = "built");
  c.def("response", &ResponseOf, kResponseDoc, "frequencies_hz"_a, "ql"_a = py::none(),
        "qc"_a = py::none(), "parts"_a = py::none())
      .def("network", &NetworkOf, kNetworkDoc, "frequencies_hz"_a, "ql"_a = py::none(),
           "qc"_a = py::none(), "parts"_a = py::none(), "name"_a = py::none());
}

}  // namespace

void BindVariant(py::module_& m) {
  py::class_<PyVariant> c(m, "Variant",
                          "One ladder of a design, from the load end to the source end, with "
                          "its results (the members of a variant of the JSON document).");
  DefineFieldsOf<PyVariant>(c, VariantFields(), &VariantRecordOf, &DefineVariantMember);
  BindResponse(c);
  c.def("__repr__", [](const PyVariant& v) {
    return py::str("Variant({}, {} branches)")
        .format(static_cast<int>(v.analysis().variant), v.analysis().network.branches().size());
  });
}

}  // namespace filtr
