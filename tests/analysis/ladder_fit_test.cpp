// The fit of a measured ladder against measurements made here: the ladder's
// S-parameters by a chain-matrix product of the test's own (series
// impedances and shunt admittances from the source end, the losses ωL/QL in
// series and ωC/QC across), one or two parts changed, with noise of 0.05 dB
// and 0.3° rms and the instrument's floor near −80 dB below −70 dB. The fit
// must name exactly the changed parts, recover them within 2 % and their
// standard error, and find the Q; a missing part must leave the measurement
// unexplained.
#include "analysis/ladder_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <random>
#include <string>

#include "base/concat.hpp"
#include "model/element_name.hpp"

namespace filtr {
namespace {

using C = std::complex<double>;

struct Part {
  bool series;
  bool inductor;
  double value;  // H or F
  double q = 0;  // 0: the kind's
  // A capacitance across an inductor (F), an inductance in series with a
  // capacitor (H).
  double stray = 0;
};

// A 7-pole 0.1 dB Chebyshev lowpass of 7.5 MHz, 50 Ω, from the source end.
std::vector<Part> Nominal() {
  return {{false, false, 560e-12}, {true, true, 1.41e-6},    {false, false, 1000e-12},
          {true, true, 1.62e-6},   {false, false, 1000e-12}, {true, true, 1.41e-6},
          {false, false, 560e-12}};
}

// The measured two-port: S-parameters of the parts between 50 Ω, with noise
// and a floor.
TouchstoneData Measure(const std::vector<Part>& parts, double ql, double qc, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> db(0, 0.05), degrees(0, 0.3);
  std::uniform_real_distribution<double> phase(-std::numbers::pi, std::numbers::pi);
  TouchstoneData data;
  data.referenceOhms = 50;
  for (int i = 0; i < 401; ++i) {
    const double hertz = 1e6 + i * (40e6 - 1e6) / 400;
    const double w = 2 * std::numbers::pi * hertz;
    C a = 1, b = 0, c = 0, d = 1;
    for (const Part& p : parts) {
      const double q = p.q > 0 ? p.q : p.inductor ? ql : qc;
      C z = p.inductor ? C(w * p.value / q, w * p.value) : 1.0 / C(w * p.value / q, w * p.value);
      if (p.stray > 0)
        z = p.inductor ? 1.0 / (1.0 / z + C(0, w * p.stray)) : z + C(0, w * p.stray);
      if (p.series) {
        b += a * z;
        d += c * z;
      } else {
        a += b / z;
        c += d / z;
      }
    }
    const double r0 = 50;
    const C den = a + b / r0 + c * r0 + d;
    const auto noisy = [&](C s) {
      return s * std::pow(10.0, db(random) / 20) *
             std::polar(1.0, degrees(random) * std::numbers::pi / 180);
    };
    C s21 = noisy(2.0 / den);
    if (20 * std::log10(std::abs(s21)) < -70)
      s21 = std::polar(std::pow(10.0, -80.0 / 20), phase(random));
    const C s11 = noisy((a + b / r0 - c * r0 - d) / den);
    const C s22 = noisy((-a + b / r0 - c * r0 + d) / den);
    data.samples.push_back({.hertz = hertz, .s = {.s11 = s11, .s21 = s21, .s12 = s21, .s22 = s22}});
  }
  return data;
}

// The ladder as the program holds it: from the load end, numbered as built
// from the source end (C1, L1, C2, ...).
LadderNetwork Ladder(const std::vector<Part>& parts) {
  LadderNetwork n;
  n.loadOhms = 50;
  n.sourceOhms = 50;
  int inductors = 0, capacitors = 0;
  std::vector<LadderBranch> branches;
  for (const Part& p : parts) {
    const LadderElement e{.kind = p.inductor ? ElementKind::Inductor : ElementKind::Capacitor,
                          .value = p.value,
                          .number = p.inductor ? ++inductors : ++capacitors,
                          .arm = 0};
    branches.push_back(
        SingleBranch(p.series ? BranchPlacement::Series : BranchPlacement::Shunt, e));
  }
  for (auto b = branches.rbegin(); b != branches.rend(); ++b)
    n.Add(*b);
  return n;
}

std::map<std::string, FittedElement> ByName(const LadderFit& fit) {
  std::map<std::string, FittedElement> named;
  for (const FittedElement& e : fit.elements)
    named[ElementName(e.kind, e.number)] = e;
  return named;
}

TEST(LadderFitTest, NamesThePartsThatAreOffAndFindsTheirValues) {
  struct Case {
    std::map<int, double> changes;  // index from the source end: factor
    double ql;
  };
  const Case kCases[] = {
      {{{3, 0.886}}, 150},            // L2 a turn short, the coils worse than nominal
      {{{1, 1.08}, {4, 0.93}}, 200},  // L1 8 % high, C3 7 % low
      {{{2, 1.15}}, 120},             // C2 15 % high
  };
  const QualityFactors nominalQ{.inductorQ = 200, .capacitorQ = 1000};
  for (const Case& c : kCases) {
    std::vector<Part> built = Nominal();
    for (const auto& [index, factor] : c.changes)
      built[index].value *= factor;
    const LadderFit fit = FitLadder(Ladder(Nominal()), nominalQ,
                                    {.measured = Measure(built, c.ql, 1000, 7), .settings = {}});
    EXPECT_TRUE(fit.converged);
    EXPECT_TRUE(fit.explains) << fit.residualDb;
    EXPECT_LT(fit.residualDb, 0.1);
    EXPECT_GT(fit.belowFloor, 0);
    const std::map<std::string, FittedElement> named = ByName(fit);
    const std::vector<Part> nominal = Nominal();
    int inductors = 0, capacitors = 0;
    for (std::size_t i = 0; i < nominal.size(); ++i) {
      const std::string name = nominal[i].inductor ? Concat("L", std::to_string(++inductors))
                                                   : Concat("C", std::to_string(++capacitors));
      const FittedElement& e = named.at(name);
      const double expected =
          (c.changes.contains(static_cast<int>(i)) ? c.changes.at(static_cast<int>(i)) : 1.0) *
              100 -
          100;
      EXPECT_TRUE(e.determined) << name;
      EXPECT_NEAR(e.deviationPercent, expected, 2.0) << name;
      EXPECT_NEAR(e.deviationPercent, expected, 3 * e.standardErrorPercent + 0.05) << name;
      // Parts left as they were are within 1 %: none is flagged.
      if (expected == 0) {
        EXPECT_LT(std::abs(e.deviationPercent), 1.0) << name;
      }
    }
    EXPECT_NEAR(fit.inductorQ.fitted, c.ql, 0.15 * c.ql);
  }
}

// One coil of a poorer Q than the others: the fit of each part's Q finds
// it, and still the values.
TEST(LadderFitTest, FindsEachPartsQ) {
  std::vector<Part> built = Nominal();
  built[1].q = 90;  // L1
  FitRequest request{.measured = Measure(built, 200, 1000, 11), .settings = {}};
  request.settings.q = FittedQs::Each;
  const LadderFit fit =
      FitLadder(Ladder(Nominal()), {.inductorQ = 200, .capacitorQ = 1000}, request);
  EXPECT_TRUE(fit.converged);
  EXPECT_TRUE(fit.explains) << fit.residualDb;
  const std::map<std::string, FittedElement> named = ByName(fit);
  for (const char* name : {"L1", "L2", "L3"}) {
    const FittedElement& e = named.at(name);
    ASSERT_TRUE(e.q && e.qStandardErrorPercent) << name;
    const double q = std::string_view(name) == "L1" ? 90 : 200;
    EXPECT_NEAR(*e.q, q, 0.1 * q) << name;
    EXPECT_NEAR(*e.q, q, 3 * *e.qStandardErrorPercent / 100 * q + 1) << name;
  }
  for (const auto& [name, e] : named)
    EXPECT_LT(std::abs(e.deviationPercent), 0.5) << name;
  EXPECT_FALSE(fit.inductorQ.standardErrorPercent);  // no kinds' Q fitted
}

// The same ladder's highpass: its passband above 7.5 MHz is where the strays
// show.
std::vector<Part> Highpass() {
  return {{false, true, 804e-9},  {true, false, 319e-12}, {false, true, 450e-9},
          {true, false, 278e-12}, {false, true, 450e-9},  {true, false, 319e-12},
          {false, true, 804e-9}};
}

// Strays: a capacitance across a coil and an inductance in series with a
// capacitor of the highpass, where its passband shows them; and the lowpass
// with a coil a turn short and no stray. The fit finds exactly the strays
// there are, within 2 % and three standard errors, and every value still.
TEST(LadderFitTest, FindsTheStraysThereAre) {
  struct Case {
    std::vector<Part> nominal;
    std::map<int, double> strays;   // index from the source end: F or H
    std::map<int, double> changes;  // index: factor
  };
  const Case kCases[] = {
      {Highpass(), {{2, 10e-12}, {3, 15e-9}}, {}},  // across L2, C2's leads
      {Nominal(), {}, {{3, 0.886}}},                // L2 a turn short
  };
  const QualityFactors nominalQ{.inductorQ = 200, .capacitorQ = 1000};
  for (const Case& c : kCases) {
    std::vector<Part> built = c.nominal;
    for (const auto& [index, stray] : c.strays)
      built[index].stray = stray;
    for (const auto& [index, factor] : c.changes)
      built[index].value *= factor;
    FitRequest request{.measured = Measure(built, 200, 1000, 13), .settings = {}};
    request.settings.strays = true;
    const LadderFit fit = FitLadder(Ladder(c.nominal), nominalQ, request);
    EXPECT_TRUE(fit.converged);
    EXPECT_TRUE(fit.explains) << fit.residualDb;
    EXPECT_LT(fit.residualDb, 0.07);
    ASSERT_EQ(fit.elements.size(), c.nominal.size());
    for (std::size_t k = 0; k < fit.elements.size(); ++k) {
      // The fit's elements run from the load end.
      const int index = static_cast<int>(c.nominal.size() - 1 - k);
      const FittedElement& e = fit.elements[k];
      const std::string name = ElementName(e.kind, e.number);
      ASSERT_TRUE(e.stray) << name;
      const double truth = c.strays.contains(index) ? c.strays.at(index) : 0;
      EXPECT_EQ(e.strayStandardError.has_value(), truth > 0) << name;
      EXPECT_NEAR(*e.stray, truth, 0.02 * truth) << name;
      if (truth > 0) {
        EXPECT_NEAR(*e.stray, truth, 3 * *e.strayStandardError) << name;
      }
      const double factor = c.changes.contains(index) ? c.changes.at(index) : 1;
      EXPECT_NEAR(e.deviationPercent, factor * 100 - 100, 0.5) << name;
    }
  }
}

TEST(LadderFitTest, AMissingPartLeavesTheMeasurementUnexplained) {
  std::vector<Part> built = Nominal();
  built.erase(built.begin() + 2);  // C2 never soldered in
  const LadderFit fit = FitLadder(Ladder(Nominal()), {.inductorQ = 200, .capacitorQ = 1000},
                                  {.measured = Measure(built, 200, 1000, 3), .settings = {}});
  EXPECT_FALSE(fit.explains) << fit.residualDb;
  EXPECT_GT(fit.residualDb, kExplainedDb);
}

}  // namespace
}  // namespace filtr
