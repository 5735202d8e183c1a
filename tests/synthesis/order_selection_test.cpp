// The order a stopband asks for, against closed forms of its own: the
// Butterworth and Chebyshev orders (the Chebyshev one at its ripple edge and
// at its 3.01 dB point), the Gaussian series, and the elliptic degree
// equation by complete elliptic integrals from the arithmetic-geometric
// mean, whose even orders are checked against the stopband edge of the
// even-order form from theta series; and the frequency of each kind on the
// prototype's axis.
#include "synthesis/order_selection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "synthesis/response_table.hpp"

namespace filtr {
namespace {

using W = long double;

W Epsilon2(W db) {
  return std::pow(10.0L, db / 10) - 1;
}

// The closed-form n, or none beyond 20; at least 2.
std::optional<int> Clamped(W exactOrder) {
  const int n = std::max(2, static_cast<int>(std::ceil(exactOrder)));
  return n <= 20 ? std::optional<int>(n) : std::nullopt;
}

W ButterworthOrder(W omega, W attenuationDb) {
  return std::log10(Epsilon2(attenuationDb)) / (2 * std::log10(omega));
}

W ChebyshevOrder(W omega, W attenuationDb, W rippleDb) {
  return std::acosh(std::sqrt(Epsilon2(attenuationDb) / Epsilon2(rippleDb))) / std::acosh(omega);
}

// The least n whose Chebyshev loss reaches the attenuation when 1 rad/s is
// its 3.01 dB point, cosh(acosh(1/ε)/n) times its ripple edge.
std::optional<int> ChebyshevHalfPowerOrder(W omega, W attenuationDb, W rippleDb) {
  const W e2 = Epsilon2(rippleDb);
  for (int n = 2; n <= 20; ++n) {
    const W x = omega * std::cosh(std::acosh(1 / std::sqrt(e2)) / n);
    const W t = std::cosh(n * std::acosh(x));
    if (10 * std::log10(1 + e2 * t * t) >= attenuationDb)
      return n;
  }
  return std::nullopt;
}

// |S21|² = 1/Σ (a·ω²)^k/k! with a such that 1 rad/s is at 3.01 dB.
W GaussianSeries(int n, W x) {
  W sum = 0, term = 1;
  for (int k = 0; k <= n; ++k) {
    sum += term;
    term *= x / (k + 1);
  }
  return sum;
}

std::optional<int> GaussianOrder(W omega, W attenuationDb) {
  for (int n = 2; n <= 20; ++n) {
    W low = 0, high = 10;
    for (int i = 0; i < 200; ++i) {
      const W a = (low + high) / 2;
      (GaussianSeries(n, a) < 2 ? low : high) = a;
    }
    if (10 * std::log10(GaussianSeries(n, low * omega * omega)) >= attenuationDb)
      return n;
  }
  return std::nullopt;
}

// K(k) by the arithmetic-geometric mean.
W CompleteK(W k) {
  W a = 1, b = std::sqrt(1 - k * k);
  for (int i = 0; i < 40; ++i) {
    const W next = (a + b) / 2;
    b = std::sqrt(a * b);
    a = next;
  }
  return std::numbers::pi_v<W> / (2 * a);
}

W Complementary(W k) {
  return std::sqrt(1 - k * k);
}

// The degree equation: n = K(k)·K'(k1) / (K'(k)·K(k1)).
W EllipticOrder(W omega, W attenuationDb, W rippleDb) {
  const W k = 1 / omega;
  const W k1 = std::sqrt(Epsilon2(rippleDb) / Epsilon2(attenuationDb));
  return CompleteK(k) * CompleteK(Complementary(k1)) /
         (CompleteK(Complementary(k)) * CompleteK(k1));
}

// Theta series of the nome q.
W Theta2(W q) {
  W sum = 0;
  for (int m = 0; m < 30; ++m)
    sum += std::pow(q, static_cast<W>(m * (m + 1)));
  return 2 * std::pow(q, 0.25L) * sum;
}

W Theta3(W q) {
  W sum = 1;
  for (int m = 1; m < 30; ++m)
    sum += 2 * std::pow(q, static_cast<W>(m * m));
  return sum;
}

// sn(u, k) = (θ3/θ2)·θ1(z)/θ4(z), z = πu/(2K).
W SnByTheta(W z, W q) {
  W theta1 = 0, theta4 = 1;
  for (int m = 0; m < 30; ++m) {
    const W sign = m % 2 == 0 ? 1 : -1;
    theta1 += 2 * sign * std::pow(q, (m + 0.5L) * (m + 0.5L)) * std::sin((2 * m + 1) * z);
    if (m > 0)
      theta4 += 2 * sign * std::pow(q, static_cast<W>(m * m)) * std::cos(2 * m * z);
  }
  return Theta3(q) / Theta2(q) * theta1 / theta4;
}

// The stopband edge of the even-order form: the classical response of
// order n (selectivity k from the nome q1^(1/n)) with its highest
// transmission zero moved to infinity and its lowest reflection zero,
// ζ = sn(K/n, k), to 0 Hz: (1 − k²ζ²) / (k·(1 − ζ²)).
W EvenFormEdge(int n, W attenuationDb, W rippleDb) {
  const W k1 = std::sqrt(Epsilon2(rippleDb) / Epsilon2(attenuationDb));
  const W q1 = std::exp(-std::numbers::pi_v<W> * CompleteK(Complementary(k1)) / CompleteK(k1));
  const W q = std::pow(q1, 1.0L / n);
  const W k = std::pow(Theta2(q) / Theta3(q), 2);
  const W zeta = SnByTheta(std::numbers::pi_v<W> / (2 * n), q);
  return (1 - k * k * zeta * zeta) / (k * (1 - zeta * zeta));
}

// Whether the even-order form of the degree equation's n falls short.
enum class EvenForm { Meets, FallsShort, NotEven };

struct EllipticAnswer {
  std::optional<int> n;
  EvenForm even;
};

EllipticAnswer EllipticAnswerOf(W omega, W attenuationDb, W rippleDb) {
  const std::optional<int> n = Clamped(EllipticOrder(omega, attenuationDb, rippleDb));
  if (!n || *n % 2 == 1)
    return {.n = n, .even = EvenForm::NotEven};
  if (EvenFormEdge(*n, attenuationDb, rippleDb) <= omega)
    return {.n = n, .even = EvenForm::Meets};
  return {.n = *n < 20 ? std::optional<int>(*n + 1) : std::nullopt, .even = EvenForm::FallsShort};
}

struct Mask {
  W omega;
  W attenuationDb;
  W rippleDb;
};

constexpr Mask kMasks[] = {
    {1.5L, 40, 0.1L}, {2, 60, 0.5L},    {1.2L, 30, 1},     {3, 80, 0.01L},    {1.05L, 60, 0.1L},
    {1.1L, 20, 0.2L}, {4, 45, 0.2L},    {1.3L, 50, 0.25L}, {1.25L, 70, 0.1L}, {2.5L, 100, 0.05L},
    {1.8L, 35, 0.5L}, {1.4L, 55, 0.2L}, {1.15L, 40, 0.5L}, {6, 120, 0.1L},    {1.01L, 40, 0.1L},
};

DesignState LowPass(ResponseKind response, const Mask& m) {
  DesignState s;
  s.responseKind = response;
  s.parameters.rippleDb = static_cast<Real>(m.rippleDb);
  return s;
}

std::optional<int> TableRow(const std::vector<OrderNeed>& table, ResponseKind kind) {
  for (const OrderNeed& need : table) {
    if (need.response == kind)
      return need.sections;
  }
  ADD_FAILURE() << "no row for response " << static_cast<int>(kind);
  return std::nullopt;
}

std::string Named(const Mask& m) {
  return "omega " + std::to_string(static_cast<double>(m.omega)) + ", " +
         std::to_string(static_cast<double>(m.attenuationDb)) + " dB, ripple " +
         std::to_string(static_cast<double>(m.rippleDb)) + " dB";
}

TEST(OrderTable, MeetsTheClosedFormOrders) {
  int evenMeets = 0, evenShort = 0;
  for (const Mask& m : kMasks) {
    SCOPED_TRACE(Named(m));
    const DesignState s = LowPass(ResponseKind::Butterworth, m);
    const Real omega = static_cast<Real>(m.omega);
    const Real db = static_cast<Real>(m.attenuationDb);
    const std::vector<OrderNeed> table = OrderTable(s, omega, db);
    ASSERT_EQ(table.size(), std::size(kResponseTable));
    EXPECT_EQ(TableRow(table, ResponseKind::Butterworth),
              Clamped(ButterworthOrder(m.omega, m.attenuationDb)));
    EXPECT_EQ(TableRow(table, ResponseKind::Chebyshev),
              Clamped(ChebyshevOrder(m.omega, m.attenuationDb, m.rippleDb)));
    EXPECT_EQ(TableRow(table, ResponseKind::Gaussian), GaussianOrder(m.omega, m.attenuationDb));
    const EllipticAnswer elliptic = EllipticAnswerOf(m.omega, m.attenuationDb, m.rippleDb);
    EXPECT_EQ(TableRow(table, ResponseKind::Elliptic), elliptic.n);
    evenMeets += elliptic.even == EvenForm::Meets;
    evenShort += elliptic.even == EvenForm::FallsShort;
  }
  // The masks hold both outcomes of an even degree-equation order.
  EXPECT_GT(evenMeets, 0);
  EXPECT_GT(evenShort, 0);
}

TEST(OrderTable, TakesTheCutoffDefinitionAsEntered) {
  for (const Mask& m : kMasks) {
    SCOPED_TRACE(Named(m));
    DesignState s = LowPass(ResponseKind::Chebyshev, m);
    s.response.cutoffAt = CutoffAt::HalfPower;
    const Real omega = static_cast<Real>(m.omega);
    EXPECT_EQ(LeastOrder(s, omega, static_cast<Real>(m.attenuationDb)),
              ChebyshevHalfPowerOrder(m.omega, m.attenuationDb, m.rippleDb));
  }
}

// An elliptic design keeps its own attenuation: above the mask's, the order
// is the degree equation's for it; below, no order meets the mask.
TEST(LeastOrder, EllipticKeepsItsOwnAttenuation) {
  const Mask m{1.5L, 40, 0.1L};
  DesignState s = LowPass(ResponseKind::Elliptic, m);
  s.response.attenuationDb = 70;
  EXPECT_EQ(LeastOrder(s, 1.5, 40), EllipticAnswerOf(1.5L, 70, 0.1L).n);
  s.response.attenuationDb = 39;
  EXPECT_EQ(LeastOrder(s, 1.5, 40), std::nullopt);
  const std::vector<OrderNeed> table = OrderTable(s, 1.5, 40);
  EXPECT_EQ(TableRow(table, ResponseKind::Elliptic), std::nullopt);
}

// The least n meets the mask and the one below it does not, for the
// responses without a closed form too.
TEST(LeastOrder, IsTheLeastThatMeets) {
  for (const Mask& m : kMasks) {
    SCOPED_TRACE(Named(m));
    const Real omega = static_cast<Real>(m.omega);
    const Real db = static_cast<Real>(m.attenuationDb);
    for (const ResponseRow& row : kResponseTable) {
      SCOPED_TRACE(std::string(row.name));
      DesignState s = LowPass(row.kind, m);
      s.response.attenuationDb = db;
      const std::optional<int> n = LeastOrder(s, omega, db);
      for (int order = 2; order <= 20; ++order) {
        s.parameters.sectionCount = static_cast<std::int16_t>(order);
        const MaskVerdict expected = n && order >= *n ? MaskVerdict::Met : MaskVerdict::NotMet;
        if (!n || order <= *n) {
          EXPECT_EQ(VerdictOf(s, omega, db), expected) << "n = " << order;
        }
      }
    }
  }
}

struct KindCase {
  FilterKind kind;
  Real mhz;
  Real omega;  // closed form, cutoff 50 MHz or band 40 to 90 MHz (f0 60, b 5/6)
};

constexpr KindCase kKindCases[] = {
    {FilterKind::LowPass, 75, 1.5},
    {FilterKind::HighPass, 20, 2.5},
    {FilterKind::BandPassPolynomial, 120, (120.0 / 60 - 60.0 / 120) * 6 / 5},
    {FilterKind::BandPassQuasiPolynomial, 30, (60.0 / 30 - 30.0 / 60) * 6 / 5},
    {FilterKind::BandStop, 50, 5.0 / 6 / (60.0 / 50 - 50.0 / 60)},
    {FilterKind::BandStop, 60, INFINITY},
};

TEST(PrototypeOmegaOf, MapsEachKindToThePrototypeAxis) {
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    DesignState s;
    s.filterKind = c.kind;
    s.parameters.cutoffMHz = 50;
    s.parameters.lowerEdgeMHz = 40;
    s.parameters.upperEdgeMHz = 90;
    const Real omega = PrototypeOmegaOf(s, c.mhz);
    if (std::isinf(c.omega)) {
      EXPECT_TRUE(std::isinf(omega)) << omega;
    } else {
      EXPECT_NEAR(omega, c.omega, 1e-12 * c.omega);
    }
  }
}

}  // namespace
}  // namespace filtr
