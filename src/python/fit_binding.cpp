// Design.fit() and Variant.fit(): a built filter's measurement fitted as `filtr fit` fits it
// (design/fit_run.hpp), and the records of the fit: Fit, FittedElement,
// FittedQ, PartChange, PartEdit, from the fields' descriptions
// (outputs/fit_records.hpp).
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "base/concat.hpp"
#include "base/printable_text.hpp"
#include "design/fit_run.hpp"
#include "outputs/fit_records.hpp"
#include "python/design_binding.hpp"
#include "python/record_fields.hpp"
#include "python/records.hpp"
#include "python/swept_response.hpp"

namespace filtr {

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

template <typename Record>
using Field = ResultField<Record>;

// A scikit-rf Network (its f in Hz, its s of shape (n, 2, 2), its z0) as a
// measurement; every port referred to one real resistance.
TouchstoneData MeasurementOfNetwork(const py::object& network) {
  const auto f = py::array_t<double, py::array::c_style | py::array::forcecast>(network.attr("f"));
  const auto s = py::array_t<std::complex<double>, py::array::c_style | py::array::forcecast>(
      network.attr("s"));
  const auto z0 = py::array_t<std::complex<double>, py::array::c_style | py::array::forcecast>(
      network.attr("z0"));
  if (s.ndim() != 3 || s.shape(1) != 2 || s.shape(2) != 2 || f.ndim() != 1 ||
      s.shape(0) != f.shape(0))
    throw std::invalid_argument("the measurement is no two-port network (s of shape (n, 2, 2))");
  if (f.shape(0) < 2)
    throw std::invalid_argument("the measurement has fewer than two frequencies");
  TouchstoneData data;
  const auto z = z0.unchecked();
  const std::complex<double> reference = z0.size() > 0 ? z0.data()[0] : 50.0;
  for (py::ssize_t i = 0; i < z0.size(); ++i) {
    if (z0.data()[i] != reference || reference.imag() != 0 || !(reference.real() > 0))
      throw std::invalid_argument(
          "the measurement's ports are referred to different or complex impedances; the fit "
          "takes one real reference resistance");
  }
  (void)z;
  data.referenceOhms = reference.real();
  const auto fs = f.unchecked<1>();
  const auto ss = s.unchecked<3>();
  for (py::ssize_t i = 0; i < f.shape(0); ++i) {
    const SParameters p{
        .s11 = ss(i, 0, 0), .s21 = ss(i, 1, 0), .s12 = ss(i, 0, 1), .s22 = ss(i, 1, 1)};
    for (const Complex c : {p.s11, p.s21, p.s12, p.s22}) {
      if (!std::isfinite(c.real()) || !std::isfinite(c.imag()))
        throw std::invalid_argument("the measurement has a value that is not finite");
    }
    if (!(fs(i) > 0) || !std::isfinite(fs(i)) || (i > 0 && !(fs(i) > fs(i - 1))))
      throw std::invalid_argument("the measurement's frequencies do not rise above 0 Hz");
    data.samples.push_back({.hertz = fs(i), .s = p});
  }
  return data;
}

FitRun Fit(const PyDesign& d, const py::object& measured, const py::object& variant,
           const py::object& ladder, double floorDb, const std::string& fitQ, bool strays) {
  if (fitQ != "kinds" && fitQ != "each" && fitQ != "none")
    throw std::invalid_argument(Concat("fit_q: ", fitQ, " is not one of kinds, each, none"));
  const FittedQs q = fitQ == "each"   ? FittedQs::Each
                     : fitQ == "none" ? FittedQs::None
                                      : FittedQs::Kinds;
  std::vector<GivenOption> options = d.options.Given();
  options.push_back({.name = "--variant", .value = OptionValueOf("variant", variant)});
  options.push_back({.name = "--ladder", .value = OptionValueOf("ladder", ladder)});
  const ParseOutcome parsed = BoundDesign::Parsed(options);
  if (!(floorDb >= -300 && floorDb <= 0))
    throw std::invalid_argument("floor: a level from -300 to 0 dB");
  TouchstoneData data;
  std::string name;
  if (py::hasattr(measured, "s") && py::hasattr(measured, "f")) {
    data = MeasurementOfNetwork(measured);
    name = py::hasattr(measured, "name") && !measured.attr("name").is_none()
               ? PrintableText(py::str(measured.attr("name")).cast<std::string>())
               : std::string("network");
  } else {
    const OptionValue path = OptionValueOf("measured", measured);
    const MeasurementRead read = ReadMeasurement(path.text);
    if (read.problem)
      throw std::invalid_argument(PrintableText(*read.problem));
    data = read.data;
    name = PrintableText(std::filesystem::path(path.text).filename().string());
  }
  FitRunOutcome out;
  {
    const py::gil_scoped_release released;
    out = FitMeasurement(d.bound.run(), parsed.outputs.variant, parsed.outputs.ladder, data, name,
                         {.floorDb = floorDb, .q = q, .strays = strays});
  }
  if (out.refusal)
    throw std::invalid_argument(PrintableText(*out.refusal));
  return std::move(*out.fit);
}

}  // namespace

void BindFit(py::module_& m, py::class_<PyDesign, Design>& design, py::class_<PyVariant>& variant) {
  py::class_<FittedElementRecord> element(m, "FittedElement", "A part of the ladder as fitted.");
  DefineFields(element, FittedElementFields());
  element.def("__repr__", &RecordRepr);
  py::class_<FittedQ> q(m, "FittedQ", "The Q of a kind of part as fitted.");
  DefineFields(q, FittedQFields());
  q.def("__repr__", &RecordRepr);
  py::class_<PartEdit> edit(m, "PartEdit", "What to do to one part.");
  DefineFields(edit, PartEditFields());
  edit.def("__repr__", &RecordRepr);
  py::class_<PartChange> change(m, "PartChange",
                                "A change of one part or two and the deviation it leaves.");
  DefineFields(change, PartChangeFields(), [](auto& c, const Field<PartChange>& f) {
    c.def_readonly("edits", &PartChange::edits, f.doc.data());
  });
  change.def("__repr__", &RecordRepr);
  py::class_<FitRun> fit(m, "Fit", "A built filter's measurement fitted to its ladder.");
  DefineFields(fit, FitFields(), [](auto& c, const Field<FitRun>& f) {
    if (f.python == "elements") {
      c.def_property_readonly(
          "elements",
          [](const FitRun& r) {
            std::vector<FittedElementRecord> elements;
            for (std::size_t i = 0; i < r.fit.elements.size(); ++i)
              elements.push_back({.element = r.fit.elements[i], .judgement = r.judgements[i]});
            return elements;
          },
          f.doc.data());
    } else if (f.python == "q") {
      c.def_property_readonly(
          "q",
          [](const FitRun& r) {
            return py::dict("inductors"_a = r.fit.inductorQ, "capacitors"_a = r.fit.capacitorQ);
          },
          f.doc.data());
    } else {
      c.def_property_readonly(
          "changes", [](const FitRun& r) { return r.changes.changes; }, f.doc.data());
    }
  });
  fit.def_property_readonly(
      "fitted_branches",
      [](const FitRun& r) {
        const auto branches = r.fit.fitted.branches();
        return std::vector<LadderBranch>(branches.begin(), branches.end());
      },
      "the ladder as fitted, from the load end, list of Branch");
  fit.def(
      "response",
      [](const FitRun& r, const py::object& frequencies) {
        return Sweep(LadderResponse(r.fit.fitted, FittedModels(r.fit)), frequencies);
      },
      "response(frequencies_hz) -> Response\n\nThe fitted ladder's response with the fitted "
      "Qs, between its own terminations, as Variant.response() gives a variant's.",
      "frequencies_hz"_a);
  fit.def(
      "network",
      [](const FitRun& r, const py::object& frequencies, const py::object& name) {
        const py::object network = py::module_::import("filtr._network").attr("network_of");
        return network(Sweep(LadderResponse(r.fit.fitted, FittedModels(r.fit)), frequencies),
                       r.fit.fitted.sourceOhms, r.fit.fitted.loadOhms, name);
      },
      "network(frequencies_hz, name=None) -> skrf.Network\n\nThe fitted ladder's response "
      "as a scikit-rf Network, as Variant.network() gives a variant's.",
      "frequencies_hz"_a, "name"_a = py::none());
  fit.def("__repr__", &RecordRepr);
  constexpr const char* kArguments =
      "measured a scikit-rf Network (one real reference resistance) or the path of a "
      "two-port Touchstone file, port 1 at the source end; floor the |S21| in dB below which "
      "S21 is left out; fit_q the Qs fitted: 'kinds', 'each' part's own or 'none'; strays "
      "whether the strays the measurement shows are looked for (a capacitance across an "
      "inductor, an inductance in series with a capacitor).";
  design.def(
      "fit",
      [](const Design& d, const py::object& measured, const py::object& variant,
         const py::object& ladder, double floorDb, const std::string& fitQ,
         bool strays) { return Fit(*d, measured, variant, ladder, floorDb, fitQ, strays); },
      Concat("fit(measured, variant=1, ladder='built', floor=-70.0, fit_q='kinds', "
             "strays=False) -> Fit\n\nThe built filter's measurement fitted to the variant's "
             "ladder as `filtr fit` fits it: ",
             kArguments)
          .c_str(),
      "measured"_a, "variant"_a = 1, "ladder"_a = "built", "floor"_a = kDefaultFloorDb,
      "fit_q"_a = "kinds", "strays"_a = false);
  variant.def(
      "fit",
      [](const PyVariant& v, const py::object& measured, const py::object& ladder, double floorDb,
         const std::string& fitQ, bool strays) {
        return Fit(*v.design, measured, py::int_(v.index + 1), ladder, floorDb, fitQ, strays);
      },
      Concat("fit(measured, ladder='built', floor=-70.0, fit_q='kinds', strays=False) -> "
             "Fit\n\nThe built filter's measurement fitted to this variant's ladder, as "
             "its design's fit() with this variant: ",
             kArguments)
          .c_str(),
      "measured"_a, "ladder"_a = "built", "floor"_a = kDefaultFloorDb, "fit_q"_a = "kinds",
      "strays"_a = false);
}

}  // namespace filtr
