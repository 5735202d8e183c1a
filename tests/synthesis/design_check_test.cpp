#include "synthesis/design_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "synthesis/ladder_variant.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

struct RefusalCase {
  const char* name;
  std::function<void(DesignState&)> change;
  DesignRefusal refusal;
};

TEST(DesignCheckTest, DefaultDesignsOfEveryKindAreAccepted) {
  for (FilterKind kind : {FilterKind::LowPass, FilterKind::HighPass, FilterKind::BandPassPolynomial,
                          FilterKind::BandPassQuasiPolynomial}) {
    DesignState state;
    state.filterKind = kind;
    EXPECT_FALSE(CheckDesign(state)) << static_cast<int>(kind);
  }
}

TEST(DesignCheckTest, RefusesEachValueThatMakesADivisorZero) {
  using K = FilterKind;
  const RefusalCase cases[] = {
      {"bandpass heading", [](DesignState& s) { s.filterKind = static_cast<K>(3); },
       DesignRefusal::NoFilterKind},
      {"one section", [](DesignState& s) { s.parameters.sectionCount = 1; },
       DesignRefusal::SectionCount},
      {"zero cutoff lowpass", [](DesignState& s) { s.parameters.cutoffMHz = 0; },
       DesignRefusal::ZeroCutoff},
      {"zero cutoff highpass",
       [](DesignState& s) {
         s.filterKind = K::HighPass;
         s.parameters.cutoffMHz = 0;
       },
       DesignRefusal::ZeroCutoff},
      {"zero lower edge",
       [](DesignState& s) {
         s.filterKind = K::BandPassPolynomial;
         s.parameters.lowerEdgeMHz = 0;
       },
       DesignRefusal::ZeroLowerEdge},
      {"equal edges",
       [](DesignState& s) {
         s.filterKind = K::BandPassQuasiPolynomial;
         s.parameters.upperEdgeMHz = s.parameters.lowerEdgeMHz;
       },
       DesignRefusal::UpperNotAboveLower},
      {"zero ripple",
       [](DesignState& s) {
         s.responseKind = ResponseKind::Chebyshev;
         s.parameters.rippleDb = 0;
       },
       DesignRefusal::ZeroRipple},
      {"zero load", [](DesignState& s) { s.parameters.loadOhms = 0; }, DesignRefusal::ZeroLoad},
      {"zero source one-sided coupled",
       [](DesignState& s) {
         s.filterKind = K::BandPassQuasiPolynomial;
         s.termination = Termination::OneSided;
         s.parameters.sourceOhms = 0;
       },
       DesignRefusal::ZeroSource},
      {"zero Q", [](DesignState& s) { s.parameters.resonatorQ = 0; }, DesignRefusal::ZeroQuality},
      {"denormal cutoff", [](DesignState& s) { s.parameters.cutoffMHz = 1e-310; },
       DesignRefusal::ValuesOutOfRange},
      {"tiny ripple",
       [](DesignState& s) {
         s.responseKind = ResponseKind::Chebyshev;
         s.parameters.rippleDb = 1e-300;
       },
       DesignRefusal::ValuesOutOfRange},
  };
  for (const RefusalCase& c : cases) {
    DesignState state;
    c.change(state);
    const auto refusal = CheckDesign(state);
    ASSERT_TRUE(refusal) << c.name;
    EXPECT_EQ(*refusal, c.refusal) << c.name;
  }
}

TEST(DesignCheckTest, ValuesThatAreHarmlessForTheKindAreAccepted) {
  DesignState lowPass;
  lowPass.parameters.lowerEdgeMHz = 0;  // not read by a lowpass
  lowPass.parameters.rippleDb = 0;      // not read by Butterworth
  lowPass.termination = Termination::OneSided;
  lowPass.parameters.sourceOhms = 0;  // a zero source resistance is a current source
  EXPECT_FALSE(CheckDesign(lowPass));
  DesignState bandPass;
  bandPass.filterKind = FilterKind::BandPassPolynomial;
  bandPass.parameters.cutoffMHz = 0;
  EXPECT_FALSE(CheckDesign(bandPass));
}

TEST(DesignCheckTest, FirstFaultyValueInFormOrderIsNamed) {
  DesignState state;
  state.parameters.cutoffMHz = 0;
  state.parameters.loadOhms = 0;
  state.parameters.resonatorQ = 0;
  EXPECT_EQ(*CheckDesign(state), DesignRefusal::ZeroCutoff);
}

TEST(DesignCheckTest, CheckingChangesNothing) {
  DesignState state;
  state.g[5] = 42;
  const DesignState before = state;
  CheckDesign(state);
  EXPECT_EQ(state.g, before.g);
  EXPECT_EQ(state.tables.tabA, before.tables.tabA);
  EXPECT_EQ(state.results.omega, before.results.omega);
}

// Every extreme the form accepts, through every kind, response and
// termination: the design is either refused or entirely finite (apart from
// the deliberate infinite end couplings of the narrow band).
TEST(DesignCheckTest, AcceptedDesignsAreFiniteAtTheExtremesOfTheForm) {
  const int counts[] = {2, 3, 20};
  const Real frequencies[][2] = {{0.000001, 0.000002}, {5000, 5000},    {4999, 5000},
                                 {100, 105},           {100, 105.0001}, {1, 5000}};
  const Real ripples[] = {0.001, 10};
  const Real resistances[][2] = {{0.01, 0.01}, {10000, 100000}, {75, 0}};
  const Real qualities[] = {0.01, 500};
  int accepted = 0;
  for (FilterKind kind : {FilterKind::LowPass, FilterKind::HighPass, FilterKind::BandPassPolynomial,
                          FilterKind::BandPassQuasiPolynomial}) {
    for (ResponseKind response : {ResponseKind::Butterworth, ResponseKind::Chebyshev}) {
      for (Termination termination : {Termination::OneSided, Termination::TwoSided}) {
        for (int n : counts) {
          for (const auto& f : frequencies) {
            for (Real ripple : ripples) {
              for (const auto& r : resistances) {
                for (Real q : qualities) {
                  DesignState s;
                  s.filterKind = kind;
                  s.responseKind = response;
                  s.termination = termination;
                  s.parameters = {.sectionCount = static_cast<std::int16_t>(n),
                                  .cutoffMHz = f[1],
                                  .lowerEdgeMHz = f[0],
                                  .upperEdgeMHz = f[1],
                                  .rippleDb = ripple,
                                  .loadOhms = r[0],
                                  .sourceOhms = r[1],
                                  .resonatorQ = q};
                  if (CheckDesign(s))
                    continue;
                  ++accepted;
                  Synthesize(s);
                  for (int v = 1; v <= VariantCount(kind); ++v) {
                    const LadderVariant l = LadderVariantOf(s, static_cast<Variant>(v));
                    for (Real x : l.capacitors.values())
                      ASSERT_TRUE(std::isfinite(x));
                    for (Real x : l.inductors.values())
                      ASSERT_TRUE(std::isfinite(x));
                    for (Real x : l.couplings.values())
                      ASSERT_FALSE(std::isnan(x));
                    ASSERT_TRUE(std::isfinite(l.loadResistance));
                    ASSERT_TRUE(std::isfinite(l.sourceResistance));
                  }
                  ASSERT_TRUE(std::isfinite(s.results.approxLossDb));
                }
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(accepted, 1000);
}

}  // namespace
}  // namespace filtr
