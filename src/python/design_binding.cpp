// The Design class, filtr._filtr.design() and the command's help text.
#include "python/design_binding.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/concat.hpp"
#include "base/printable_text.hpp"
#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "design/ladder_file.hpp"
#include "outputs/design_records.hpp"
#include "outputs/document_records.hpp"
#include "python/record_fields.hpp"
#include "python/records.hpp"
#include "synthesis/frequency_transformation.hpp"

namespace filtr {

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

const DesignState& StateOf(const Design& d) {
  return d->bound.state();
}

// Each of the design's warnings as an OptionWarning, `stackLevel` frames up.
void Warn(const PyDesign& design, int stackLevel) {
  const py::object category = py::module_::import("filtr._filtr").attr("OptionWarning");
  for (const std::string& warning : design.bound.warnings()) {
    if (PyErr_WarnEx(category.ptr(), warning.c_str(), stackLevel) != 0)
      throw py::error_already_set();
  }
}

Design MakeWarned(DesignOptions options, int stackLevel,
                  std::optional<LadderNetwork> ladder = std::nullopt) {
  Design design = MakeDesign(std::move(options), std::move(ladder));
  Warn(*design, stackLevel);
  return design;
}

Design Changed(const Design& d, const py::dict& changes, std::string_view function) {
  // Called from Python directly: the caller's frame is the first.
  return MakeWarned(d->options.With(DesignOptions::Of(changes, function)), 1, d->ladder);
}

// The design's options with options of a method's, read.
ParseOutcome WithOptions(
    const Design& d,
    std::initializer_list<std::pair<std::string_view, const py::handle&>> methodOptions) {
  std::vector<GivenOption> options = d->options.Given();
  for (const auto& [option, value] : methodOptions)
    options.push_back({.name = CommandName(option), .value = OptionValueOf(option, value)});
  return BoundDesign::Parsed(options);
}

ParseOutcome WithOption(const Design& d, std::string_view option, const py::handle& value) {
  return WithOptions(d, {{option, value}});
}

constexpr const char* kLadderDoc =
    " ladder: 'built', the ladder to build (with series= the standard-part ladder: "
    "optimised, solved or snapped), or 'designed', as --ladder.";

std::vector<PyVariant> VariantsOf(const Design& d) {
  std::vector<PyVariant> variants;
  for (std::size_t i = 0; i < d->bound.analysis().variants().size(); ++i)
    variants.push_back(PyVariant{.design = d, .index = i});
  return variants;
}

py::array_t<Real> SweepHertzOf(const Design& d) {
  const SweepPlan plan = d->bound.plan();
  py::array_t<Real> hertz(plan.points);
  auto out = hertz.mutable_unchecked<1>();
  for (int i = 0; i < plan.points; ++i)
    out(i) = SweepHertz(plan, i);
  return hertz;
}

// Where an elliptic response reaches its attenuation: above the passband
// (below a highpass's), both sides of a band; None for the others.
py::object StopbandEdgeOf(const Design& d) {
  const DesignState& s = StateOf(d);
  const Real omega = s.general.stopbandOmega;
  if (!(omega > 0))
    return py::none();
  const Real upper = HertzOfPrototypeOmega(s, omega, FrequencySide::Upper);
  if (!HasBandEdges(s.filterKind))
    return py::float_(upper);
  return py::make_tuple(HertzOfPrototypeOmega(s, omega, FrequencySide::Lower), upper);
}

std::optional<StopbandMaskRecord> StopbandMaskOf(const Design& d) {
  const auto& stopband = d->bound.request().stopband;
  if (!stopband)
    return std::nullopt;
  return StopbandMaskRecord{.stopband = *stopband, .sections = StateOf(d).n()};
}

std::optional<std::vector<OrderNeed>> OrderTableOf(const Design& d) {
  const auto& stopband = d->bound.request().stopband;
  return stopband ? std::optional(stopband->table) : std::nullopt;
}

// None for a design of the general synthesis, which has its ladders alone.
std::optional<std::vector<Real>> PrototypeOf(const Design& d) {
  const DesignState& s = StateOf(d);
  if (!HasPrototypeValues(s))
    return std::nullopt;
  return std::vector<Real>(s.g.begin(), s.g.begin() + s.n() + 2);
}

void BindChoices(py::class_<PyDesign, Design>& c) {
  DefineFieldsOf<Design>(c, DesignChoiceFields(),
                         [](const Design& d) -> const DesignState& { return StateOf(d); });
}

DocumentRecord DocumentOf(const Design& d) {
  const BoundDesign& b = d->bound;
  return {.state = b.state(),
          .analysis = b.analysis(),
          .build = b.build(),
          .stopband = b.request().stopband};
}

void DefineDocumentMember(py::class_<PyDesign, Design>& c,
                          const ResultField<DocumentRecord>& field) {
  const std::string_view name = field.python;
  if (name == "prototype")
    DefineComposite(c, field, &PrototypeOf);
  else if (name == "stopband_edge_hz")
    DefineComposite(c, field, &StopbandEdgeOf);
  else if (name == "stopband_mask")
    DefineComposite(c, field, &StopbandMaskOf);
  else if (name == "order_table")
    DefineComposite(c, field, &OrderTableOf);
  else if (name == "variants")
    DefineComposite(c, field, &VariantsOf);
  else if (name == "sweep_hz")
    DefineComposite(c, field, &SweepHertzOf);
  else
    NoCompositeFor(field);
}

// The document's fields; those the JSON nests under "analysis" on the design
// itself.
void BindResults(py::class_<PyDesign, Design>& c) {
  DefineFieldsOf<Design>(c, DocumentFields(), &DocumentOf, &DefineDocumentMember);
  DefineFieldsOf<Design>(c, AnalysisFields(), [](const Design& d) -> const DesignAnalysis& {
    return d->bound.analysis();
  });
}

void BindOutputs(py::class_<PyDesign, Design>& c) {
  c.def(
       "json", [](const Design& d) { return d->bound.Json(); },
       "The JSON document of `filtr design --json`.")
      .def(
          "summary",
          [](const Design& d, const py::object& language) {
            const SummaryLanguage chosen = language.is_none()
                                               ? d->bound.outputs().language
                                               : WithOption(d, "lang", language).outputs.language;
            return d->bound.Summary(chosen);
          },
          "The summary `filtr design` prints; language 'en' or 'ru' (--lang), None: the "
          "locale's.",
          "language"_a = py::none())
      .def(
          "csv",
          [](const Design& d, const py::object& ladder) {
            return d->bound.Csv(LadderChoiceOf(*d, ladder));
          },
          Concat("The sweep of every variant as `--csv` writes it;", kLadderDoc).c_str(),
          "ladder"_a = "built")
      .def(
          "touchstone",
          [](const Design& d, const py::object& variant, const py::object& version,
             const py::object& ladder) {
            const OutputChoices chosen =
                WithOptions(
                    d, {{"variant", variant}, {"touchstone_version", version}, {"ladder", ladder}})
                    .outputs;
            return d->bound.Touchstone(chosen.variant, chosen.touchstoneVersion, chosen.ladder);
          },
          Concat("The two-port of a variant (1 or 2) as `--touchstone` writes it, Touchstone "
                 "version '1.1' (both ports referred to the load resistance) or '2.0' (each to "
                 "its own termination), as --touchstone-version;",
                 kLadderDoc)
              .c_str(),
          "variant"_a = 1, "version"_a = "1.1", "ladder"_a = "built")
      .def(
          "spice",
          [](const Design& d, const std::string& fileName, const py::object& ladder) {
            return d->bound.Spice(fileName, LadderChoiceOf(*d, ladder));
          },
          Concat("The SPICE netlist as `--spice FILE` writes it for a file of that name; its "
                 "test bench writes its results beside it;",
                 kLadderDoc)
              .c_str(),
          "file_name"_a = "filtr.cir", "ladder"_a = "built")
      .def(
          "report", [](const Design& d) { return py::bytes(d->bound.Report()); },
          "The report as `--report` writes it: bytes, code page 866, CR LF line ends.")
      .def(
          "report_text",
          [](const Design& d) { return py::bytes(d->bound.Report()).attr("decode")("cp866"); },
          "The report decoded from code page 866.");
}

void BindChanges(py::class_<PyDesign, Design>& c) {
  c.def(
       "with_options",
       [](const Design& d, const py::kwargs& changes) {
         return Changed(d, changes, "with_options");
       },
       "with_options(**options) -> Design\n\nThe design made again with these options in place "
       "of its own (None or False: not given).")
      .def(
          "snap",
          [](const Design& d, const py::object& series, const py::object& fix, bool optimise) {
            return Changed(d, py::dict("series"_a = series, "fix"_a = fix, "optimise"_a = optimise),
                           "snap");
          },
          "snap(series, fix=None, optimise=False) -> Design\n\nThe design with every L and C "
          "snapped to an IEC 60063 series (series=, fix=, optimise=): each variant's "
          "standard_values, and standard_design with fix or optimise.",
          "series"_a, "fix"_a = py::none(), "optimise"_a = false)
      .def(
          "tolerance",
          [](const Design& d, const py::object& percent, const py::object& trials,
             const py::object& seed, const py::object& mask, const py::object& targetYield) {
            return Changed(d,
                           py::dict("tolerance"_a = percent, "trials"_a = trials, "seed"_a = seed,
                                    "mask"_a = mask, "target_yield"_a = targetYield),
                           "tolerance");
          },
          "tolerance(percent, trials=None, seed=None, mask=None, target_yield=None) -> Design\n\n"
          "The design with the tolerance analysis (tolerance=, trials=, seed=, mask=, "
          "target_yield=): each variant's tolerance, and tolerance_allocation with target_yield.",
          "percent"_a, "trials"_a = py::none(), "seed"_a = py::none(), "mask"_a = py::none(),
          "target_yield"_a = py::none());
}

}  // namespace

namespace {

// The options of a document's design as keyword arguments, their values as
// the document has them.
py::dict DesignDefaults(const std::vector<GivenOption>& design) {
  py::dict defaults;
  for (const GivenOption& option : design) {
    std::string name = option.name.substr(2);
    std::replace(name.begin(), name.end(), '-', '_');
    defaults[py::str(name)] = option.value ? py::cast(option.value->text) : py::cast(true);
  }
  return defaults;
}

// A ladder of one's own values: a Variant (of its design's options), a
// path of a ladder file, or the ladder as a dict (a variant of the JSON
// document, or the document).
Design Analysed(const py::object& ladder, const py::object& variant, const py::kwargs& options) {
  const py::object variantClass = py::module_::import("filtr._filtr").attr("Variant");
  if (py::isinstance(ladder, variantClass)) {
    const PyVariant& v = ladder.cast<const PyVariant&>();
    DesignOptions merged = v.design->options.With(DesignOptions::Of(options, "analyse"));
    return MakeWarned(std::move(merged), 2, v.analysis().network);
  }
  const Variant chosen =
      BoundDesign::Parsed({{.name = "--variant", .value = OptionValueOf("variant", variant)}})
          .outputs.variant;
  LadderFileOutcome read;
  if (py::isinstance<py::dict>(ladder)) {
    const std::string text = py::module_::import("json").attr("dumps")(ladder).cast<std::string>();
    read = LadderOfJson(text, "ladder", chosen);
  } else {
    const OptionValue path = OptionValueOf("ladder", ladder);
    read = ReadLadderFile(path.text, chosen);
  }
  if (!read.file)
    throw std::invalid_argument(PrintableText(read.problem));
  py::dict merged = DesignDefaults(read.file->design);
  for (const auto& [key, value] : options)
    merged[key] = value;
  return MakeWarned(DesignOptions::Of(merged, "analyse"), 2, read.file->network);
}

}  // namespace

LadderChoice LadderChoiceOf(const PyDesign& design, const py::handle& ladder) {
  std::vector<GivenOption> options = design.options.Given();
  options.push_back({.name = "--ladder", .value = OptionValueOf("ladder", ladder)});
  return BoundDesign::Parsed(options).outputs.ladder;
}

std::shared_ptr<PyDesign> MakeDesign(DesignOptions options, std::optional<LadderNetwork> ladder) {
  std::vector<GivenOption> given = options.Given();
  // The synthesis and the analyses (a tolerance run of many trials) need
  // nothing of Python's.
  std::optional<BoundDesign> bound;
  {
    const py::gil_scoped_release released;
    bound.emplace(std::move(given), ladder);
  }
  return std::make_shared<PyDesign>(PyDesign{
      .options = std::move(options), .bound = std::move(*bound), .ladder = std::move(ladder)});
}

void BindDesign(py::module_& m) {
  py::class_<PyDesign, Design> c(m, "Design",
                                 "A designed filter: its choices and values, its prototype, its "
                                 "variants and the texts of the command's outputs (the members "
                                 "of the JSON document of `filtr design --json`).");
  c.def_property_readonly(
       "options", [](const Design& d) { return d->options.AsDict(); },
       "the options it was made with, {name: text, or True for a flag}")
      .def_property_readonly(
          "arguments", [](const Design& d) { return d->bound.arguments(); },
          "the arguments of `filtr design` that make the same design")
      .def_property_readonly(
          "warnings", [](const Design& d) { return d->bound.warnings(); },
          "the command's warnings: entered values the design does not read");
  BindChoices(c);
  BindResults(c);
  BindOutputs(c);
  BindChanges(c);
  auto variant = py::reinterpret_borrow<py::class_<PyVariant>>(m.attr("Variant"));
  BindFit(m, c, variant);
  c.def("__repr__", [](const Design& d) {
    return py::str("Design({} {} {}, n = {})")
        .format(NameOf(kKindNames, StateOf(d).filterKind),
                NameOf(kResponseNames, StateOf(d).responseKind),
                NameOf(kTerminationNames, StateOf(d).termination), StateOf(d).n());
  });
  m.def(
      "design",
      [](const py::kwargs& options) -> py::object {
        DesignOptions given = DesignOptions::Of(options, "design");
        const ParseOutcome parsed = BoundDesign::Parsed(given.Given());
        if (parsed.request.threePort)
          return MakeThreePort(std::move(given), parsed, 2);
        return py::cast(MakeWarned(std::move(given), 2));
      },
      "design(**options) -> Design, or ThreePort of a diplexer or an absorptive kind; "
      "filtr.design() documents the options.");
  m.def(
      "analyse",
      [](const py::object& ladder, const py::object& variant, const py::kwargs& options) {
        return Analysed(ladder, variant, options);
      },
      "analyse(ladder, variant=1, **options) -> Design; filtr.analyse() documents it.", "ladder"_a,
      "variant"_a = 1);
  m.def(
      "help_text",
      [] {
        const char* argv[] = {"design", "--help"};
        return ParseDesignRequest(2, argv).message;
      },
      "The help of `filtr design`.");
  py::list names;
  for (const DesignOption& o : kDesignOptions)
    names.append(py::make_tuple(std::string(o.name), o.form == OptionForm::Flag));
  m.attr("DESIGN_OPTIONS") = py::tuple(names);
}

}  // namespace filtr
