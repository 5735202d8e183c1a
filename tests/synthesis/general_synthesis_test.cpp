// The general synthesis against what it must reproduce: every response's
// ladder, both variants, n up to 20 (elliptic 15), reproduces its transfer
// function within 0.01 dB down to 80 dB of loss, evaluated by a chain
// product of its own here; the Butterworth and Chebyshev ladders are the
// closed-form prototype values; Bessel ladders are the published g-values;
// the elliptic traps resonate at the transfer function's zeros, which are
// SciPy's; and the kind transformations keep every resonance where the
// reactance transformation puts it.
#include "synthesis/general_synthesis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "synthesis/design_ladder.hpp"
#include "synthesis/prototype.hpp"
#include "synthesis/prototype_ladder.hpp"
#include "synthesis/response_table.hpp"
#include "synthesis/responses.hpp"

namespace filtr {
namespace {

using C = std::complex<long double>;

// The impedance of a branch at s = jω: arms in series add impedances, arms
// in parallel admittances; the elements of an arm the other way.
C BranchImpedance(const LadderBranch& b, long double omega) {
  const C s(0, omega);
  const bool seriesArms = b.join == ArmJoin::Series;
  C total = 0;
  for (int arm = 0; arm < b.ArmCount(); ++arm) {
    C inner = 0;
    for (const LadderElement& e : b.elements()) {
      if (e.arm != arm)
        continue;
      const C z = e.kind == ElementKind::Inductor ? s * static_cast<long double>(e.value)
                                                  : 1.0L / (s * static_cast<long double>(e.value));
      inner += seriesArms ? 1.0L / z : z;
    }
    const C armZ = seriesArms ? 1.0L / inner : inner;
    total += seriesArms ? armZ : 1.0L / armZ;
  }
  return seriesArms ? total : 1.0L / total;
}

// The transducer loss of the ladder between its terminations at ω rad/s:
// the chain matrix from the load end.
long double LossDb(const LadderNetwork& ladder, long double omega) {
  C a = 1, b = 0, c = 0, d = 1;
  for (const LadderBranch& branch : ladder.branches()) {
    const C z = BranchImpedance(branch, omega);
    if (branch.placement == BranchPlacement::Series) {
      a += z * c;
      b += z * d;
    } else {
      c += a / z;
      d += b / z;
    }
  }
  const long double rs = ladder.sourceOhms, rl = ladder.loadOhms;
  const C s21 = 2 * std::sqrt(rs / rl) / (a + b / rl + rs * (c + d / rl));
  return -20 * std::log10(std::abs(s21));
}

// The largest difference over Ω from 0.01 to 20 (times the stopband edge),
// where the transfer function's loss is at most 80 dB.
long double WorstDifferenceDb(const LadderNetwork& ladder, const TransferFunction& t,
                              long double frequencyScale = 1) {
  long double worst = 0;
  const long double reach = 20 * std::max<long double>(1, t.stopbandOmega);
  for (int i = 0; i <= 2000; ++i) {
    const long double omega = 0.01L * std::pow(reach / 0.01L, i / 2000.0L);
    const long double asked = t.LossDbAt(omega);
    if (asked > 80)
      continue;
    worst = std::max(worst, std::abs(LossDb(ladder, omega * frequencyScale) - asked));
  }
  return worst;
}

AskedResponse SpecFor(ResponseKind response, int n) {
  AskedResponse asked{.n = n, .rippleDb = 0.1L, .attenuationDb = 60, .phaseErrorDegrees = 0.05L};
  if (response == ResponseKind::Elliptic)
    asked.attenuationDb = 40 + 4 * n;  // deeper for the longer ladders
  return asked;
}

// An all-pole ladder's values from the end with the smaller element, as the
// published tables list them; empty when no ladder realises the response.
std::vector<double> ValuesFromTheSmallerEnd(const TransferFunction& t, LadderForm form) {
  const std::optional<LadderNetwork> ladder = PrototypeLadder(t, form);
  std::vector<double> g;
  if (!ladder)
    return g;
  for (const LadderBranch& b : ladder->branches())
    g.push_back(b.parts[0].value);
  if (g.front() > g.back())
    std::reverse(g.begin(), g.end());
  return g;
}

TEST(PrototypeLadderTest, EveryResponseReproducesItsTransferFunction) {
  for (const ResponseRow& row : kResponseTable) {
    const int highest = row.zeros == ResponseZeros::Finite ? 15 : 20;
    for (int n = 2; n <= highest; ++n) {
      const TransferFunction t = row.transfer(SpecFor(row.kind, n));
      ASSERT_EQ(t.order, n) << row.name << " n " << n;
      for (const LadderForm form : {LadderForm::ShuntFirst, LadderForm::SeriesFirst}) {
        const std::optional<LadderNetwork> ladder = PrototypeLadder(t, form);
        ASSERT_TRUE(ladder) << row.name << " n " << n;
        for (const LadderBranch& b : ladder->branches()) {
          for (const LadderElement& e : b.elements())
            EXPECT_GT(e.value, 0) << row.name << " n " << n;
        }
        EXPECT_LT(WorstDifferenceDb(*ladder, t), 0.01L) << row.name << " n " << n;
      }
    }
  }
}

// The closed-form prototype values: g_k = 2·sin((2k − 1)π/(2n)) for
// Butterworth; for Chebyshev the classic recursion (Matthaei, Young and
// Jones) with β = ln coth(A/(40/ln 10)), γ = sinh(β/2n), a_k = sin((2k − 1)π/2n),
// b_k = γ² + sin²(kπ/n): g1 = 2a1/γ, g_k = 4·a_{k−1}·a_k/(b_{k−1}·g_{k−1}).
std::vector<double> ClosedFormValues(ResponseKind response, int n, double rippleDb) {
  const double pi = std::numbers::pi;
  const auto a = [&](int k) { return std::sin((2 * k - 1) * pi / (2 * n)); };
  std::vector<double> g(n + 1);
  if (response == ResponseKind::Butterworth) {
    for (int k = 1; k <= n; ++k)
      g[k] = 2 * a(k);
    return g;
  }
  const double beta = std::log(1 / std::tanh(rippleDb / (40 / std::log(10.0))));
  const double gamma = std::sinh(beta / (2 * n));
  const auto b = [&](int k) { return gamma * gamma + std::pow(std::sin(k * pi / n), 2); };
  g[1] = 2 * a(1) / gamma;
  for (int k = 2; k <= n; ++k)
    g[k] = 4 * a(k - 1) * a(k) / (b(k - 1) * g[k - 1]);
  return g;
}

TEST(PrototypeLadderTest, ButterworthAndChebyshevAreTheClosedFormValues) {
  for (const ResponseKind response : {ResponseKind::Butterworth, ResponseKind::Chebyshev}) {
    for (int n = 2; n <= 20; ++n) {
      const std::vector<double> g = ClosedFormValues(response, n, 0.5);
      const TransferFunction t = ResponseRowOf(response).transfer({.n = n, .rippleDb = 0.5L});
      const std::optional<LadderNetwork> ladder = PrototypeLadder(t, LadderForm::ShuntFirst);
      ASSERT_TRUE(ladder);
      // Listed from the load end, normalised to a 1 Ω load; the closed form
      // counts from the end whose termination is 1, the load here.
      const Real r = ladder->loadOhms;
      int k = 0;
      for (const LadderBranch& b : ladder->branches()) {
        const LadderElement& e = b.parts[0];
        const Real found = e.kind == ElementKind::Inductor ? e.value / r : e.value * r;
        ++k;
        // The poles carry 19 digits; the middle of a twenty-element ladder
        // is some ten digits less certain than they are.
        EXPECT_NEAR(found, g[k], 1e-7 * g[k])
            << "response " << static_cast<int>(response) << " n " << n << " k " << k;
      }
    }
  }
}

// Published Bessel ladders between equal terminations, 3.01 dB at 1 rad/s
// (the classic table of Bessel g-values, e.g. Williams & Taylor, Electronic
// Filter Design Handbook). n = 2 is also the closed form: with unit delay
// H = 3/(s² + 3s + 3), so L·C = 2/3 and L + C = 2, L, C = 1 ± 1/√3, times
// the 3.01 dB frequency 1.3617.
TEST(PrototypeLadderTest, BesselLaddersAreThePublishedValues) {
  struct Case {
    int n;
    std::vector<double> g;  // from the end with the smallest element
  };
  const Case kCases[] = {
      {2, {0.5755, 2.1478}},
      {3, {0.3374, 0.9705, 2.2034}},
      {4, {0.2334, 0.6725, 1.0815, 2.2404}},
      {5, {0.1743, 0.5072, 0.8040, 1.1110, 2.2582}},
  };
  for (const Case& c : kCases) {
    const std::vector<double> g =
        ValuesFromTheSmallerEnd(BesselTransfer({.n = c.n}), LadderForm::ShuntFirst);
    ASSERT_EQ(g.size(), c.g.size());
    for (std::size_t k = 0; k < g.size(); ++k)
      EXPECT_NEAR(g[k], c.g[k], 1.5e-4) << "n " << c.n << " k " << k;
  }
}

// Even Legendre orders between equal terminations, 3.01 dB at 1 rad/s: their
// S11 has a double zero at s = 0, which the rounding of E(s)E(−s) − P² must
// not split into two roots near it. Computed with mpmath 1.3.0 at 50 digits
// from the exact rational coefficients of Ln (its polyroots for the poles,
// for the half-power point and for the roots of E(s)E(−s) − P², and the
// continued fraction of (E + F)/(E − F)), from the end with the smallest
// element.
TEST(PrototypeLadderTest, EvenLegendreLaddersAreTheHighPrecisionValues) {
  struct Case {
    int n;
    std::vector<double> g;
  };
  const Case kCases[] = {
      {16,
       {0.6502161106076, 1.376024246459, 1.748852042727, 1.794022788742, 1.960026095562,
        1.876604696682, 2.02417182804, 1.899670661327, 2.045714983646, 1.913245262919,
        2.038618688313, 1.934616368885, 1.985941817094, 1.966689907462, 1.753087010074,
        1.445754643587}},
      {20, {0.6087538483208, 1.33794516587,  1.705759683086, 1.787946766911, 1.930137458489,
            1.885063768344,  1.999545743738, 1.912896039306, 2.028610280014, 1.923147352663,
            2.040363748718,  1.930525480323, 2.038713684226, 1.941970713906, 2.019216359059,
            1.962502224129,  1.962170934754, 1.98460582986,  1.733546867071, 1.400215266163}},
  };
  for (const Case& c : kCases) {
    const std::vector<double> g =
        ValuesFromTheSmallerEnd(LegendreTransfer({.n = c.n}), LadderForm::ShuntFirst);
    ASSERT_EQ(g.size(), c.g.size());
    for (std::size_t k = 0; k < g.size(); ++k)
      EXPECT_NEAR(g[k], c.g[k], 1e-9 * c.g[k]) << "n " << c.n << " k " << k;
  }
}

// The steeply graded ladders of n = 20 between equal terminations, 3.01 dB at
// 1 rad/s: their expansion from the source end loses digits fastest, which
// the split of the continued fraction between its ends must not let through.
// Computed with mpmath 1.3.0 at 90 digits from the exact coefficients (the
// Gaussian's 1/k!, the reverse Bessel polynomial's integers): the half-power
// point by findroot, the poles and the roots of E(s)E(−s) − P² by polyroots,
// and the continued fraction of (E + F)/(E − F) from the source end alone;
// from the end with the smallest element.
TEST(PrototypeLadderTest, GradedLaddersKeepTheirDigitsAtTheHighestOrder) {
  struct Case {
    TransferFunction t;
    std::vector<double> g;
  };
  const Case kCases[] = {
      {GaussianTransfer({.n = 20}),
       {0.01949086491862264, 0.05833807453838885, 0.09678381005605488, 0.1345679231426166,
        0.1714436192737505,  0.2071877368029899,  0.2416178089455291,  0.2746206949615269,
        0.3061995678642599,  0.3365470709979089,  0.3661500716636829,  0.3959241047376071,
        0.4273701709617293,  0.4627696324390123,  0.5055355926437411,  0.5611112226661703,
        0.6395816428382166,  0.7644695799896095,  1.015752221312072,   2.259498552517224}},
      {BesselTransfer({.n = 20}),
       {0.02491294353546395, 0.07455854786031223, 0.1236639274380996, 0.1718710866739074,
        0.2188255955648423,  0.2641789792509011,  0.3075929690231235, 0.3487481064823323,
        0.3873622562434417,  0.4232308950240996,  0.4563126165551256, 0.4868999343635095,
        0.5159273786038737,  0.5454515073927891,  0.5792916157088295, 0.623925934064417,
        0.6906153983356614,  0.8034507029816375,  1.041580512503617,  2.26099997587943}},
  };
  for (const Case& c : kCases) {
    for (const LadderForm form : {LadderForm::ShuntFirst, LadderForm::SeriesFirst}) {
      const std::vector<double> g = ValuesFromTheSmallerEnd(c.t, form);
      ASSERT_EQ(g.size(), c.g.size());
      for (std::size_t k = 0; k < g.size(); ++k)
        EXPECT_NEAR(g[k], c.g[k], 1e-12 * c.g[k]) << "g[0] " << c.g[0] << " k " << k;
    }
  }
}

// scipy.signal.ellipap(5, 0.1, 60) (SciPy 1.10.1): zeros ±j2.13625..., ±j3.33020...;
// the two traps of each variant resonate there.
TEST(PrototypeLadderTest, EllipticTrapsResonateAtTheTransmissionZeros) {
  const TransferFunction t = EllipticTransfer({.n = 5, .rippleDb = 0.1L, .attenuationDb = 60});
  ASSERT_EQ(t.zeroCount, 2);
  EXPECT_NEAR(static_cast<double>(t.zeroOmegas[0]), 2.1362550, 2e-6);
  EXPECT_NEAR(static_cast<double>(t.zeroOmegas[1]), 3.3302058, 2e-6);
  for (const LadderForm form : {LadderForm::ShuntFirst, LadderForm::SeriesFirst}) {
    const std::optional<LadderNetwork> ladder = PrototypeLadder(t, form);
    ASSERT_TRUE(ladder);
    std::vector<double> resonances;
    for (const LadderBranch& b : ladder->branches()) {
      if (b.count == 2)
        resonances.push_back(1 / std::sqrt(b.parts[0].value * b.parts[1].value));
    }
    std::sort(resonances.begin(), resonances.end());
    ASSERT_EQ(resonances.size(), 2u);
    EXPECT_NEAR(resonances[0], 2.1362550, 1e-6);
    EXPECT_NEAR(resonances[1], 3.3302058, 1e-6);
  }
}

// The even-order form: 0 dB at 0 rad/s, the ripple at the edge, at least
// the attenuation beyond the stopband edge, and no loss at all in the ladder
// between its equal terminations.
TEST(PrototypeLadderTest, EvenEllipticOrdersAreEquallyTerminated) {
  for (int n = 2; n <= 14; n += 2) {
    const TransferFunction t = EllipticTransfer({.n = n, .rippleDb = 0.2L, .attenuationDb = 50});
    EXPECT_NEAR(static_cast<double>(t.LossDbAt(0)), 0, 1e-9) << n;
    EXPECT_NEAR(static_cast<double>(t.LossDbAt(1)), 0.2, 1e-9) << n;
    EXPECT_NEAR(static_cast<double>(t.LossDbAt(t.stopbandOmega)), 50, 1e-6) << n;
    for (long double w = t.stopbandOmega; w < 100 * t.stopbandOmega; w *= 1.01L)
      EXPECT_GE(t.LossDbAt(w), 50 - 1e-6) << n << " at " << static_cast<double>(w);
    const std::optional<LadderNetwork> ladder = PrototypeLadder(t, LadderForm::ShuntFirst);
    ASSERT_TRUE(ladder);
    EXPECT_NEAR(ladder->loadOhms, ladder->sourceOhms, 1e-9) << n;
  }
}

// Every kind of every response: the ladder as built against the transfer
// function at the kind's own frequencies (Ω of the reactance transformation).
TEST(GeneralSynthesisTest, EveryKindReproducesTheTransferFunction) {
  struct Case {
    FilterKind kind;
    ResponseKind response;
    int n;
  };
  const Case kCases[] = {
      {FilterKind::LowPass, ResponseKind::Elliptic, 7},
      {FilterKind::HighPass, ResponseKind::Elliptic, 6},
      {FilterKind::BandPassPolynomial, ResponseKind::Elliptic, 5},
      {FilterKind::BandStop, ResponseKind::Elliptic, 8},
      {FilterKind::HighPass, ResponseKind::Bessel, 9},
      {FilterKind::BandPassPolynomial, ResponseKind::Legendre, 6},
      {FilterKind::BandStop, ResponseKind::Gaussian, 5},
      {FilterKind::BandStop, ResponseKind::Chebyshev, 4},
      {FilterKind::LowPass, ResponseKind::LinearPhase, 10},
  };
  for (const Case& c : kCases) {
    DesignState s;
    s.filterKind = c.kind;
    s.responseKind = c.response;
    s.parameters.sectionCount = static_cast<std::int16_t>(c.n);
    s.parameters.cutoffMHz = 30;
    s.parameters.lowerEdgeMHz = 40;
    s.parameters.upperEdgeMHz = 55;
    s.parameters.rippleDb = 0.25;
    s.response.attenuationDb = 55;
    ASSERT_EQ(SynthesizeGeneral(s), SynthesisStatus::Designed);
    const std::optional<TransferFunction> t = PrototypeTransferOf(s);
    ASSERT_TRUE(t);
    const long double wc = 2 * std::numbers::pi_v<long double> * 30e6L;
    const long double w1 = 2 * std::numbers::pi_v<long double> * 40e6L;
    const long double w2 = 2 * std::numbers::pi_v<long double> * 55e6L;
    const long double w0 = std::sqrt(w1 * w2), b = (w2 - w1) / w0;
    for (const Variant v : {Variant::One, Variant::Two}) {
      const LadderNetwork ladder = LadderNetworkOf(s, v);
      long double worst = 0;
      for (int i = 1; i < 3000; ++i) {
        const long double w = wc * 0.01L * std::pow(1000.0L, i / 3000.0L);
        long double omega = 0;
        switch (c.kind) {
          case FilterKind::LowPass:
            omega = w / wc;
            break;
          case FilterKind::HighPass:
            omega = wc / w;
            break;
          case FilterKind::BandStop:
            omega = std::abs(b / (w / w0 - w0 / w));
            break;
          default:
            omega = std::abs((w / w0 - w0 / w) / b);
            break;
        }
        const long double asked = t->LossDbAt(omega);
        if (asked <= 80)
          worst = std::max(worst, std::abs(LossDb(ladder, w) - asked));
      }
      EXPECT_LT(worst, 0.01L) << "kind " << static_cast<int>(c.kind) << " response "
                              << static_cast<int>(c.response) << " variant " << static_cast<int>(v);
      EXPECT_EQ(ladder.loadOhms, s.parameters.loadOhms);
    }
  }
}

// The 3.01 dB point moves to the cutoff: the Chebyshev ladder's loss there.
TEST(GeneralSynthesisTest, CutoffAtHalfPowerPutsThreeDecibelsAtTheCutoff) {
  for (const ResponseKind response : {ResponseKind::Chebyshev, ResponseKind::Elliptic}) {
    DesignState s;
    s.responseKind = response;
    s.parameters.sectionCount = 5;
    s.parameters.cutoffMHz = 10;
    s.parameters.rippleDb = 0.5;
    s.response.attenuationDb = 50;
    s.response.cutoffAt = CutoffAt::HalfPower;
    ASSERT_TRUE(UsesGeneralSynthesis(s));
    ASSERT_EQ(SynthesizeGeneral(s), SynthesisStatus::Designed);
    const long double wc = 2 * std::numbers::pi_v<long double> * 10e6L;
    EXPECT_NEAR(static_cast<double>(LossDb(LadderNetworkOf(s, Variant::One), wc)),
                10 * std::log10(2.0), 1e-6);
  }
}

}  // namespace
}  // namespace filtr
