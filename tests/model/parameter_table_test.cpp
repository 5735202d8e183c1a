#include "model/parameter_table.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace filtr {

void PrintTo(ParameterId id, std::ostream* out) {
  *out << ParameterOf(id).name;
}

namespace {

// The form's fields as the program's design documents give them, typed here
// independently of the table: default, range, decimals.
struct ExpectedField {
  ParameterId id;
  Real defaultValue;
  Real lowest;
  Real highest;
  int decimals;
};

constexpr ExpectedField kDocumentedFields[] = {
    {ParameterId::SectionCount, 3, 2, 20, 0},  {ParameterId::Cutoff, 50, 0, 5000, 6},
    {ParameterId::LowerEdge, 50, 0, 5000, 6},  {ParameterId::UpperEdge, 80, 0, 5000, 6},
    {ParameterId::Ripple, 0.2, 0, 10, 3},      {ParameterId::Load, 75, 0, 10000, 2},
    {ParameterId::Source, 1000, 0, 100000, 2}, {ParameterId::Quality, 50, 0, 500, 2},
};

TEST(ParameterTableTest, RowsAreTheFormsFieldsInReadingOrderWithTheirDefaultsAndRanges) {
  ASSERT_EQ(std::size(kParameterTable), std::size(kDocumentedFields));
  for (std::size_t i = 0; i < std::size(kDocumentedFields); ++i) {
    const ExpectedField& expected = kDocumentedFields[i];
    const ParameterRow& row = kParameterTable[i];
    EXPECT_EQ(row.id, expected.id) << "row " << i;
    EXPECT_EQ(DefaultOf(row), expected.defaultValue) << row.name;
    EXPECT_EQ(row.lowest, expected.lowest) << row.name;
    EXPECT_EQ(row.highest, expected.highest) << row.name;
    EXPECT_EQ(row.decimals, expected.decimals) << row.name;
    EXPECT_EQ(&ParameterOf(row.id), &row) << row.name;
  }
  EXPECT_EQ(ParameterOf(ParameterId::UpperEdge).lowerBound, LowerBound::LowerEdge);
}

TEST(ParameterTableTest, ValueOfReadsTheRowsOwnField) {
  DesignParameters p;
  p.sectionCount = 7;
  p.cutoffMHz = 1;
  p.lowerEdgeMHz = 2;
  p.upperEdgeMHz = 3;
  p.rippleDb = 4;
  p.loadOhms = 5;
  p.sourceOhms = 6;
  p.resonatorQ = 8;
  std::vector<Real> values;
  for (const ParameterRow& row : kParameterTable)
    values.push_back(ValueOf(row, p));
  EXPECT_EQ(values, (std::vector<Real>{7, 1, 2, 3, 4, 5, 6, 8}));
}

struct ReadCase {
  const char* name;
  FilterKind kind;
  ResponseKind response;
  Termination termination;
  std::set<ParameterId> read;
};

TEST(ParameterTableTest, EachDesignReadsTheFieldsItsChoicesNeed) {
  using P = ParameterId;
  const ReadCase cases[] = {
      {"lowpass Butterworth two-sided",
       FilterKind::LowPass,
       ResponseKind::Butterworth,
       Termination::TwoSided,
       {P::SectionCount, P::Cutoff, P::Load, P::Quality}},
      {"highpass Chebyshev one-sided",
       FilterKind::HighPass,
       ResponseKind::Chebyshev,
       Termination::OneSided,
       {P::SectionCount, P::Cutoff, P::Ripple, P::Load, P::Source, P::Quality}},
      {"polynomial bandpass Butterworth two-sided",
       FilterKind::BandPassPolynomial,
       ResponseKind::Butterworth,
       Termination::TwoSided,
       {P::SectionCount, P::LowerEdge, P::UpperEdge, P::Load, P::Quality}},
      {"coupled bandpass Chebyshev one-sided",
       FilterKind::BandPassQuasiPolynomial,
       ResponseKind::Chebyshev,
       Termination::OneSided,
       {P::SectionCount, P::LowerEdge, P::UpperEdge, P::Ripple, P::Load, P::Source, P::Quality}},
      {"bandpass heading (no design)",
       static_cast<FilterKind>(3),
       ResponseKind::Butterworth,
       Termination::TwoSided,
       {P::SectionCount, P::Load, P::Quality}},
  };
  for (const ReadCase& c : cases) {
    DesignState state;
    state.filterKind = c.kind;
    state.responseKind = c.response;
    state.termination = c.termination;
    std::set<ParameterId> read;
    for (const ParameterRow& row : kParameterTable) {
      if (IsRead(row, state))
        read.insert(row.id);
    }
    EXPECT_EQ(read, c.read) << c.name;
  }
}

}  // namespace
}  // namespace filtr
