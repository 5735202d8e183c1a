// The loss the finite quality factors cause, against oracles of its own: the
// first-order closed form of a ladder reduced to its small losses (which the
// 4.343·Σg/Q estimate is, for equal terminations), the lossy analysis near
// 0 Hz, and the lowpass-to-highpass transformation.
#include "analysis/dissipation_loss.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "analysis/ladder_response.hpp"
#include "design_fixture.hpp"

namespace filtr {
namespace {

using testing::DesignCase;
using testing::Designed;

constexpr Real kInfinity = std::numeric_limits<Real>::infinity();

// 20·log10(e): decibels per neper of voltage.
const Real kDbPerNeper = 20 / std::log(10.0);

DesignState DesignedWithQ(const DesignCase& c, Real q) {
  DesignState s = Designed(c);
  s.parameters.resonatorQ = q;
  Synthesize(s);
  return s;
}

EstimateQuality Own(QualityFactors q) {
  return {.factors = q, .source = EstimateQualitySource::AnalysisQ};
}

// The first-order loss of a ladder whose series branches are small
// resistances r and shunt branches small conductances G between Rs and RL:
// 20·log10(e)·(Σr + Rs·RL·ΣG)/(Rs + RL). With Rs = RL = R and r = R·g/Q,
// G = g/(R·Q) it is Cohn's 4.343·Σg/Q.
Real FirstOrderDb(Real seriesOhms, Real shuntSiemens, Real sourceOhms, Real loadOhms) {
  return kDbPerNeper * (seriesOhms + sourceOhms * loadOhms * shuntSiemens) /
         (sourceOhms + loadOhms);
}

// The lowpass or highpass ladder reduced to the losses of its elements at the
// cutoff: |X(ω_c)|/Q of every series element, |B(ω_c)|/Q of every shunt one.
Real HeldLossFirstOrderDb(const DesignState& s, const LadderNetwork& net, QualityFactors q) {
  const Real wc = s.parameters.cutoffMHz * 2e6 * std::numbers::pi;
  Real series = 0;
  Real shunt = 0;
  for (const LadderBranch& b : net.branches()) {
    const bool inductor = b.parts[0].kind == ElementKind::Inductor;
    const Real x = inductor ? wc * b.parts[0].value : 1 / (wc * b.parts[0].value);
    const Real perQ = 1 / (inductor ? q.inductorQ : q.capacitorQ);
    if (b.placement == BranchPlacement::Series) {
      series += x * perQ;
    } else {
      shunt += perQ / x;
    }
  }
  return FirstOrderDb(series, shunt, net.sourceOhms, net.loadOhms);
}

struct HeldCase {
  DesignCase design;
  QualityFactors q;
};

// Lowpass and highpass, both responses, odd and even n, two- and one-sided,
// the same and different Qs of inductors and capacitors.
std::vector<HeldCase> HeldCases() {
  std::vector<HeldCase> cases;
  for (const FilterKind kind : {FilterKind::LowPass, FilterKind::HighPass}) {
    for (const ResponseKind response : {ResponseKind::Butterworth, ResponseKind::Chebyshev}) {
      for (const Termination termination : {Termination::TwoSided, Termination::OneSided}) {
        for (const int n : {3, 4, 9}) {
          const DesignCase d{
              .kind = kind, .response = response, .termination = termination, .n = n};
          cases.push_back({d, {.inductorQ = 200, .capacitorQ = 200}});
          cases.push_back({d, {.inductorQ = 200, .capacitorQ = 1000}});
        }
      }
    }
  }
  return cases;
}

QualityFactors Scaled(QualityFactors q, Real factor) {
  return {.inductorQ = q.inductorQ * factor, .capacitorQ = q.capacitorQ * factor};
}

TEST(DissipationLossTest, ExactLossConvergesToTheFirstOrderClosedForm) {
  for (const HeldCase& c : HeldCases()) {
    const DesignState s = Designed(c.design);
    for (const Variant v : {Variant::One, Variant::Two}) {
      SCOPED_TRACE(testing::Describe(c.design) + " variant " + std::to_string(static_cast<int>(v)) +
                   " QC " + std::to_string(c.q.capacitorQ));
      const LadderNetwork net = LadderNetworkOf(s, v);
      Real error[2] = {};
      for (int i = 0; i < 2; ++i) {
        const QualityFactors q = Scaled(c.q, i == 0 ? 1 : 10);
        const Real exact = MeasureDissipationLoss(s, net, Own(q)).exactDb;
        error[i] = std::abs(exact / HeldLossFirstOrderDb(s, net, q) - 1);
      }
      // Second order in 1/Q: near a percent at QL = 200, and ten times
      // closer at ten times the Qs.
      EXPECT_LT(error[0], 0.015);
      EXPECT_LT(error[1], error[0] / 8 + 1e-9);
    }
  }
}

TEST(DissipationLossTest, WhereItIsTaken) {
  const DesignState low = Designed({.kind = FilterKind::LowPass});
  const DesignState high = Designed({.kind = FilterKind::HighPass});
  const DesignState band = Designed({.kind = FilterKind::BandPassPolynomial});
  const QualityFactors q{.inductorQ = 50, .capacitorQ = 50};
  const DissipationLoss l = MeasureDissipationLoss(low, LadderNetworkOf(low, Variant::One), Own(q));
  EXPECT_EQ(l.point, DissipationPoint::ZeroFrequency);
  EXPECT_EQ(l.hertz, 0);
  const DissipationLoss h =
      MeasureDissipationLoss(high, LadderNetworkOf(high, Variant::One), Own(q));
  EXPECT_EQ(h.point, DissipationPoint::InfiniteFrequency);
  EXPECT_EQ(h.hertz, kInfinity);
  const DissipationLoss b =
      MeasureDissipationLoss(band, LadderNetworkOf(band, Variant::One), Own(q));
  EXPECT_EQ(b.point, DissipationPoint::Centre);
  EXPECT_NEAR(b.hertz, std::sqrt(50e6 * 80e6), 1e-3);
}

// At f = ε·f_c with every Q scaled by ε, the analysis' losses ω·L/QL and
// ω·C/QC are those of the cutoff, and the reactances vanish with ε: its loss
// less the lossless one tends to the lowpass figure at 0 Hz.
TEST(DissipationLossTest, LowpassFigureIsTheAnalysisNearZeroWithTheCutoffsLosses) {
  constexpr Real kEpsilon = 1e-6;
  for (const Termination termination : {Termination::TwoSided, Termination::OneSided}) {
    for (const int n : {2, 5, 8}) {
      const DesignCase c{.kind = FilterKind::LowPass,
                         .response = ResponseKind::Chebyshev,
                         .termination = termination,
                         .n = n};
      const DesignState s = Designed(c);
      const QualityFactors q{.inductorQ = 40, .capacitorQ = 300};
      for (const Variant v : {Variant::One, Variant::Two}) {
        SCOPED_TRACE(testing::Describe(c) + " variant " + std::to_string(static_cast<int>(v)));
        const LadderNetwork net = LadderNetworkOf(s, v);
        const Real hertz = kEpsilon * s.parameters.cutoffMHz * 1e6;
        const Real lossy = LossDb(LadderResponse(net, Scaled(q, kEpsilon)).At(hertz).s.s21);
        const Real lossless = LossDb(LadderResponse(net, kLossless).At(hertz).s.s21);
        EXPECT_NEAR(MeasureDissipationLoss(s, net, Own(q)).exactDb, lossy - lossless, 1e-7);
      }
    }
  }
}

// The highpass ladder of a prototype is its lowpass ladder with every L and C
// exchanged, and the losses held at the cutoff go with them: the highpass
// figure at infinity with (QL, QC) is the lowpass one at 0 Hz with (QC, QL).
TEST(DissipationLossTest, HighpassIsTheLowpassThroughTheTransformation) {
  for (const int n : {3, 6}) {
    for (const Termination termination : {Termination::TwoSided, Termination::OneSided}) {
      const DesignCase lowCase{.kind = FilterKind::LowPass,
                               .response = ResponseKind::Chebyshev,
                               .termination = termination,
                               .n = n};
      DesignCase highCase = lowCase;
      highCase.kind = FilterKind::HighPass;
      const DesignState low = Designed(lowCase);
      const DesignState high = Designed(highCase);
      for (const Variant v : {Variant::One, Variant::Two}) {
        SCOPED_TRACE(testing::Describe(highCase) + " variant " +
                     std::to_string(static_cast<int>(v)));
        const Real highDb = MeasureDissipationLoss(high, LadderNetworkOf(high, v),
                                                   Own({.inductorQ = 30, .capacitorQ = 700}))
                                .exactDb;
        const Real lowDb = MeasureDissipationLoss(low, LadderNetworkOf(low, v),
                                                  Own({.inductorQ = 700, .capacitorQ = 30}))
                               .exactDb;
        EXPECT_GT(highDb, 0.01);
        EXPECT_NEAR(highDb, lowDb, 1e-12);
      }
    }
  }
}

// Where the ladder is matched at the frequency of the figure (equal
// terminations and a response without loss there: Butterworth, or Chebyshev
// of odd n), the estimate is the first-order term of the exact figure.
TEST(DissipationLossTest, EstimateIsTheFirstOrderTermForMatchedLadders) {
  const DesignCase kCases[] = {
      {.kind = FilterKind::LowPass, .n = 3},
      {.kind = FilterKind::LowPass, .n = 8},
      {.kind = FilterKind::HighPass, .response = ResponseKind::Chebyshev, .n = 5},
      {.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 9},
      // A narrow band, where the lowpass-to-bandpass transformation is exact
      // at the centre to first order.
      {.kind = FilterKind::BandPassPolynomial, .n = 4, .lowerMHz = 100, .upperMHz = 103},
      {.kind = FilterKind::BandPassPolynomial,
       .response = ResponseKind::Chebyshev,
       .n = 3,
       .lowerMHz = 100,
       .upperMHz = 103},
      {.kind = FilterKind::BandPassQuasiPolynomial, .n = 5, .lowerMHz = 100, .upperMHz = 103},
  };
  for (const DesignCase& c : kCases) {
    // The same Q·w = 200 for the bandpass kinds, whose relative bandwidth w
    // divides the estimate.
    const Real scale = IsBandPass(c.kind) ? 1 / Designed(c).results.relativeBandwidth : 1;
    Real error[2] = {};
    for (int i = 0; i < 2; ++i) {
      const Real q = (i == 0 ? 200 : 2000) * scale;
      const DesignState s = DesignedWithQ(c, q);
      const EstimateQuality quality = EstimateQualityOf(s, {.inductorQ = q});
      const DissipationLoss d =
          MeasureDissipationLoss(s, LadderNetworkOf(s, Variant::One), quality);
      error[i] = std::abs(d.exactDb / d.estimateDb - 1);
    }
    SCOPED_TRACE(testing::Describe(c));
    EXPECT_LT(error[0], 0.025);
    EXPECT_LT(error[1], error[0] / 5 + 2e-4);  // 4.343 is 20·log10(e)/2 to 4 figures
  }
}

// At the centre of a polynomial bandpass every resonator resonates: a series
// one leaves ω0·L/QL, a shunt one the conductance 1/(ω0·L·QL) of its inductor.
TEST(DissipationLossTest, BandpassFigureConvergesToTheResonatorsClosedForm) {
  for (const Termination termination : {Termination::TwoSided, Termination::OneSided}) {
    const DesignCase c{.kind = FilterKind::BandPassPolynomial,
                       .response = ResponseKind::Chebyshev,
                       .termination = termination,
                       .n = 4};
    const DesignState s = Designed(c);
    const Real w0 = s.results.omega;
    for (const Variant v : {Variant::One, Variant::Two}) {
      SCOPED_TRACE(testing::Describe(c) + " variant " + std::to_string(static_cast<int>(v)));
      const LadderNetwork net = LadderNetworkOf(s, v);
      Real error[2] = {};
      for (int i = 0; i < 2; ++i) {
        const Real q = i == 0 ? 500 : 5000;
        Real series = 0;
        Real shunt = 0;
        for (const LadderBranch& b : net.branches()) {
          if (b.placement == BranchPlacement::Series) {
            series += w0 * b.parts[0].value / q;
          } else {
            shunt += 1 / (w0 * b.parts[0].value * q);
          }
        }
        const Real exact = MeasureDissipationLoss(s, net, Own({.inductorQ = q})).exactDb;
        error[i] = std::abs(exact / FirstOrderDb(series, shunt, net.sourceOhms, net.loadOhms) - 1);
      }
      EXPECT_LT(error[0], 0.02);
      EXPECT_LT(error[1], error[0] / 8 + 1e-9);
    }
  }
}

// Without --ql and --qc the estimate is the synthesis' own, with the entered
// Q on every element (the resonators' Q of a bandpass); with them, each
// element takes its own: QL on the inductors, QC on the capacitors.
TEST(DissipationLossTest, EstimateTakesTheEnteredQOrEachElementsOwn) {
  const DesignState low = DesignedWithQ({.kind = FilterKind::LowPass, .n = 3}, 60);
  const EstimateQuality entered = EstimateQualityOf(low, {.inductorQ = 60});
  EXPECT_EQ(entered.source, EstimateQualitySource::EnteredQ);
  EXPECT_EQ(entered.factors.capacitorQ, 60);
  const auto& g = low.g;
  for (const Variant v : {Variant::One, Variant::Two}) {
    const DissipationLoss d = MeasureDissipationLoss(low, LadderNetworkOf(low, v), entered);
    EXPECT_EQ(d.estimateDb, low.results.approxLossDb);
    EXPECT_NEAR(d.estimateDb, 4.343 * (g[1] + g[2] + g[3]) / 60, 1e-12);
  }

  const QualityFactors given{.inductorQ = 80, .capacitorQ = 400};
  const EstimateQuality own = EstimateQualityOf(low, given);
  EXPECT_EQ(own.source, EstimateQualitySource::AnalysisQ);
  EXPECT_EQ(own.factors.inductorQ, 80);
  EXPECT_EQ(own.factors.capacitorQ, 400);
  // Variant 1 has its capacitors at the odd positions, variant 2 its inductors.
  EXPECT_NEAR(MeasureDissipationLoss(low, LadderNetworkOf(low, Variant::One), own).estimateDb,
              4.343 * (g[1] / 400 + g[2] / 80 + g[3] / 400), 1e-12);
  EXPECT_NEAR(MeasureDissipationLoss(low, LadderNetworkOf(low, Variant::Two), own).estimateDb,
              4.343 * (g[1] / 80 + g[2] / 400 + g[3] / 80), 1e-12);
  // An ideal inductor Q given: only the capacitors lose.
  EXPECT_EQ(EstimateQualityOf(low, {.inductorQ = kInfinity, .capacitorQ = kInfinity}).source,
            EstimateQualitySource::AnalysisQ);

  const DesignState band = DesignedWithQ({.kind = FilterKind::BandPassPolynomial, .n = 3}, 60);
  const EstimateQuality resonators = EstimateQualityOf(band, {.inductorQ = 60});
  EXPECT_EQ(resonators.source, EstimateQualitySource::EnteredQ);
  EXPECT_EQ(resonators.factors.capacitorQ, kInfinity);
  const LadderNetwork bandNet = LadderNetworkOf(band, Variant::Two);
  const Real w = band.results.relativeBandwidth;
  const auto& b = band.g;
  EXPECT_NEAR(MeasureDissipationLoss(band, bandNet, resonators).estimateDb,
              4.343 * (b[1] + b[2] + b[3]) / (60 * w), 1e-12);
  EXPECT_NEAR(MeasureDissipationLoss(band, bandNet, EstimateQualityOf(band, given)).estimateDb,
              4.343 * (b[1] + b[2] + b[3]) * (1.0 / 80 + 1.0 / 400) / w, 1e-12);
}

}  // namespace
}  // namespace filtr
