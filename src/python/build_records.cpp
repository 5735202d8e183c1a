// The records of the ladder as built: the standard values, the tolerance
// analysis, the sensitivity to each element, the standard-part designs and
// the allocation of tighter parts; their fields as
// outputs/build_records.hpp describes them.
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "python/record_fields.hpp"
#include "python/records.hpp"

namespace filtr {

namespace py = pybind11;

namespace {

template <typename Record>
using Field = ResultField<Record>;

void BindStandardValues(py::module_& m) {
  py::class_<StandardElement> element(m, "StandardElement",
                                      "An element snapped to a standard value.");
  DefineFields(element, StandardElementFields());
  element.def("__repr__", &RecordRepr);
  py::class_<StandardValuesRecord> c(m, "StandardValues",
                                     "The ladder rebuilt from a series' standard values.");
  DefineFields(c, StandardValuesFields(), [](auto& c, const Field<StandardValuesRecord>& f) {
    if (f.python == "elements") {
      c.def_property_readonly(
          "elements",
          [](const StandardValuesRecord& s) {
            const auto elements = s.standard.ladder.elements();
            return std::vector<StandardElement>(elements.begin(), elements.end());
          },
          f.doc.data());
      return;
    }
    c.def_property_readonly(
        "figures",
        [](const StandardValuesRecord& s) {
          return FiguresRecord{
              .figures = s.standard.figures, .ripple = s.ripple, .dissipation = std::nullopt};
        },
        f.doc.data());
  });
  c.def("__repr__", &RecordRepr);
}

void BindToleranceParts(py::module_& m) {
  py::class_<Percentiles> percentiles(m, "Percentiles",
                                      "The percentiles 5, 50 and 95 of a figure.");
  DefineFields(percentiles, PercentilesFields());
  percentiles.def("__repr__", &RecordRepr);
  py::class_<ToleranceStopband> stopband(m, "ToleranceStopband",
                                         "The spread of a stopband point's loss.");
  DefineFields(stopband, ToleranceStopbandFields(), [](auto& c, const Field<ToleranceStopband>& f) {
    c.def_readonly("loss_db", &ToleranceStopband::lossDb, f.doc.data());
  });
  stopband.def("__repr__", &RecordRepr);
  py::class_<ToleranceMaskRecord> mask(m, "ToleranceMask", "The yield against a tolerance's mask.");
  DefineFields(mask, ToleranceMaskFields(), [](auto& c, const Field<ToleranceMaskRecord>& f) {
    c.def_readonly("stopband_db", &ToleranceMaskRecord::stopbandDb, f.doc.data());
  });
  mask.def("__repr__", &RecordRepr);
}

std::vector<ToleranceStopband> StopbandOf(const ToleranceResult& r) {
  std::vector<ToleranceStopband> points;
  for (int i = 0; i < r.stopbandCount; ++i)
    points.push_back({.hertz = r.nominal.stopband[i].hertz, .lossDb = r.stopbandDb[i]});
  return points;
}

std::optional<Percentiles> SpreadIf(const ToleranceRecord& t, bool ripple) {
  return t.ripple == ripple ? std::optional(t.result.rippleDb) : std::nullopt;
}

void DefineToleranceComposite(py::class_<ToleranceRecord>& c, const Field<ToleranceRecord>& f) {
  const char* doc = f.doc.data();
  if (f.python == "passband_loss_db") {
    c.def_property_readonly(
        "passband_loss_db", [](const ToleranceRecord& t) { return t.result.passbandLossDb; }, doc);
  } else if (f.python == "passband_ripple_db") {
    c.def_property_readonly(
        "passband_ripple_db", [](const ToleranceRecord& t) { return SpreadIf(t, true); }, doc);
  } else if (f.python == "passband_drop_db") {
    c.def_property_readonly(
        "passband_drop_db", [](const ToleranceRecord& t) { return SpreadIf(t, false); }, doc);
  } else if (f.python == "lower_half_power_hz") {
    c.def_property_readonly(
        "lower_half_power_hz",
        [](const ToleranceRecord& t) { return t.result.lowerHalfPowerHertz; }, doc);
  } else if (f.python == "upper_half_power_hz") {
    c.def_property_readonly(
        "upper_half_power_hz",
        [](const ToleranceRecord& t) { return t.result.upperHalfPowerHertz; }, doc);
  } else if (f.python == "stopband") {
    c.def_property_readonly(
        "stopband", [](const ToleranceRecord& t) { return StopbandOf(t.result); }, doc);
  } else {
    c.def_property_readonly("mask", &MaskOf, doc);
  }
}

void BindTolerance(py::module_& m) {
  BindToleranceParts(m);
  py::class_<ToleranceRecord> c(m, "Tolerance",
                                "The spread of the figures of ladders built from parts within "
                                "+-percent of their values (a Monte Carlo run).");
  DefineFields(c, ToleranceFields(), DefineToleranceComposite);
  c.def("__repr__", &RecordRepr);
}

void BindSensitivity(py::module_& m) {
  py::class_<ElementSensitivity> element(m, "ElementSensitivity",
                                         "The change of every figure for +1 % of one element.");
  DefineFields(element, ElementSensitivityFields(),
               [](auto& c, const Field<ElementSensitivity>& f) {
                 c.def_property_readonly(
                     "stopband_db",
                     [](const ElementSensitivity& e) {
                       return std::vector<Real>(e.stopbandDb.begin(),
                                                e.stopbandDb.begin() + e.stopbandCount);
                     },
                     f.doc.data());
               });
  element.def("__repr__", &RecordRepr);
  py::class_<Sensitivity> c(m, "Sensitivity", "The figures' sensitivity to each element.");
  DefineFields(c, SensitivityFields(), [](auto& c, const Field<Sensitivity>& f) {
    c.def_property_readonly(
        "elements",
        [](const Sensitivity& s) {
          return std::vector<ElementSensitivity>(s.elements().begin(), s.elements().end());
        },
        f.doc.data());
  });
  c.def("__repr__", &RecordRepr);
}

void BindStandardDesign(py::module_& m) {
  py::class_<DeviatedLadder> deviated(m, "DeviatedLadder",
                                      "A standard-part ladder and its deviation.");
  DefineFields(deviated, DeviatedLadderFields(), [](auto& c, const Field<DeviatedLadder>& f) {
    c.def_property_readonly(
        "branches",
        [](const DeviatedLadder& d) {
          return std::vector<LadderBranch>(d.network.branches().begin(),
                                           d.network.branches().end());
        },
        f.doc.data());
  });
  deviated.def("__repr__", &RecordRepr);
  py::class_<StandardDesign> c(m, "StandardDesign",
                               "Standard parts: every part snapped, the fixed ones snapped and "
                               "the others solved, and the best of the neighbouring values.");
  DefineFields(c, StandardDesignFields(), [](auto& c, const Field<StandardDesign>& f) {
    if (f.python == "snapped")
      c.def_readonly("snapped", &StandardDesign::snapped, f.doc.data());
    else if (f.python == "solved")
      c.def_readonly("solved", &StandardDesign::solved, f.doc.data());
    else
      c.def_readonly("optimised", &StandardDesign::optimised, f.doc.data());
  });
  c.def("__repr__", &RecordRepr);
}

void BindAllocation(py::module_& m) {
  py::class_<TightenedPart> part(m, "TightenedPart", "A part given a tighter tolerance.");
  DefineFields(part, TightenedPartFields());
  part.def("__repr__", &RecordRepr);
  py::class_<ToleranceAllocation> c(m, "ToleranceAllocation",
                                    "Which parts need a tighter tolerance for the target yield.");
  DefineFields(c, ToleranceAllocationFields(), [](auto& c, const Field<ToleranceAllocation>& f) {
    if (f.python == "tightened")
      c.def_readonly("tightened", &ToleranceAllocation::parts, f.doc.data());
    else
      c.def_readonly("element_percent", &ToleranceAllocation::elementPercent, f.doc.data());
  });
  c.def("__repr__", &RecordRepr);
}

// A record's warnings by their names (WarningNamesOf), a list of str.
template <typename Record, typename Class>
void DefineWarnings(Class& c, const Field<Record>& f) {
  c.def_property_readonly(
      "warnings",
      [](const Record& record) {
        std::vector<std::string> names;
        for (const std::string_view warning : WarningNamesOf(record))
          names.emplace_back(warning);
        return names;
      },
      f.doc.data());
}

// A coil of the ladder to build as a record, its one composite the warnings.
template <typename Coil>
void BindCoil(py::module_& m, const char* name, const char* doc, ResultFields<Coil> fields) {
  py::class_<Coil> c(m, name, doc);
  DefineFields(c, fields, [](auto& c, const Field<Coil>& f) { DefineWarnings<Coil>(c, f); });
  c.def("__repr__", &RecordRepr);
}

// An element's stresses and ratings at a power; its harmonic stresses an
// ElementStress record.
void BindRatings(py::module_& m) {
  py::class_<ElementStress> stress(m, "ElementStress",
                                   "An element's worst voltage and current, where and at which "
                                   "load phase.");
  DefineFields(stress, StressFields());
  stress.def("__repr__", &RecordRepr);
  py::class_<ElementRating> c(m, "Rating",
                              "An element of the ladder to build rated for the power.");
  DefineFields(c, RatingFields(), [](auto& c, const Field<ElementRating>& f) {
    if (f.python == "harmonic") {
      c.def_readonly("harmonic", &ElementRating::harmonic, f.doc.data());
      return;
    }
    DefineWarnings<ElementRating>(c, f);
  });
  c.def("__repr__", &RecordRepr);
}

}  // namespace

void BindBuildRecords(py::module_& m) {
  BindStandardValues(m);
  BindTolerance(m);
  BindSensitivity(m);
  BindStandardDesign(m);
  BindAllocation(m);
  BindCoil(m, "Winding", "An inductor of the ladder to build wound on a toroid.", WindingFields());
  BindCoil(m, "AirCoil", "An inductor of the ladder to build as an air-core coil.",
           AirCoilFields());
  BindRatings(m);
}

}  // namespace filtr
