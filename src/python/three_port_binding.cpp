// filtr.design() of a three-port kind (--kind diplexer, absorptive-lowpass,
// absorptive-highpass): a ThreePort, run by RunThreePort as the command runs
// it (design/three_port_run.hpp), its records from the fields' descriptions
// (outputs/three_port_records.hpp) and the texts of the command's outputs.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "base/printable_text.hpp"
#include "design/three_port_run.hpp"
#include "outputs/design_json.hpp"
#include "outputs/spice_netlist.hpp"
#include "outputs/sweep_files.hpp"
#include "outputs/three_port_records.hpp"
#include "outputs/three_port_summary.hpp"
#include "python/bound_design.hpp"
#include "python/design_binding.hpp"
#include "python/record_fields.hpp"
#include "python/records.hpp"

namespace filtr {

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

struct PyThreePort {
  DesignOptions options;
  ThreePortRun run;
  std::vector<std::string> warnings;
};

// An arm as Python holds it: its ladder its own.
struct PyArm {
  ThreePortArm arm;
  LadderNetwork ladder;
  std::optional<LadderNetwork> designed;
  std::vector<ElementWinding> windings;
  std::vector<ElementRating> ratings;

  ThreePortArm Record() const {
    ThreePortArm a = arm;
    a.ladder = &ladder;
    a.designed = designed ? &*designed : nullptr;
    a.windings = &windings;
    a.ratings = &ratings;
    return a;
  }
};

std::vector<PyArm> ArmRecords(const ThreePortRun& run) {
  std::vector<PyArm> arms;
  for (const ThreePortArm& a : ArmsOf(run)) {
    arms.push_back({.arm = a,
                    .ladder = *a.ladder,
                    .designed = a.designed ? std::optional(*a.designed) : std::nullopt,
                    .windings = *a.windings,
                    .ratings = *a.ratings});
  }
  return arms;
}

py::object BranchesOf(const LadderNetwork* ladder) {
  if (!ladder)
    return py::none();
  const auto branches = ladder->branches();
  return py::cast(std::vector<LadderBranch>(branches.begin(), branches.end()));
}

// The S-parameters at the frequencies as a scikit-rf Network: the three-port
// (common, low, high), or an absorptive filter's two-port (common, through).
py::object ThreePortNetwork(const PyThreePort& t, const py::object& frequencies,
                            const py::object& name) {
  const auto hertz = py::array_t<double, py::array::c_style | py::array::forcecast>(frequencies);
  if (hertz.ndim() != 1)
    throw std::invalid_argument("frequencies_hz: a sequence of frequencies in Hz");
  std::vector<Real> f(hertz.data(), hertz.data() + hertz.size());
  for (const Real h : f) {
    if (!(h > 0) || !std::isfinite(h))
      throw std::invalid_argument("frequencies_hz: every frequency above 0 Hz");
  }
  std::vector<ThreePortS> s;
  {
    const py::gil_scoped_release released;
    s = t.run.Response().At(f);
  }
  const bool absorptive = IsAbsorptive(t.run.parameters.kind);
  const py::ssize_t n = static_cast<py::ssize_t>(f.size());
  const py::ssize_t ports = absorptive ? 2 : 3;
  py::array_t<std::complex<double>> matrix({n, ports, ports});
  auto m = matrix.mutable_unchecked<3>();
  for (py::ssize_t i = 0; i < n; ++i) {
    const ThreePortS& p = s[static_cast<std::size_t>(i)];
    if (absorptive) {
      const SParameters two = ThroughTwoPort(p, ThroughArm(t.run.parameters.kind));
      m(i, 0, 0) = two.s11, m(i, 1, 0) = two.s21, m(i, 0, 1) = two.s12, m(i, 1, 1) = two.s22;
      continue;
    }
    const auto rows = p.Matrix();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        m(i, r, c) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  }
  const py::object skrf = py::module_::import("skrf");
  const py::object frequency =
      skrf.attr("Frequency").attr("from_f")(py::array_t<double>(n, f.data()), "unit"_a = "hz");
  return skrf.attr("Network")("frequency"_a = frequency, "s"_a = matrix,
                              "z0"_a = t.run.parameters.ohms, "name"_a = name);
}

}  // namespace

py::object MakeThreePort(DesignOptions options, const ParseOutcome& parsed, int stackLevel) {
  ThreePortRunOutcome out;
  {
    const py::gil_scoped_release released;
    out = RunThreePort(parsed.request);
  }
  if (out.refusal)
    throw std::invalid_argument(PrintableText(*out.refusal));
  auto t = std::make_shared<PyThreePort>(
      PyThreePort{.options = std::move(options), .run = std::move(*out.run), .warnings = {}});
  const py::object category = py::module_::import("filtr._filtr").attr("OptionWarning");
  for (const std::string& warning : parsed.warnings) {
    const std::string text = warning.starts_with("warning: ") ? warning.substr(9) : warning;
    t->warnings.push_back(text);
    if (PyErr_WarnEx(category.ptr(), text.c_str(), stackLevel) != 0)
      throw py::error_already_set();
  }
  return py::cast(t);
}

void BindThreePort(py::module_& m) {
  py::class_<PyArm> arm(m, "Arm", "An arm of a three-port design, from its far port.");
  DefineFieldsOf<PyArm>(
      arm, ArmFields(), [](const PyArm& a) { return a.Record(); },
      [](auto& c, const ResultField<ThreePortArm>& f) {
        if (f.python == "branches")
          DefineComposite(c, f, [](const PyArm& a) { return BranchesOf(&a.ladder); });
        else if (f.python == "windings")
          DefineComposite(c, f, [](const PyArm& a) { return a.windings; });
        else if (f.python == "ratings")
          DefineComposite(c, f, [](const PyArm& a) { return a.ratings; });
        else
          DefineComposite(
              c, f, [](const PyArm& a) { return BranchesOf(a.designed ? &*a.designed : nullptr); });
      });
  arm.def("__repr__", [](const PyArm& a) { return py::str("Arm({})").format(a.arm.name); });
  py::class_<AbsorberFigures> absorber(m, "Absorber",
                                       "An absorptive filter's termination and what it takes.");
  DefineFields(absorber, AbsorberFields());
  absorber.def("__repr__", &RecordRepr);
  py::class_<ThreePortTolerance> tolerance(m, "ThreePortTolerance",
                                           "The spread of a three-port's figures over trials.");
  DefineFields(tolerance, ThreePortToleranceFields());
  tolerance.def("__repr__", &RecordRepr);
  py::class_<PyThreePort, std::shared_ptr<PyThreePort>> c(
      m, "ThreePort",
      "A diplexer or an absorptive filter: its arms, its three-port figures with the part "
      "models and the texts of the command's outputs.");
  DefineFieldsOf<PyThreePort>(
      c, ThreePortFields(), [](const PyThreePort& t) -> const ThreePortRun& { return t.run; },
      [](auto& k, const ResultField<ThreePortRun>& f) {
        if (f.python == "arms") {
          DefineComposite(k, f, [](const PyThreePort& t) { return ArmRecords(t.run); });
        } else if (f.python == "tolerance") {
          DefineComposite(k, f, [](const PyThreePort& t) -> py::object {
            return t.run.tolerance ? py::cast(*t.run.tolerance) : py::none();
          });
        } else {
          DefineComposite(k, f, [](const PyThreePort& t) -> py::object {
            return t.run.absorber ? py::cast(*t.run.absorber) : py::none();
          });
        }
      });
  c.def_property_readonly(
      "options", [](const PyThreePort& t) { return t.options.AsDict(); },
      "the options it was made with, {name: text, or True for a flag}");
  c.def_property_readonly(
      "warnings", [](const PyThreePort& t) { return t.warnings; },
      "the command's warnings: entered values the design does not read");
  c.def("network", &ThreePortNetwork,
        "network(frequencies_hz, name=None) -> skrf.Network\n\nThe three-port with the part "
        "models (port 1 the common port, 2 the lowpass arm's, 3 the highpass arm's), or an "
        "absorptive filter's two-port of its common and through ports, every port referred to "
        "the design's resistance.",
        "frequencies_hz"_a, "name"_a = py::none());
  c.def(
      "json", [](const PyThreePort& t) { return ThreePortJson(t.run); },
      "json() -> str: the document of `filtr design --json`");
  c.def(
      "summary",
      [](const PyThreePort& t, const std::string& lang) {
        if (lang != "en" && lang != "ru")
          throw std::invalid_argument("lang: 'en' or 'ru'");
        return ThreePortSummary(t.run,
                                lang == "ru" ? SummaryLanguage::Russian : SummaryLanguage::English);
      },
      "summary(lang='en') -> str: the command's summary", "lang"_a = "en");
  c.def(
      "csv", [](const PyThreePort& t) { return ThreePortCsv(t.run); },
      "csv() -> str: the text of --csv");
  c.def(
      "touchstone",
      [](const PyThreePort& t, const std::string& version) {
        if (version != "1.1" && version != "2.0")
          throw std::invalid_argument("version: '1.1' or '2.0'");
        return ThreePortTouchstone(
            t.run, version == "2.0" ? TouchstoneVersion::V2 : TouchstoneVersion::V1);
      },
      "touchstone(version='1.1') -> str: the text of --touchstone", "version"_a = "1.1");
  c.def(
      "spice",
      [](const PyThreePort& t, const std::string& fileName) {
        return ThreePortNetlist(t.run, SpiceResultsName(fileName));
      },
      "spice(file_name='filtr.cir') -> str: the netlist --spice FILE writes",
      "file_name"_a = "filtr.cir");
  c.def("__repr__", [](const PyThreePort& t) {
    return py::str("ThreePort({} {}, n = {})")
        .format(ThreePortKindName(t.run.parameters.kind),
                NameOf(kResponseNames, t.run.parameters.response), t.run.parameters.n);
  });
}

}  // namespace filtr
