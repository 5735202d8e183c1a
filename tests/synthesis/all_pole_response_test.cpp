// The all-pole lowpass prototypes other than Butterworth and Chebyshev, each
// against an oracle of its own: Bessel poles from SciPy and the order of
// flatness of its delay, the Gaussian closed form, Papoulis' published
// polynomials, the equiripple alternation of the linear-phase error; and the
// properties every one of them shares (left half-plane poles in conjugate
// pairs, |S21(0)| = 1, 3.0103 dB at 1 rad/s) for n = 1..20.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "synthesis/responses.hpp"

namespace filtr {
namespace {

const Wide kHalfPowerDb = 10 * std::log10(Wide(2));

enum class Kind { Bessel, Gaussian, Legendre, LinearPhaseFine, LinearPhaseCoarse };

struct KindRow {
  Kind kind;
  const char* name;
  Wide phaseErrorDegrees;
};

constexpr KindRow kKinds[] = {
    {Kind::Bessel, "Bessel", 0},
    {Kind::Gaussian, "Gaussian", 0},
    {Kind::Legendre, "Legendre", 0},
    {Kind::LinearPhaseFine, "linear phase 0.05 deg", 0.05L},
    {Kind::LinearPhaseCoarse, "linear phase 0.5 deg", 0.5L},
};

TransferFunction Designed(Kind kind, int n, Wide phaseErrorDegrees = 0.05L) {
  AskedResponse asked;
  asked.n = n;
  asked.phaseErrorDegrees = phaseErrorDegrees;
  switch (kind) {
    case Kind::Bessel:
      return BesselTransfer(asked);
    case Kind::Gaussian:
      return GaussianTransfer(asked);
    case Kind::Legendre:
      return LegendreTransfer(asked);
    case Kind::LinearPhaseFine:
    case Kind::LinearPhaseCoarse:
      return LinearPhaseTransfer(asked);
  }
  return {};
}

TransferFunction Designed(const KindRow& row, int n) {
  return Designed(row.kind, n, row.phaseErrorDegrees);
}

// S21(jω) = gain / Π (jω − p), evaluated here rather than through At().
WideComplex S21(const TransferFunction& t, Wide omega) {
  WideComplex value = t.gain;
  for (int i = 0; i < t.order; ++i)
    value /= WideComplex(0, omega) - t.poles[i];
  return value;
}

Wide PowerGain(const TransferFunction& t, Wide omega) {
  return std::norm(S21(t, omega));
}

// The phase lag Σ arg(jω − p): each term lies in (−π/2, π/2) for a pole in
// the left half-plane, so the sum needs no unwrapping.
Wide PhaseLag(const TransferFunction& t, Wide omega) {
  Wide lag = 0;
  for (int i = 0; i < t.order; ++i)
    lag += std::arg(WideComplex(0, omega) - t.poles[i]);
  return lag;
}

// The group delay Σ −σ / (σ² + (ω − ν)²) for poles σ + jν.
Wide GroupDelay(const TransferFunction& t, Wide omega) {
  Wide delay = 0;
  for (int i = 0; i < t.order; ++i) {
    const Wide sigma = t.poles[i].real(), nu = t.poles[i].imag();
    delay += -sigma / (sigma * sigma + (omega - nu) * (omega - nu));
  }
  return delay;
}

TEST(AllPoleResponseTest, SharedPropertiesForEveryOrder) {
  for (const KindRow& row : kKinds) {
    for (int n = 1; n <= 20; ++n) {
      SCOPED_TRACE(testing::Message() << row.name << " n=" << n);
      const TransferFunction t = Designed(row, n);
      ASSERT_EQ(t.order, n);
      EXPECT_EQ(t.zeroCount, 0);
      EXPECT_EQ(t.reflectionZeroCount, 0);
      WideComplex product = 1;
      for (int i = 0; i < n; ++i) {
        EXPECT_LT(t.poles[i].real(), 0) << "pole " << i;
        product *= -t.poles[i];
        // Its conjugate is among the poles, to the last digits.
        Wide nearest = 1;
        for (int j = 0; j < n; ++j)
          nearest = std::min(nearest, std::abs(t.poles[j] - std::conj(t.poles[i])));
        EXPECT_LT(nearest, 1e-18L * std::abs(t.poles[i])) << "pole " << i;
      }
      EXPECT_NEAR(static_cast<double>(t.gain), static_cast<double>(product.real()),
                  1e-15 * static_cast<double>(t.gain));
      EXPECT_NEAR(static_cast<double>(std::abs(S21(t, 0))), 1.0, 1e-15);
      EXPECT_NEAR(static_cast<double>(t.LossDbAt(1)), static_cast<double>(kHalfPowerDb), 1e-9);
    }
  }
}

TEST(AllPoleResponseTest, OrdersOutsideTheLadderAreRefused) {
  for (const KindRow& row : kKinds) {
    for (int n : {0, -1, 21}) {
      SCOPED_TRACE(testing::Message() << row.name << " n=" << n);
      EXPECT_EQ(Designed(row, n).order, 0);
    }
  }
}

// The poles of the upper half-plane and the real axis.
struct PoleSet {
  int n;
  std::vector<std::complex<double>> poles;
};

// scipy.signal.besselap(n, norm='mag'), SciPy 1.10.1: the Bessel poles with
// the 3.01 dB point at 1 rad/s, printed to 17 digits.
const PoleSet kScipyBessel[] = {
    {2, {{-1.1016013305921617, 0.6360098247570346}}},
    {3, {{-1.3226757999104441, 0}, {-1.0474091610089349, 0.99926443628063688}}},
    {5,
     {{-1.502316271447478, 0},
      {-1.380877325860439, 0.71790958762676815},
      {-0.95767654856268136, 1.4711243207303943}}},
    {8,
     {{-1.7574084004016528, 0.27286757510223258},
      {-1.6369394181268881, 0.8227956251396995},
      {-1.3738412176373764, 1.3883565758775624},
      {-0.89286971884713717, 1.9983258436413058}}},
    {12,
     {{-2.0846445069315842, 0.21916153518975767},
      {-2.0199459330751299, 0.6589965007172236},
      {-1.8856496197318566, 1.1038148812152344},
      {-1.669803588852834, 1.5588027008411698},
      {-1.3461746802905159, 2.0339985082784948},
      {-0.84437887285039903, 2.5571889692029197}}},
    {20,
     {{-2.6218762681814551, 0.16768821011474155},
      {-2.5919562484064418, 0.50348811037689012},
      {-2.5313199521489218, 0.84060226495478751},
      {-2.4382631340029128, 1.1800644189552119},
      {-2.3099097111164317, 1.5231912500026692},
      {-2.1416853900046831, 1.871817190362141},
      {-1.9262491792671743, 2.2287502162409556},
      {-1.6510899177716769, 2.5988065250963062},
      {-1.2919640380272268, 2.9917299295318984},
      {-0.78671579304894013, 3.4343763989747638}}},
};

TEST(AllPoleResponseTest, BesselPolesMatchScipy) {
  for (const PoleSet& row : kScipyBessel) {
    SCOPED_TRACE(testing::Message() << "n=" << row.n);
    const TransferFunction t = Designed(Kind::Bessel, row.n);
    ASSERT_EQ(t.order, row.n);
    // Every reference pole has one of ours next to it, and the counts agree.
    int upperOrReal = 0;
    for (int i = 0; i < t.order; ++i)
      upperOrReal += t.poles[i].imag() >= 0 ? 1 : 0;
    EXPECT_EQ(upperOrReal, static_cast<int>(row.poles.size()));
    for (const std::complex<double>& expected : row.poles) {
      double nearest = 1;
      for (int i = 0; i < t.order; ++i) {
        const std::complex<double> ours(static_cast<double>(t.poles[i].real()),
                                        static_cast<double>(t.poles[i].imag()));
        nearest = std::min(nearest, std::abs(ours - expected));
      }
      EXPECT_LT(nearest, 1e-14 * std::abs(expected)) << expected;
    }
  }
}

// The delay of a Bessel response departs from its value at 0 as ω^(2n): the
// departure grows by 1.1^(2n) when ω grows by 1.1. Any flatness of a lower
// order shows as a smaller exponent.
TEST(AllPoleResponseTest, BesselDelayIsFlatToOrderTwoN) {
  struct FlatnessCase {
    int n;
    Wide omega;  // where the departure is well above rounding and the next term small
  };
  constexpr FlatnessCase kCases[] = {{2, 0.05L}, {3, 0.1L}, {4, 0.15L}, {5, 0.2L}, {6, 0.25L}};
  for (const FlatnessCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n);
    const TransferFunction t = Designed(Kind::Bessel, c.n);
    ASSERT_EQ(t.order, c.n);
    const Wide atZero = GroupDelay(t, 0);
    const Wide near = atZero - GroupDelay(t, c.omega);
    const Wide farther = atZero - GroupDelay(t, Wide(1.1) * c.omega);
    ASSERT_GT(near, 1e-14L * atZero);
    const Wide exponent = std::log(farther / near) / std::log(Wide(1.1));
    EXPECT_NEAR(static_cast<double>(exponent), 2.0 * c.n, 0.1);
  }
  for (int n = 8; n <= 20; ++n) {
    const TransferFunction t = Designed(Kind::Bessel, n);
    ASSERT_EQ(t.order, n);
    EXPECT_NEAR(static_cast<double>(GroupDelay(t, 0.1L) / GroupDelay(t, 0)), 1.0, 1e-15)
        << "n=" << n;
  }
}

// Σ_{k=0..n} x^k / k!.
Wide TruncatedExponential(int n, Wide x) {
  Wide term = 1, sum = 1;
  for (int k = 1; k <= n; ++k) {
    term *= x / k;
    sum += term;
  }
  return sum;
}

TEST(AllPoleResponseTest, GaussianFollowsItsClosedForm) {
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE(testing::Message() << "n=" << n);
    const TransferFunction t = Designed(Kind::Gaussian, n);
    ASSERT_EQ(t.order, n);
    // The scale a puts the half-power point at 1: Σ a^k / k! = 2.
    Wide lo = 0, hi = 1;
    for (int step = 0; step < 200; ++step) {
      const Wide mid = (lo + hi) / 2;
      (TruncatedExponential(n, mid) < 2 ? lo : hi) = mid;
    }
    const Wide a = (lo + hi) / 2;
    for (Wide omega : {0.2L, 0.5L, 0.9L, 1.3L, 2.0L, 3.5L}) {
      const Wide expected = 1 / TruncatedExponential(n, a * omega * omega);
      EXPECT_NEAR(static_cast<double>(PowerGain(t, omega) / expected), 1.0, 1e-13)
          << "omega=" << static_cast<double>(omega);
    }
  }
}

// Papoulis' Ln(ω²) for n = 1..5, coefficients of u = ω² lowest first, as
// published (A. Papoulis, "Optimum filters with monotonic response", Proc.
// IRE 46, 1958; the same in Zverev, Handbook of Filter Synthesis).
struct PapoulisRow {
  int n;
  std::vector<double> coefficients;
};

const PapoulisRow kPapoulis[] = {
    {1, {0, 1}},
    {2, {0, 0, 1}},
    {3, {0, 1, -3, 3}},
    {4, {0, 0, 3, -8, 6}},
    {5, {0, 1, -8, 28, -40, 20}},
};

TEST(AllPoleResponseTest, LegendreMatchesPapoulisPolynomials) {
  for (const PapoulisRow& row : kPapoulis) {
    SCOPED_TRACE(testing::Message() << "n=" << row.n);
    const TransferFunction t = Designed(Kind::Legendre, row.n);
    ASSERT_EQ(t.order, row.n);
    for (Wide omega : {0.3L, 0.6L, 0.95L, 1.0L, 1.4L, 2.5L}) {
      const Wide u = omega * omega;
      Wide expected = 0, power = 1;
      for (double c : row.coefficients) {
        expected += c * power;
        power *= u;
      }
      const Wide ours = 1 / PowerGain(t, omega) - 1;
      EXPECT_NEAR(static_cast<double>(ours), static_cast<double>(expected),
                  1e-13 * std::max(1.0, static_cast<double>(expected)))
          << "omega=" << static_cast<double>(omega);
    }
  }
}

// Monotonic, and steeper at the cutoff than Butterworth (whose ω^(2n) has
// slope 2n there) for n ≥ 3, where the two differ.
TEST(AllPoleResponseTest, LegendreIsMonotonicAndSteeperThanButterworth) {
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE(testing::Message() << "n=" << n);
    const TransferFunction t = Designed(Kind::Legendre, n);
    ASSERT_EQ(t.order, n);
    Wide previous = PowerGain(t, 0);
    for (int k = 1; k <= 3000; ++k) {
      const Wide power = PowerGain(t, k * Wide(0.001));
      ASSERT_LE(power, previous * (1 + 1e-15L)) << "omega=" << k * 0.001;
      previous = power;
    }
    const Wide h = 1e-6L;
    const Wide slope = ((1 / PowerGain(t, 1 + h)) - (1 / PowerGain(t, 1 - h))) / (2 * h);
    if (n >= 3) {
      EXPECT_GT(slope, 2 * n + 0.5L);
    }
  }
}

// The phase error e(ω) = lag(ω) − τω against the best line through the
// origin over [0, W]: τ minimises max |e| (convex in τ, found by golden
// section), and W is the widest band over which that best error stays within
// δ. An equiripple design of ripple δ then shows n alternating extrema of
// height δ inside the band; a design with another ripple or unequal ripples
// shows fewer, or extrema of other heights.
struct PhaseFit {
  Wide tau = 0;
  int bandEnd = 0;  // grid index of W
};

Wide WorstError(const std::vector<Wide>& omega, const std::vector<Wide>& lag, int end, Wide tau) {
  Wide worst = 0;
  for (int k = 0; k <= end; ++k)
    worst = std::max(worst, std::abs(lag[k] - tau * omega[k]));
  return worst;
}

Wide BestTau(const std::vector<Wide>& omega, const std::vector<Wide>& lag, int end) {
  const Wide golden = (std::sqrt(Wide(5)) - 1) / 2;
  Wide lo = 0, hi = 4 * lag[end] / omega[end];
  Wide a = hi - golden * (hi - lo), b = lo + golden * (hi - lo);
  Wide errorA = WorstError(omega, lag, end, a), errorB = WorstError(omega, lag, end, b);
  for (int step = 0; step < 90; ++step) {
    if (errorA < errorB) {
      hi = b, b = a, errorB = errorA;
      a = hi - golden * (hi - lo);
      errorA = WorstError(omega, lag, end, a);
    } else {
      lo = a, a = b, errorA = errorB;
      b = lo + golden * (hi - lo);
      errorB = WorstError(omega, lag, end, b);
    }
  }
  return (lo + hi) / 2;
}

PhaseFit WidestBand(const std::vector<Wide>& omega, const std::vector<Wide>& lag, Wide delta) {
  int good = 1, bad = static_cast<int>(omega.size()) - 1;
  if (WorstError(omega, lag, bad, BestTau(omega, lag, bad)) <= delta)
    return {BestTau(omega, lag, bad), bad};
  while (bad - good > 1) {
    const int mid = (good + bad) / 2;
    (WorstError(omega, lag, mid, BestTau(omega, lag, mid)) <= delta ? good : bad) = mid;
  }
  return {BestTau(omega, lag, good), good};
}

TEST(AllPoleResponseTest, LinearPhaseErrorIsEquiripple) {
  constexpr int kGrid = 4000;
  constexpr Wide kGridEnd = 8;
  for (Wide degrees : {0.05L, 0.5L}) {
    const Wide delta = degrees * std::numbers::pi_v<Wide> / 180;
    for (int n = 2; n <= 20; ++n) {
      SCOPED_TRACE(testing::Message() << static_cast<double>(degrees) << " deg, n=" << n);
      const TransferFunction t = Designed(Kind::LinearPhaseFine, n, degrees);
      ASSERT_EQ(t.order, n);
      std::vector<Wide> omega(kGrid + 1), lag(kGrid + 1);
      for (int k = 0; k <= kGrid; ++k) {
        omega[k] = kGridEnd * k / kGrid;
        lag[k] = PhaseLag(t, omega[k]);
      }
      const PhaseFit fit = WidestBand(omega, lag, delta);
      ASSERT_LT(fit.bandEnd, kGrid) << "the band reaches the end of the grid";
      std::vector<Wide> error(fit.bandEnd + 1);
      for (int k = 0; k <= fit.bandEnd; ++k)
        error[k] = lag[k] - fit.tau * omega[k];
      // The interior extrema: all of height δ within 1 %, alternating.
      int extrema = 0;
      Wide lastSign = 0;
      for (int k = 1; k < fit.bandEnd; ++k) {
        const bool peak = (error[k] - error[k - 1]) * (error[k + 1] - error[k]) <= 0;
        if (!peak || error[k] == error[k - 1])
          continue;
        EXPECT_NEAR(static_cast<double>(std::abs(error[k]) / delta), 1.0, 0.01)
            << "extremum at omega=" << static_cast<double>(omega[k]);
        const Wide sign = error[k] > 0 ? 1 : -1;
        EXPECT_NE(sign, lastSign) << "omega=" << static_cast<double>(omega[k]);
        lastSign = sign;
        ++extrema;
      }
      EXPECT_GE(extrema, n);
    }
  }
}

// Each ripple asked for in the range users ask gives a design.
TEST(AllPoleResponseTest, LinearPhaseCoversTheUsualRipples) {
  for (Wide degrees : {0.01L, 0.1L, 1.0L, 2.0L, 5.0L}) {
    for (int n : {2, 7, 20}) {
      const TransferFunction t = Designed(Kind::LinearPhaseFine, n, degrees);
      EXPECT_EQ(t.order, n) << static_cast<double>(degrees) << " deg, n=" << n;
    }
  }
  EXPECT_EQ(Designed(Kind::LinearPhaseFine, 5, 0).order, 0);
  EXPECT_EQ(Designed(Kind::LinearPhaseFine, 5, -0.5L).order, 0);
}

}  // namespace
}  // namespace filtr
