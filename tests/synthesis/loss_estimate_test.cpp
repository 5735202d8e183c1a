#include "synthesis/loss_estimate.hpp"

#include <gtest/gtest.h>

#include "base/number_format.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

DesignState Estimated(FilterKind kind, Termination termination = Termination::TwoSided, Real q = 50,
                      Real upper = 80) {
  DesignState state;
  state.filterKind = kind;
  state.termination = termination;
  state.parameters.resonatorQ = q;
  state.parameters.upperEdgeMHz = upper;
  Synthesize(state);
  return state;
}

TEST(LossEstimateTest, KnownEstimatesOfEachKind) {
  struct Case {
    FilterKind kind;
    Real effectiveQ;
    Real lossDb;
    const char* printed;
  };
  const Case cases[] = {
      {FilterKind::LowPass, 50, 4.343 * 4 / 50, " 0.35"},
      {FilterKind::HighPass, 50, 4.343 * 4 / 50, " 0.35"},
      {FilterKind::BandPassPolynomial, 50 * 60.0 / 130.0, 4.343 * 4 / (50 * 60.0 / 130.0), " 0.75"},
      {FilterKind::BandPassQuasiPolynomial, 22.5, 4.343 * 4 / 22.5, " 0.77"},
  };
  for (const Case& c : cases) {
    const DesignState s = Estimated(c.kind);
    EXPECT_NEAR(s.results.effectiveQ, c.effectiveQ, 1e-9);
    EXPECT_NEAR(s.results.approxLossDb, c.lossDb, 1e-9);
    EXPECT_EQ(TextFromReal(s.results.approxLossDb, 5, 2), c.printed);
  }
}

TEST(LossEstimateTest, ScalesInverselyWithQAndBandwidth) {
  for (FilterKind kind :
       {FilterKind::LowPass, FilterKind::BandPassPolynomial, FilterKind::BandPassQuasiPolynomial}) {
    const Real base = Estimated(kind).results.approxLossDb;
    EXPECT_NEAR(Estimated(kind, Termination::TwoSided, 100).results.approxLossDb, base / 2, 1e-12);
  }
  const Real wide =
      Estimated(FilterKind::BandPassPolynomial, Termination::TwoSided, 50, 80).results.approxLossDb;
  const Real narrow =
      Estimated(FilterKind::BandPassPolynomial, Termination::TwoSided, 50, 65).results.approxLossDb;
  // Half the bandwidth: the relative bandwidth drops from 2·30/130 to 2·15/115.
  EXPECT_NEAR(narrow / wide, (60.0 / 130.0) / (30.0 / 115.0), 1e-9);
}

TEST(LossEstimateTest, SameForBothTerminationsWithTheSamePrototype) {
  DesignState one = Estimated(FilterKind::LowPass, Termination::OneSided);
  DesignState two = Estimated(FilterKind::LowPass);
  // Give both the same g[1..n] and estimate again.
  for (int k = 1; k <= 3; ++k)
    one.g[k] = two.g[k];
  EstimateLoss(one);
  EXPECT_DOUBLE_EQ(one.results.approxLossDb, two.results.approxLossDb);
}

TEST(LossEstimateTest, StartsFromZeroEachCycle) {
  DesignState s = Estimated(FilterKind::LowPass);
  const Real first = s.results.approxLossDb;
  EstimateLoss(s);
  EXPECT_DOUBLE_EQ(s.results.approxLossDb, first);
}

}  // namespace
}  // namespace filtr
