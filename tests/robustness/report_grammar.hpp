// The grammar of the report "filtr.txt", for tests: reads a report as written
// (code page 866 bytes, CR LF at every line end) and says whether every line
// is where the grammar puts it, and what the report says.
//
//   report  := "" title [warning warning] frequencies [ripple] "" blocks loss
//   blocks  := " Вариант 1" block rule "" " Вариант 2" block   (three kinds)
//            | block                                           (coupled bandpass)
//   block   := rule load "" C* "" L* "" [Cs* ""] source
//   loss    := rule "" " Ориентировочные потери " value:5:2 " dB"
//
// A value:w:d is fixed-point with exactly d decimals and right-aligned in w
// characters, or wider without a blank when it needs more room; element lines
// are numbered 1, 2, ... in each list. No value may be NaN or infinite, except
// the first and the last coupling capacitor of the coupled-resonator bandpass,
// which may be "беск.". The lists must fit the kind: n capacitors and n
// inductors for a bandpass (n + 1 couplings for the coupled one), a lowpass or
// highpass variant of n elements split ceil/floor between its two lists and
// the other variant the dual split; 2 <= n <= 20; the warning pair exactly for
// Chebyshev with even n; the ripple line exactly for Chebyshev; both variants
// with the same load termination.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/design_state.hpp"

namespace filtr::testing {

// The values of one variant block, in the order of the report.
struct ReportBlock {
  Real loadOhms = 0;
  std::vector<Real> capacitors;
  std::vector<Real> inductors;
  std::vector<Real> couplings;
  Real sourceOhms = 0;
};

// What a well-formed report says.
struct ReportContents {
  FilterKind kind = FilterKind::LowPass;
  ResponseKind response = ResponseKind::Butterworth;
  int sections = 0;
  std::vector<Real> frequenciesMHz;  // the cutoff, or the two band edges
  std::optional<Real> rippleDb;
  std::vector<ReportBlock> blocks;
  Real lossDb = 0;
};

// The contents of a well-formed report, or the first line (from 1) that
// breaks the grammar and what is wrong with it.
struct ReportVerdict {
  std::optional<ReportContents> contents;
  int line = 0;
  std::string problem;

  bool WellFormed() const { return contents.has_value(); }
};

ReportVerdict CheckReport(std::string_view fileBytes);

}  // namespace filtr::testing
