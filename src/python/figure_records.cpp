// The records of the analysis: the response figures, the loss the finite Qs
// cause, the self-checks, the source a one-sided ladder is made for, the
// refined coupled-resonator ladder and the stopband mask with the order
// table.
#include <pybind11/stl.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "python/records.hpp"

namespace filtr {

namespace py = pybind11;

namespace {

constexpr std::array kPointNames = {
    ChoiceName<DissipationPoint>{.name = "zeroFrequency", .value = DissipationPoint::ZeroFrequency},
    ChoiceName<DissipationPoint>{.name = "infiniteFrequency",
                                 .value = DissipationPoint::InfiniteFrequency},
    ChoiceName<DissipationPoint>{.name = "centre", .value = DissipationPoint::Centre},
};

constexpr std::array kSourceNames = {
    ChoiceName<CheckSource>{.name = "terminations", .value = CheckSource::Terminations},
    ChoiceName<CheckSource>{.name = "idealCurrentSource", .value = CheckSource::IdealCurrent},
    ChoiceName<CheckSource>{.name = "idealVoltageSource", .value = CheckSource::IdealVoltage},
};

template <typename T, std::size_t N>
std::vector<T> First(const std::array<T, N>& items, int count) {
  return {items.begin(), items.begin() + count};
}

// The loss estimate, which a design without one (an elliptic or bandstop
// ladder of the general synthesis) has as NaN.
std::optional<Real> EstimateOf(Real db) {
  return std::isnan(db) ? std::nullopt : std::optional(db);
}

std::optional<Real> SpreadIf(const FiguresRecord& f, bool ripple) {
  return f.ripple == ripple ? std::optional(f.figures.passbandSpreadDb) : std::nullopt;
}

void BindFrequencyLoss(py::module_& m) {
  py::class_<FrequencyLoss>(m, "FrequencyLoss", "A loss at a frequency.")
      .def_readonly("frequency_hz", &FrequencyLoss::hertz, "in Hz")
      .def_readonly("loss_db", &FrequencyLoss::lossDb, "the loss, -20 log10 |S21|, in dB")
      .def("__repr__", &RecordRepr);
}

void BindDissipation(py::module_& m) {
  py::class_<DissipationLoss>(m, "Dissipation",
                              "The loss the finite Qs cause: the estimate, the exact figure it "
                              "estimates, where that is taken and with which Qs.")
      .def_property_readonly(
          "at", [](const DissipationLoss& d) { return NameOf(kPointNames, d.point); },
          "'zeroFrequency', 'infiniteFrequency' or 'centre'")
      .def_readonly("frequency_hz", &DissipationLoss::hertz,
                    "where the exact figure is taken: 0, infinity or the band centre")
      .def_property_readonly(
          "quality_factors",
          [](const DissipationLoss& d) {
            return d.quality.source == EstimateQualitySource::AnalysisQ ? "analysis" : "entered";
          },
          "'analysis' (those of ql and qc) or 'entered' (q)")
      .def_property_readonly(
          "inductor_q", [](const DissipationLoss& d) { return d.quality.factors.inductorQ; },
          "the inductors' Q of the figures (inf: ideal)")
      .def_property_readonly(
          "capacitor_q", [](const DissipationLoss& d) { return d.quality.factors.capacitorQ; },
          "the capacitors' Q of the figures (inf: ideal)")
      .def_property_readonly(
          "estimate_db", [](const DissipationLoss& d) { return EstimateOf(d.estimateDb); },
          "None for a design without an estimate")
      .def_readonly("exact_db", &DissipationLoss::exactDb, "the loss the Qs cause there, exactly")
      .def("__repr__", &RecordRepr);
}

void BindFigures(py::module_& m) {
  py::class_<FiguresRecord>(m, "Figures",
                            "The figures a response is judged by, with the analysis' Qs.")
      .def_property_readonly(
          "reference_hz", [](const FiguresRecord& f) { return f.figures.reference.hertz; },
          "the reference frequency: the band centre, a tenth of a lowpass cutoff, ten highpass "
          "cutoffs")
      .def_property_readonly(
          "reference_loss_db", [](const FiguresRecord& f) { return f.figures.reference.lossDb; },
          "the loss at reference_hz")
      .def_property_readonly(
          "estimate_db",
          [](const FiguresRecord& f) {
            return f.dissipation ? EstimateOf(f.dissipation->estimateDb) : std::nullopt;
          },
          "the loss estimate of the finite Qs; None for the ladder as built and a design "
          "without an estimate")
      .def_readonly("dissipation", &FiguresRecord::dissipation,
                    "Dissipation; None for the ladder as built")
      .def_property_readonly(
          "lower_half_power_hz",
          [](const FiguresRecord& f) { return f.figures.lowerHalfPowerHertz; },
          "the lower -3 dB frequency; None for a lowpass")
      .def_property_readonly(
          "upper_half_power_hz",
          [](const FiguresRecord& f) { return f.figures.upperHalfPowerHertz; },
          "the upper -3 dB frequency; None for a highpass")
      .def_property_readonly(
          "passband_ripple_db", [](const FiguresRecord& f) { return SpreadIf(f, true); },
          "the passband spread of a Chebyshev or elliptic design; else None")
      .def_property_readonly(
          "passband_drop_db", [](const FiguresRecord& f) { return SpreadIf(f, false); },
          "the passband spread of the other responses (the drop to the band edges); else None")
      .def_property_readonly(
          "passband_spread_db", [](const FiguresRecord& f) { return f.figures.passbandSpreadDb; },
          "the most less the least passband loss, whatever the response")
      .def_property_readonly(
          "stopband",
          [](const FiguresRecord& f) { return First(f.figures.stopband, f.figures.stopbandCount); },
          "the stopband points two and three cutoffs away, list of FrequencyLoss")
      .def("__repr__", &RecordRepr);
}

void BindChecks(py::module_& m) {
  py::class_<EdgeCheck>(m, "CheckPoint", "A loss the check expects and the one it found.")
      .def_readonly("frequency_hz", &EdgeCheck::hertz, "in Hz")
      .def_readonly("expected_db", &EdgeCheck::expectedDb, "the asked response's loss there")
      .def_readonly("found_db", &EdgeCheck::foundDb, "above the least loss in the passband")
      .def("__repr__", &RecordRepr);
  py::class_<CheckRecord>(m, "SelfCheck",
                          "The lossless response against the asked one (kCheckToleranceDb).")
      .def_property_readonly(
          "source", [](const CheckRecord& c) { return NameOf(kSourceNames, c.check.source); },
          "'terminations', 'idealCurrentSource' or 'idealVoltageSource'")
      .def_property_readonly(
          "agrees", [](const CheckRecord& c) { return c.check.Agrees(); },
          "whether every loss is within tolerance_db of its expected one")
      .def_property_readonly(
          "tolerance_db", [](const CheckRecord&) { return kCheckToleranceDb; },
          "how far a loss may be from its expected one")
      .def_property_readonly(
          "edges", [](const CheckRecord& c) { return First(c.check.edges, c.check.edgeCount); },
          "at the cutoff or band edges, list of CheckPoint")
      .def_property_readonly(
          "expected_ripple_db", [](const CheckRecord& c) { return c.check.expectedRippleDb; },
          "the asked ripple of a Chebyshev or elliptic design; else None")
      .def_property_readonly(
          "found_ripple_db",
          [](const CheckRecord& c) {
            return c.ripple ? std::optional(c.check.foundRippleDb) : std::nullopt;
          },
          "None unless Chebyshev or elliptic")
      .def_property_readonly(
          "stopband",
          [](const CheckRecord& c) { return First(c.check.stopband, c.check.stopbandCount); },
          "list of CheckPoint")
      .def_property_readonly(
          "transfer_deviation_db", [](const CheckRecord& c) { return c.check.transferDeviationDb; },
          "a general design's largest difference from its transfer function; else None")
      .def("__repr__", &RecordRepr);
}

void BindIntendedSource(py::module_& m) {
  py::class_<IntendedSourceRecord>(m, "IntendedSource",
                                   "The source a one-sided ladder is made for.")
      .def_property_readonly(
          "source",
          [](const IntendedSourceRecord& s) {
            return s.source == CheckSource::Terminations ? std::string_view("enteredSource")
                                                         : NameOf(kSourceNames, s.source);
          },
          "'enteredSource', 'idealCurrentSource' or 'idealVoltageSource'")
      .def_readonly("suits_entered_source", &IntendedSourceRecord::suitsEnteredSource,
                    "whether the entered source is of the kind the ladder is made for")
      .def("__repr__", &RecordRepr);
}

void BindRefined(py::module_& m) {
  py::class_<RefinedCheck>(m, "RefinedCheck", "The refined ladder's own lossless self-check.")
      .def_property_readonly("agrees", &RefinedCheck::Agrees,
                             "whether the refined ladder meets its edges and spread")
      .def_property_readonly(
          "tolerance_db", [](const RefinedCheck&) { return kCheckToleranceDb; },
          "how far a loss may be from its expected one")
      .def_property_readonly(
          "edges",
          [](const RefinedCheck& c) {
            return std::vector<EdgeCheck>(c.edges.begin(), c.edges.end());
          },
          "list of CheckPoint")
      .def_readonly("expected_spread_db", &RefinedCheck::expectedSpreadDb,
                    "the ripple, or 3.0103 dB for Butterworth")
      .def_readonly("found_spread_db", &RefinedCheck::foundSpreadDb,
                    "the refined ladder's passband spread")
      .def_readonly("non_monotone_db", &RefinedCheck::nonMonotoneDb,
                    "Butterworth: the largest rise of the loss towards the centre")
      .def("__repr__", &RecordRepr);
  py::class_<RefinedRecord>(m, "Refined",
                            "The coupled-resonator ladder refined to its edges and ripple.")
      .def_property_readonly(
          "converged",
          [](const RefinedRecord& r) {
            return r.refined.refinement.status == RefinementStatus::Converged;
          },
          "whether the refinement met its conditions")
      .def_property_readonly(
          "iterations", [](const RefinedRecord& r) { return r.refined.refinement.iterations; },
          "the refinement's steps")
      .def_property_readonly(
          "worst_condition_db",
          [](const RefinedRecord& r) { return r.refined.refinement.worstConditionDb; },
          "the largest condition left, in dB")
      .def_property_readonly(
          "branches",
          [](const RefinedRecord& r) {
            const auto branches = r.refined.refinement.ladder.branches();
            return std::vector<LadderBranch>(branches.begin(), branches.end());
          },
          "list of Branch")
      .def_property_readonly(
          "figures",
          [](const RefinedRecord& r) {
            return FiguresRecord{
                .figures = r.refined.figures, .ripple = r.ripple, .dissipation = std::nullopt};
          },
          "Figures")
      .def_property_readonly(
          "self_check", [](const RefinedRecord& r) { return r.refined.check; }, "RefinedCheck")
      .def("__repr__", &RecordRepr);
}

void BindStopbandMask(py::module_& m) {
  py::class_<StopbandMaskRecord>(m, "StopbandMask",
                                 "The stopband the design is judged against (stopband=).")
      .def_property_readonly(
          "attenuation_db",
          [](const StopbandMaskRecord& s) { return s.stopband.mask.attenuationDb; },
          "the least attenuation the stopband asks, in dB")
      .def_property_readonly(
          "frequency_hz",
          [](const StopbandMaskRecord& s) { return s.stopband.mask.stopbandMHz * kHertzPerMHz; },
          "where the stopband begins")
      .def_readonly("sections", &StopbandMaskRecord::sections, "the design's n")
      .def_property_readonly(
          "sections_chosen",
          [](const StopbandMaskRecord& s) {
            return s.stopband.choice == OrderChoice::Least ? "auto" : "entered";
          },
          "'auto' (the least n that meets it) or 'entered'")
      .def_property_readonly(
          "met", [](const StopbandMaskRecord& s) { return s.stopband.verdict == MaskVerdict::Met; },
          "whether the design meets the mask")
      .def("__repr__", &RecordRepr);
  py::class_<OrderNeed>(m, "OrderNeed", "The least n of a response for the stopband mask.")
      .def_property_readonly(
          "response", [](const OrderNeed& o) { return NameOf(kResponseNames, o.response); },
          "the response's name")
      .def_readonly("sections", &OrderNeed::sections, "None where no n up to 20 is enough")
      .def("__repr__", &RecordRepr);
}

}  // namespace

void BindFigureRecords(py::module_& m) {
  BindFrequencyLoss(m);
  BindDissipation(m);
  BindFigures(m);
  BindChecks(m);
  BindIntendedSource(m);
  BindRefined(m);
  BindStopbandMask(m);
}

}  // namespace filtr
