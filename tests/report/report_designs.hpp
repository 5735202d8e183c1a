// The designs whose complete reports are kept as golden files, the same
// designs that golden/make_golden.py computes the expected reports of.
#pragma once

#include <filesystem>
#include <string>

#include "model/design_state.hpp"
#include "report/results_file.hpp"

namespace filtr {

struct ReportDesign {
  const char* goldenFile;
  FilterKind kind;
  ResponseKind response;
  Termination termination;
  DesignParameters parameters;
};

inline constexpr ReportDesign kWorkedExample{
    .goldenFile = "lowpass_butterworth_n3.txt",
    .kind = FilterKind::LowPass,
    .response = ResponseKind::Butterworth,
    .termination = Termination::TwoSided,
    .parameters = {.sectionCount = 3, .cutoffMHz = 50, .loadOhms = 75, .resonatorQ = 50}};

inline constexpr ReportDesign kReportDesigns[] = {
    kWorkedExample,
    {.goldenFile = "highpass_chebyshev_one_sided_n4.txt",
     .kind = FilterKind::HighPass,
     .response = ResponseKind::Chebyshev,
     .termination = Termination::OneSided,
     .parameters = {.sectionCount = 4,
                    .cutoffMHz = 50,
                    .rippleDb = 0.2,
                    .loadOhms = 75,
                    .sourceOhms = 1000,
                    .resonatorQ = 50}},
    {.goldenFile = "bandpass_polynomial_n3.txt",
     .kind = FilterKind::BandPassPolynomial,
     .response = ResponseKind::Butterworth,
     .termination = Termination::TwoSided,
     .parameters = {.sectionCount = 3,
                    .lowerEdgeMHz = 50,
                    .upperEdgeMHz = 80,
                    .loadOhms = 75,
                    .resonatorQ = 50}},
    // Negative capacitances; element numbers of two digits.
    {.goldenFile = "bandpass_quasi_polynomial_n10.txt",
     .kind = FilterKind::BandPassQuasiPolynomial,
     .response = ResponseKind::Butterworth,
     .termination = Termination::TwoSided,
     .parameters = {.sectionCount = 10,
                    .lowerEdgeMHz = 50,
                    .upperEdgeMHz = 80,
                    .loadOhms = 75,
                    .resonatorQ = 50}},
    // Capacitances, inductances, the source resistance and the loss all
    // wider than their fields.
    {.goldenFile = "lowpass_wide_values.txt",
     .kind = FilterKind::LowPass,
     .response = ResponseKind::Butterworth,
     .termination = Termination::OneSided,
     .parameters = {.sectionCount = 2,
                    .cutoffMHz = 0.001,
                    .loadOhms = 100,
                    .sourceOhms = 100000,
                    .resonatorQ = 0.01}},
    // Upper edge 1.04 times the lower: infinite end couplings.
    {.goldenFile = "bandpass_quasi_polynomial_narrow_band.txt",
     .kind = FilterKind::BandPassQuasiPolynomial,
     .response = ResponseKind::Chebyshev,
     .termination = Termination::TwoSided,
     .parameters = {.sectionCount = 3,
                    .lowerEdgeMHz = 100,
                    .upperEdgeMHz = 104,
                    .rippleDb = 0.5,
                    .loadOhms = 50,
                    .resonatorQ = 200}},
};

// The design with its prototype, element values and loss estimate computed.
DesignState SynthesizedDesign(const ReportDesign& design);

// The bytes of a golden file.
std::string GoldenReport(const ReportDesign& design);

// One design cycle's report steps, in the driver's order; the first failure
// ends the cycle.
IoStatus WriteReport(ResultsFile& file, const DesignState& state);

}  // namespace filtr
