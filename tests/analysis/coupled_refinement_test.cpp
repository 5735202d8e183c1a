// The refinement of the coupled-resonator bandpass over a table of bandwidths,
// orders, responses and terminations: the refined ladder is judged by a chain
// matrix evaluated here, on its own, against the asked edges and ripple, and
// must keep the designed topology with positive elements.
#include "analysis/coupled_refinement.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "synthesis/design_ladder.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

using C = std::complex<double>;

// The transducer loss of the ladder between its terminations: the chain
// matrix from the source end, each branch a series impedance or a shunt
// admittance of its arms.
double ChainLossDb(const LadderNetwork& ladder, double hertz) {
  const double w = 2 * std::numbers::pi * hertz;
  const auto immittance = [&](const LadderElement& e, bool impedance) {
    if (std::isinf(e.value))
      return C(0);
    const C own = e.kind == ElementKind::Inductor ? C(0, w * e.value) : C(0, -1 / (w * e.value));
    return impedance ? own : 1.0 / own;
  };
  C a = 1, b = 0, c = 0, d = 1;
  const auto branches = ladder.branches();
  for (auto it = branches.rbegin(); it != branches.rend(); ++it) {
    const bool series = it->placement == BranchPlacement::Series;
    const bool sumImpedances = it->join == ArmJoin::Series;
    C sum = 0;
    for (const LadderElement& e : it->elements())
      sum += immittance(e, sumImpedances);
    // An impedance in series, an admittance in shunt.
    const C value = series == sumImpedances ? sum : 1.0 / sum;
    if (series) {
      b += a * value;
      d += c * value;
    } else {
      a += b * value;
      c += d * value;
    }
  }
  const double rs = ladder.sourceOhms;
  const double rl = ladder.loadOhms;
  const C s21 = 2 * std::sqrt(rs * rl) / (a * rl + b + c * rs * rl + d * rs);
  return -20 * std::log10(std::abs(s21));
}

struct Judgement {
  double lowerEdgeDb = 0;  // above the least passband loss
  double upperEdgeDb = 0;
  double spreadDb = 0;
  double riseDb = 0;  // the largest rise back towards the centre
};

Judgement Judge(const LadderNetwork& ladder, double lowerHz, double upperHz) {
  constexpr int kSamples = 3001;
  std::vector<double> loss(kSamples);
  for (int i = 0; i < kSamples; ++i)
    loss[i] = ChainLossDb(ladder, lowerHz * std::pow(upperHz / lowerHz, i / (kSamples - 1.0)));
  const auto least = std::min_element(loss.begin(), loss.end());
  Judgement j{.lowerEdgeDb = loss.front() - *least,
              .upperEdgeDb = loss.back() - *least,
              .spreadDb = *std::max_element(loss.begin(), loss.end()) - *least};
  double highest = *least;
  for (auto it = least; it != loss.end(); ++it) {
    highest = std::max(highest, *it);
    j.riseDb = std::max(j.riseDb, highest - *it);
  }
  highest = *least;
  for (auto it = least;; --it) {
    highest = std::max(highest, *it);
    j.riseDb = std::max(j.riseDb, highest - *it);
    if (it == loss.begin())
      break;
  }
  return j;
}

struct Band {
  double lowerMHz;
  double upperMHz;
};

// A band of the relative bandwidth about 100 MHz (geometric centre).
Band BandOf(double relative) {
  const double lower = 100 * (std::sqrt(1 + relative * relative / 4) - relative / 2);
  return {lower, lower + relative * 100};
}

DesignState CoupledDesign(double relative, int n, ResponseKind response, Termination t) {
  const Band band = BandOf(relative);
  DesignState s;
  s.filterKind = FilterKind::BandPassQuasiPolynomial;
  s.responseKind = response;
  s.termination = t;
  s.parameters.sectionCount = static_cast<std::int16_t>(n);
  s.parameters.lowerEdgeMHz = band.lowerMHz;
  s.parameters.upperEdgeMHz = band.upperMHz;
  s.parameters.rippleDb = 0.5;
  Synthesize(s);
  return s;
}

constexpr ResponseKind kB = ResponseKind::Butterworth;
constexpr ResponseKind kC = ResponseKind::Chebyshev;
constexpr Termination kTwo = Termination::TwoSided;
constexpr Termination kOne = Termination::OneSided;
constexpr RefinementStatus kMet = RefinementStatus::Converged;
constexpr RefinementStatus kMissed = RefinementStatus::DidNotConverge;

struct RefinementCase {
  double relative;
  int n;
  ResponseKind response;
  Termination termination;
  RefinementStatus expected;
};

// Every case of the table, and one beyond its widest band. The wide bands
// whose designed ladders are too far off to start from (a Chebyshev ripple
// moved out of the band, resonator capacitances the synthesis makes small or
// negative) are reached by widening a narrower band's refined ladder; the
// Butterworth passbands are held maximally flat. The miss is the
// refinement's, not the topology's: at 100 % a two-sided n = 4 Chebyshev,
// where its widening runs into ladders whose ripples it cannot equalise (a
// path of finer steps through other ladders gets there).
constexpr RefinementCase kCases[] = {
    {0.01, 2, kB, kTwo, kMet}, {0.01, 2, kB, kOne, kMet}, {0.01, 2, kC, kTwo, kMet},
    {0.01, 2, kC, kOne, kMet}, {0.01, 3, kB, kTwo, kMet}, {0.01, 3, kB, kOne, kMet},
    {0.01, 3, kC, kTwo, kMet}, {0.01, 3, kC, kOne, kMet}, {0.01, 5, kB, kTwo, kMet},
    {0.01, 5, kB, kOne, kMet}, {0.01, 5, kC, kTwo, kMet}, {0.01, 5, kC, kOne, kMet},
    {0.01, 8, kB, kTwo, kMet}, {0.01, 8, kB, kOne, kMet}, {0.01, 8, kC, kTwo, kMet},
    {0.01, 8, kC, kOne, kMet}, {0.04, 2, kB, kTwo, kMet}, {0.04, 2, kB, kOne, kMet},
    {0.04, 2, kC, kTwo, kMet}, {0.04, 2, kC, kOne, kMet}, {0.04, 3, kB, kTwo, kMet},
    {0.04, 3, kB, kOne, kMet}, {0.04, 3, kC, kTwo, kMet}, {0.04, 3, kC, kOne, kMet},
    {0.04, 5, kB, kTwo, kMet}, {0.04, 5, kB, kOne, kMet}, {0.04, 5, kC, kTwo, kMet},
    {0.04, 5, kC, kOne, kMet}, {0.04, 8, kB, kTwo, kMet}, {0.04, 8, kB, kOne, kMet},
    {0.04, 8, kC, kTwo, kMet}, {0.04, 8, kC, kOne, kMet}, {0.10, 2, kB, kTwo, kMet},
    {0.10, 2, kB, kOne, kMet}, {0.10, 2, kC, kTwo, kMet}, {0.10, 2, kC, kOne, kMet},
    {0.10, 3, kB, kTwo, kMet}, {0.10, 3, kB, kOne, kMet}, {0.10, 3, kC, kTwo, kMet},
    {0.10, 3, kC, kOne, kMet}, {0.10, 5, kB, kTwo, kMet}, {0.10, 5, kB, kOne, kMet},
    {0.10, 5, kC, kTwo, kMet}, {0.10, 5, kC, kOne, kMet}, {0.10, 8, kB, kTwo, kMet},
    {0.10, 8, kB, kOne, kMet}, {0.10, 8, kC, kTwo, kMet}, {0.10, 8, kC, kOne, kMet},
    {0.30, 2, kB, kTwo, kMet}, {0.30, 2, kB, kOne, kMet}, {0.30, 2, kC, kTwo, kMet},
    {0.30, 2, kC, kOne, kMet}, {0.30, 3, kB, kTwo, kMet}, {0.30, 3, kB, kOne, kMet},
    {0.30, 3, kC, kTwo, kMet}, {0.30, 3, kC, kOne, kMet}, {0.30, 5, kB, kTwo, kMet},
    {0.30, 5, kB, kOne, kMet}, {0.30, 5, kC, kTwo, kMet}, {0.30, 5, kC, kOne, kMet},
    {0.30, 8, kB, kTwo, kMet}, {0.30, 8, kB, kOne, kMet}, {0.30, 8, kC, kTwo, kMet},
    {0.30, 8, kC, kOne, kMet}, {0.60, 2, kB, kTwo, kMet}, {0.60, 2, kB, kOne, kMet},
    {0.60, 2, kC, kTwo, kMet}, {0.60, 2, kC, kOne, kMet}, {0.60, 3, kB, kTwo, kMet},
    {0.60, 3, kB, kOne, kMet}, {0.60, 3, kC, kTwo, kMet}, {0.60, 3, kC, kOne, kMet},
    {0.60, 5, kB, kTwo, kMet}, {0.60, 5, kB, kOne, kMet}, {0.60, 5, kC, kTwo, kMet},
    {0.60, 5, kC, kOne, kMet}, {0.60, 8, kB, kTwo, kMet}, {0.60, 8, kB, kOne, kMet},
    {0.60, 8, kC, kTwo, kMet}, {0.60, 8, kC, kOne, kMet}, {1.00, 4, kC, kTwo, kMissed},
};

std::string Describe(const RefinementCase& c) {
  return "bandwidth " + std::to_string(c.relative) + ", n " + std::to_string(c.n) +
         (c.response == kC ? ", Chebyshev" : ", Butterworth") +
         (c.termination == kTwo ? ", two-sided" : ", one-sided");
}

void ExpectSameTopology(const LadderNetwork& designed, const LadderNetwork& refined) {
  const auto a = designed.branches();
  const auto b = refined.branches();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(designed.loadOhms, refined.loadOhms);
  EXPECT_EQ(designed.sourceOhms, refined.sourceOhms);
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].count, b[i].count);
    EXPECT_EQ(a[i].placement, b[i].placement);
    EXPECT_EQ(a[i].join, b[i].join);
    for (int e = 0; e < a[i].count; ++e) {
      EXPECT_EQ(a[i].parts[e].kind, b[i].parts[e].kind);
      EXPECT_EQ(a[i].parts[e].number, b[i].parts[e].number);
      EXPECT_EQ(std::isinf(a[i].parts[e].value), std::isinf(b[i].parts[e].value));
      EXPECT_GT(b[i].parts[e].value, 0);
    }
  }
}

TEST(CoupledRefinement, MeetsTheAskedEdgesAndRippleOrSaysItDoesNot) {
  for (const RefinementCase& c : kCases) {
    SCOPED_TRACE(Describe(c));
    const DesignState s = CoupledDesign(c.relative, c.n, c.response, c.termination);
    const LadderNetwork designed = LadderNetworkOf(s, Variant::One);
    const CoupledRefinement r = RefineCoupledResonators(s, designed);
    ExpectSameTopology(designed, r.ladder);
    EXPECT_EQ(r.status, c.expected);
    const Band band = BandOf(c.relative);
    const Judgement j = Judge(r.ladder, band.lowerMHz * 1e6, band.upperMHz * 1e6);
    const double asked = c.response == kC ? 0.5 : 10 * std::log10(2.0);
    const bool met = std::abs(j.lowerEdgeDb - asked) <= 0.01 &&
                     std::abs(j.upperEdgeDb - asked) <= 0.01 &&
                     std::abs(j.spreadDb - asked) <= 0.01 && (c.response == kC || j.riseDb <= 0.01);
    // The evaluator here agrees with the program's verdict.
    EXPECT_EQ(met, c.expected == kMet);
    EXPECT_EQ(CheckRefined(s, r.ladder).Agrees(), c.expected == kMet);
  }
}

// The designed ladder misses the asked edges in a wide band, so that the
// refinement has something to do, and a refined ladder is symmetric when the
// designed one is, also where it is reached by widening a narrower band.
TEST(CoupledRefinement, WideBandDesignMissesAndSymmetryIsKept) {
  const RefinementCase cases[] = {
      {0.3, 5, kC, kTwo, kMet}, {0.6, 3, kC, kTwo, kMet}, {0.6, 8, kB, kTwo, kMet}};
  for (const RefinementCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    const DesignState s = CoupledDesign(c.relative, c.n, c.response, c.termination);
    const LadderNetwork designed = LadderNetworkOf(s, Variant::One);
    const Band band = BandOf(c.relative);
    const Judgement before = Judge(designed, band.lowerMHz * 1e6, band.upperMHz * 1e6);
    const double asked = c.response == kC ? 0.5 : 10 * std::log10(2.0);
    EXPECT_GT(std::abs(before.upperEdgeDb - asked), 0.1);
    EXPECT_FALSE(CheckRefined(s, designed).Agrees());
    const CoupledRefinement r = RefineCoupledResonators(s, designed);
    EXPECT_EQ(r.status, c.expected);
    const auto b = r.ladder.branches();
    for (std::size_t i = 0; i < b.size(); ++i) {
      for (int e = 0; e < b[i].count; ++e)
        EXPECT_DOUBLE_EQ(b[i].parts[e].value, b[b.size() - 1 - i].parts[e].value);
    }
  }
}

}  // namespace
}  // namespace filtr
