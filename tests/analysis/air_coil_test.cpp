// The air-core solenoid: the elliptic integrals against their closed forms
// at k = 0 and k = 1/√2 and against a quadrature of their definitions;
// Nagaoka's coefficient against his published table and the long coil's
// limit; a coil wound for an inductance gives it, with its wire spaced.
#include "analysis/air_coil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace filtr {
namespace {

// K(k) = ∫ dθ/√(1 − k²sin²θ), E(k) = ∫ √(1 − k²sin²θ) dθ over 0..π/2, by
// Simpson's rule on 20000 intervals.
EllipticIntegrals Quadrature(Real k) {
  const int n = 20000;
  const Real h = std::numbers::pi / 2 / n;
  Real first = 0, second = 0;
  for (int i = 0; i <= n; ++i) {
    const Real s = std::sin(i * h);
    const Real root = std::sqrt(1 - k * k * s * s);
    const Real w = (i == 0 || i == n) ? 1 : (i % 2 == 1 ? 4 : 2);
    first += w / root;
    second += w * root;
  }
  return {.first = first * h / 3, .second = second * h / 3};
}

TEST(AirCoilTest, EllipticIntegralsHaveTheirClosedFormsAndDefinitions) {
  const EllipticIntegrals zero = CompleteEllipticIntegrals(0);
  EXPECT_NEAR(zero.first, std::numbers::pi / 2, 1e-15);
  EXPECT_NEAR(zero.second, std::numbers::pi / 2, 1e-15);
  // k = 1/√2: K = Γ(1/4)²/(4√π), E = K/2 + π/(4K) (Legendre's relation).
  const Real k = 1 / std::sqrt(2.0);
  const Real gamma = std::tgamma(0.25);
  const Real first = gamma * gamma / (4 * std::sqrt(std::numbers::pi));
  const EllipticIntegrals half = CompleteEllipticIntegrals(k);
  EXPECT_NEAR(half.first, first, 1e-14);
  EXPECT_NEAR(half.second, first / 2 + std::numbers::pi / (4 * first), 1e-14);
  for (const Real modulus : {0.1, 0.3, 0.5, 0.7, 0.9, 0.99}) {
    const EllipticIntegrals e = CompleteEllipticIntegrals(modulus);
    const EllipticIntegrals q = Quadrature(modulus);
    EXPECT_NEAR(e.first, q.first, 1e-10) << modulus;
    EXPECT_NEAR(e.second, q.second, 1e-10) << modulus;
  }
}

// Nagaoka's table (diameter/length 0.5, 1, 2: 0.8181, 0.6884, 0.5255), and
// K → 1 for a long coil, K → 0 for a flat one.
TEST(AirCoilTest, NagaokasCoefficientIsHisTable) {
  EXPECT_NEAR(NagaokaCoefficient(0.5), 0.8181, 5e-5);
  EXPECT_NEAR(NagaokaCoefficient(1), 0.6884, 5e-5);
  EXPECT_NEAR(NagaokaCoefficient(2), 0.5255, 5e-5);
  EXPECT_NEAR(NagaokaCoefficient(1e-4), 1, 1e-4);
  EXPECT_LT(NagaokaCoefficient(1e3), 0.01);
  // The long coil: L = µ0·N²·A/ℓ.
  const Real d = 0.01, l = 10.0;
  EXPECT_NEAR(SolenoidHenries(d, l, 1000),
              4e-7 * std::numbers::pi * 1000 * 1000 * std::numbers::pi * d * d / 4 / l,
              1e-3 * SolenoidHenries(d, l, 1000));
}

TEST(AirCoilTest, ACoilForAnInductanceGivesIt) {
  for (const Real nh : {50.0, 150.0, 400.0, 1000.0}) {
    for (const Real formMm : {6.0, 10.0}) {
      const AirCoil coil = WindAirCoil(nh * 1e-9, formMm);
      ASSERT_GT(coil.turns, 0);
      EXPECT_NEAR(coil.henries, nh * 1e-9, 1e-9 * nh * 1e-9) << nh << " nH on " << formMm;
      EXPECT_NEAR(coil.coilDiameterMm, formMm + coil.wire.overallMm, 1e-12);
      EXPECT_NEAR(coil.pitchMm * coil.turns, coil.lengthMm, 1e-9);
      EXPECT_EQ(coil.fit, AirCoilFit::Spaced) << nh << " nH on " << formMm;
      EXPECT_GE(coil.pitchMm, 1.5 * coil.wire.overallMm);
      EXPECT_LT(coil.fewerHenries, coil.henries);
      EXPECT_GT(coil.moreHenries, coil.henries);
      // At most two diameters long, the thickest wire that keeps it so.
      EXPECT_LE(coil.lengthMm, 2 * coil.coilDiameterMm);
    }
  }
  // Below a single turn four diameters long, and above what AWG 36 spaced
  // gives in four diameters: out of the form's reach.
  EXPECT_EQ(WindAirCoil(1e-9, 6).fit, AirCoilFit::OutOfReach);
  EXPECT_EQ(WindAirCoil(1e-3, 6).fit, AirCoilFit::OutOfReach);
  const AirCoil thin = WindAirCoil(12e-6, 6);
  EXPECT_EQ(thin.fit, AirCoilFit::Spaced);
  EXPECT_GE(thin.wire.awg, 30);
}

// Medhurst's C = H·D (pF, D in cm) at points of his table (H = 0.46 at
// ℓ/D = 1, 0.50 at 2, 0.81 at 5, 0.96 at 0.1), halfway between two of them,
// and his end values beyond it; a coil's self-resonance is that of its
// inductance with it.
TEST(AirCoilTest, SelfCapacitanceIsMedhurstsTable) {
  struct Case {
    Real diameterCm, lengthCm, picofarads;
  };
  for (const Case c :
       {Case{1, 1, 0.46}, Case{2, 4, 1.00}, Case{3, 15, 2.43}, Case{1, 0.1, 0.96},
        Case{1, 1.25, 0.465}, Case{2, 6.5, 2 * 0.64}, Case{1, 0.05, 0.96}, Case{1, 60, 5.8}}) {
    EXPECT_NEAR(MedhurstFarads(c.diameterCm * 1e-2, c.lengthCm * 1e-2) * 1e12, c.picofarads, 1e-9)
        << c.diameterCm << " cm by " << c.lengthCm << " cm";
  }
  const AirCoil coil = WindAirCoil(100e-9, 6);
  EXPECT_NEAR(coil.selfFarads, MedhurstFarads(coil.coilDiameterMm * 1e-3, coil.lengthMm * 1e-3),
              1e-25);
  EXPECT_NEAR(coil.selfResonanceHertz * 2 * std::numbers::pi * std::sqrt(100e-9 * coil.selfFarads),
              1, 1e-9);
}

}  // namespace
}  // namespace filtr
