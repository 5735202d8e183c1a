// The records of the ladder as built: the standard values, the tolerance
// analysis, the sensitivity to each element, the standard-part designs and
// the allocation of tighter parts.
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "base/units.hpp"
#include "model/element_name.hpp"
#include "python/records.hpp"

namespace filtr {

namespace py = pybind11;

namespace {

const char* SnapStatusName(SnapStatus status) {
  switch (status) {
    case SnapStatus::Snapped:
      return "snapped";
    case SnapStatus::NotBuildable:
      return "notBuildable";
    case SnapStatus::DirectConnection:
      break;
  }
  return "directConnection";
}

// A value of a standard element, in nH or pF there, in H or F here.
Real Si(const StandardElement& e, Real units) {
  return units / (e.kind == ElementKind::Inductor ? kNanoPerUnit : kPicoPerUnit);
}

std::optional<Real> IfSnapped(const StandardElement& e, Real value) {
  return e.value.status == SnapStatus::Snapped ? std::optional(value) : std::nullopt;
}

void BindStandardValues(py::module_& m) {
  py::class_<StandardElement>(m, "StandardElement", "An element snapped to a standard value.")
      .def_property_readonly(
          "name", [](const StandardElement& e) { return ElementName(e); },
          "the report's name: L1, C2, Cs3")
      .def_property_readonly(
          "unit",
          [](const StandardElement& e) { return e.kind == ElementKind::Inductor ? "H" : "F"; },
          "'H' or 'F'")
      .def_property_readonly(
          "status", [](const StandardElement& e) { return SnapStatusName(e.value.status); },
          "'snapped', 'notBuildable' (negative) or 'directConnection'")
      .def_property_readonly(
          "ideal", [](const StandardElement& e) { return Si(e, e.value.ideal); }, "in H or F")
      .def_property_readonly(
          "standard",
          [](const StandardElement& e) { return IfSnapped(e, Si(e, e.value.standard)); },
          "the series' value in H or F; None unless snapped")
      .def_property_readonly(
          "error_percent",
          [](const StandardElement& e) { return IfSnapped(e, e.value.errorPercent); },
          "(standard - ideal) / ideal in per cent; None unless snapped")
      .def("__repr__", &RecordRepr);
  py::class_<StandardValuesRecord>(m, "StandardValues",
                                   "The ladder rebuilt from a series' standard values.")
      .def_property_readonly(
          "series",
          [](const StandardValuesRecord& s) { return SeriesName(s.standard.ladder.series()); },
          "the IEC 60063 series: E6 to E192")
      .def_property_readonly(
          "buildable", [](const StandardValuesRecord& s) { return s.standard.ladder.Buildable(); },
          "False when an element has no standard part (a negative one)")
      .def_property_readonly(
          "elements",
          [](const StandardValuesRecord& s) {
            const auto elements = s.standard.ladder.elements();
            return std::vector<StandardElement>(elements.begin(), elements.end());
          },
          "list of StandardElement")
      .def_property_readonly(
          "figures",
          [](const StandardValuesRecord& s) {
            return FiguresRecord{
                .figures = s.standard.figures, .ripple = s.ripple, .dissipation = std::nullopt};
          },
          "Figures of the standard-value ladder")
      .def("__repr__", &RecordRepr);
}

struct ToleranceStopband {
  Real hertz = 0;
  Percentiles lossDb;
};

struct ToleranceMaskRecord {
  ResponseMask mask;
  std::optional<Percentiles> stopbandDb;
  std::optional<Real> yieldPercent;
};

void BindToleranceParts(py::module_& m) {
  py::class_<Percentiles>(m, "Percentiles", "The percentiles 5, 50 and 95 of a figure.")
      .def_readonly("p5", &Percentiles::p5, "5 % of the trials lie below")
      .def_readonly("p50", &Percentiles::p50, "the median")
      .def_readonly("p95", &Percentiles::p95, "95 % of the trials lie below")
      .def("__repr__", &RecordRepr);
  py::class_<ToleranceStopband>(m, "ToleranceStopband", "The spread of a stopband point's loss.")
      .def_readonly("frequency_hz", &ToleranceStopband::hertz, "the stopband point of Figures")
      .def_readonly("loss_db", &ToleranceStopband::lossDb, "Percentiles")
      .def("__repr__", &RecordRepr);
  py::class_<ToleranceMaskRecord>(m, "ToleranceMask", "The yield against a tolerance's mask.")
      .def_property_readonly(
          "max_passband_loss_db",
          [](const ToleranceMaskRecord& t) { return t.mask.maxPassbandLossDb; },
          "the most loss anywhere in the passband it judges")
      .def_property_readonly(
          "min_stopband_db", [](const ToleranceMaskRecord& t) { return t.mask.minStopbandDb; },
          "the least attenuation at frequency_hz")
      .def_property_readonly(
          "frequency_hz", [](const ToleranceMaskRecord& t) { return t.mask.stopbandHertz; },
          "where the attenuation is judged")
      .def_property_readonly(
          "passband_edge_hz", [](const ToleranceMaskRecord& t) { return t.mask.passbandEdgeHertz; },
          "the edge the loss is judged to; None: the designed edge")
      .def_readonly("stopband_db", &ToleranceMaskRecord::stopbandDb,
                    "Percentiles of the loss at frequency_hz")
      .def_readonly("yield_percent", &ToleranceMaskRecord::yieldPercent,
                    "the share of the trials that meet the mask")
      .def("__repr__", &RecordRepr);
}

std::vector<ToleranceStopband> StopbandOf(const ToleranceResult& r) {
  std::vector<ToleranceStopband> points;
  for (int i = 0; i < r.stopbandCount; ++i)
    points.push_back({.hertz = r.nominal.stopband[i].hertz, .lossDb = r.stopbandDb[i]});
  return points;
}

std::optional<ToleranceMaskRecord> MaskOf(const ToleranceRecord& t) {
  if (!t.trialPlan.mask)
    return std::nullopt;
  return ToleranceMaskRecord{.mask = *t.trialPlan.mask,
                             .stopbandDb = t.result.maskStopbandDb,
                             .yieldPercent = t.result.yieldPercent};
}

std::optional<Percentiles> SpreadIf(const ToleranceRecord& t, bool ripple) {
  return t.ripple == ripple ? std::optional(t.result.rippleDb) : std::nullopt;
}

void BindTolerance(py::module_& m) {
  BindToleranceParts(m);
  py::class_<ToleranceRecord>(m, "Tolerance",
                              "The spread of the figures of ladders built from parts within "
                              "+-percent of their values (a Monte Carlo run).")
      .def_property_readonly(
          "percent", [](const ToleranceRecord& t) { return t.trialPlan.percent; },
          "every element within +-percent of its value")
      .def_property_readonly(
          "trials", [](const ToleranceRecord& t) { return t.result.trials; },
          "the number of ladders drawn")
      .def_property_readonly(
          "seed", [](const ToleranceRecord& t) { return t.trialPlan.seed; },
          "the seed of the draws (std::mt19937_64)")
      .def_property_readonly(
          "sweep_points", [](const ToleranceRecord& t) { return t.trialPlan.sweepPoints; },
          "the points of each trial's sweep")
      .def_property_readonly(
          "passband_loss_db", [](const ToleranceRecord& t) { return t.result.passbandLossDb; },
          "Percentiles of the greatest passband loss")
      .def_property_readonly(
          "passband_ripple_db", [](const ToleranceRecord& t) { return SpreadIf(t, true); },
          "Percentiles of a Chebyshev or elliptic design's ripple; else None")
      .def_property_readonly(
          "passband_drop_db", [](const ToleranceRecord& t) { return SpreadIf(t, false); },
          "Percentiles of the other responses' passband spread; else None")
      .def_property_readonly(
          "lower_half_power_hz",
          [](const ToleranceRecord& t) { return t.result.lowerHalfPowerHertz; },
          "Percentiles over the trials that have one; None for a lowpass")
      .def_property_readonly(
          "upper_half_power_hz",
          [](const ToleranceRecord& t) { return t.result.upperHalfPowerHertz; },
          "Percentiles over the trials that have one; None for a highpass")
      .def_property_readonly(
          "stopband", [](const ToleranceRecord& t) { return StopbandOf(t.result); },
          "list of ToleranceStopband")
      .def_property_readonly("mask", &MaskOf, "ToleranceMask; None without a mask")
      .def("__repr__", &RecordRepr);
}

void BindSensitivity(py::module_& m) {
  py::class_<ElementSensitivity>(m, "ElementSensitivity",
                                 "The change of every figure for +1 % of one element.")
      .def_property_readonly(
          "element", [](const ElementSensitivity& e) { return ElementName(e.kind, e.number); },
          "the element's name")
      .def_readonly("reference_loss_db", &ElementSensitivity::referenceLossDb,
                    "the change of the reference loss, in dB")
      .def_readonly("passband_spread_db", &ElementSensitivity::passbandSpreadDb,
                    "the change of the passband spread, in dB")
      .def_readonly("lower_half_power_percent", &ElementSensitivity::lowerHalfPowerPercent,
                    "the change of the lower -3 dB frequency in per cent; None for a lowpass")
      .def_readonly("upper_half_power_percent", &ElementSensitivity::upperHalfPowerPercent,
                    "the change of the upper -3 dB frequency in per cent; None for a highpass")
      .def_property_readonly(
          "stopband_db",
          [](const ElementSensitivity& e) {
            return std::vector<Real>(e.stopbandDb.begin(), e.stopbandDb.begin() + e.stopbandCount);
          },
          "at the stopband points of Figures, list of dB")
      .def("__repr__", &RecordRepr);
  py::class_<Sensitivity>(m, "Sensitivity", "The figures' sensitivity to each element.")
      .def_property_readonly(
          "step_percent", [](const Sensitivity&) { return kSensitivityStepPercent; },
          "the change of each element, in per cent")
      .def_property_readonly(
          "elements",
          [](const Sensitivity& s) {
            return std::vector<ElementSensitivity>(s.elements().begin(), s.elements().end());
          },
          "list of ElementSensitivity")
      .def("__repr__", &RecordRepr);
}

const char* FixedName(FixedParts fixed) {
  switch (fixed) {
    case FixedParts::All:
      return "all";
    case FixedParts::Capacitors:
      return "capacitors";
    case FixedParts::Inductors:
      break;
  }
  return "inductors";
}

void BindStandardDesign(py::module_& m) {
  py::class_<DeviatedLadder>(m, "DeviatedLadder", "A standard-part ladder and its deviation.")
      .def_property_readonly(
          "branches",
          [](const DeviatedLadder& d) {
            return std::vector<LadderBranch>(d.network.branches().begin(),
                                             d.network.branches().end());
          },
          "list of Branch")
      .def_readonly("deviation_db", &DeviatedLadder::deviationDb,
                    "by criterion of the StandardDesign, in dB")
      .def("__repr__", &RecordRepr);
  py::class_<StandardDesign>(m, "StandardDesign",
                             "Standard parts: every part snapped, the fixed ones snapped and the "
                             "others solved, and the best of the neighbouring values.")
      .def_property_readonly(
          "fixed", [](const StandardDesign& d) { return FixedName(d.fixed); },
          "'all', 'capacitors' or 'inductors': the parts kept at standard values")
      .def_property_readonly(
          "criterion",
          [](const StandardDesign& d) {
            return d.criterion == DeviationCriterion::Mask
                       ? "worst dB excess over the mask (negative: margin)"
                       : "worst dB difference from the ideal ladder over the passband and at the "
                         "stopband points";
          },
          "what deviation_db measures")
      .def_readonly("snapped", &StandardDesign::snapped,
                    "DeviatedLadder: every part at its nearest standard value")
      .def_readonly("solved", &StandardDesign::solved,
                    "DeviatedLadder: the fixed parts nearest, the others solved")
      .def_readonly("optimised", &StandardDesign::optimised, "None without optimise")
      .def("__repr__", &RecordRepr);
}

void BindAllocation(py::module_& m) {
  py::class_<TightenedPart>(m, "TightenedPart", "A part given a tighter tolerance.")
      .def_property_readonly(
          "element", [](const TightenedPart& p) { return ElementName(p.kind, p.number); },
          "the part's name")
      .def_readonly("percent", &TightenedPart::percent, "its tolerance after the allocation")
      .def("__repr__", &RecordRepr);
  py::class_<ToleranceAllocation>(m, "ToleranceAllocation",
                                  "Which parts need a tighter tolerance for the target yield.")
      .def_readonly("target_yield_percent", &ToleranceAllocation::targetPercent, "the yield asked")
      .def_property_readonly(
          "reached",
          [](const ToleranceAllocation& a) { return a.status == AllocationStatus::Reached; },
          "whether the yield reached the target")
      .def_readonly("start_yield_percent", &ToleranceAllocation::startYieldPercent,
                    "the yield before any part is tightened")
      .def_readonly("yield_percent", &ToleranceAllocation::yieldPercent,
                    "the yield after the allocation")
      .def_readonly("tightened", &ToleranceAllocation::parts,
                    "list of TightenedPart, in the order they were tightened")
      .def_readonly("element_percent", &ToleranceAllocation::elementPercent,
                    "every element's tolerance after it")
      .def("__repr__", &RecordRepr);
}

}  // namespace

void BindBuildRecords(py::module_& m) {
  BindStandardValues(m);
  BindTolerance(m);
  BindSensitivity(m);
  BindStandardDesign(m);
  BindAllocation(m);
}

}  // namespace filtr
