#include "analysis/air_coil.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "analysis/toroid_winding.hpp"
#include "base/units.hpp"

namespace filtr {

namespace {

constexpr Real kVacuumPermeability = 4e-7 * std::numbers::pi;  // H/m
constexpr Real kMetresPerMillimetre = 1e-3;
// The gap between turns at least half a wire's overall diameter: a pitch of
// at least 1.5 diameters.
constexpr Real kLeastPitchPerDiameter = 1.5;
// The length of a coil: at most two diameters by choice, four at the most.
constexpr Real kPreferredPerDiameter = 2;
constexpr Real kLongestPerDiameter = 4;
constexpr int kMostTurns = 2000;

// Medhurst's factor H of C = H·D (pF, D in cm) by the coil's length over its
// diameter: R. G. Medhurst, "H.F. resistance and self-capacitance of
// single-layer solenoids", Wireless Engineer, February 1947, pp. 35-43, and
// March 1947, pp. 80-92, as tabulated by M. S. Rzeszotarski (Tesla Coil
// Mailing List, November 1997).
struct MedhurstPoint {
  Real lengthPerDiameter = 0;
  Real factor = 0;
};
constexpr std::array<MedhurstPoint, 33> kMedhurst = {{
    {0.10, 0.96}, {0.15, 0.79}, {0.20, 0.70}, {0.25, 0.64}, {0.30, 0.60}, {0.35, 0.57},
    {0.40, 0.54}, {0.45, 0.52}, {0.50, 0.50}, {0.60, 0.48}, {0.70, 0.47}, {0.80, 0.46},
    {0.90, 0.46}, {1.0, 0.46},  {1.5, 0.47},  {2.0, 0.50},  {2.5, 0.56},  {3.0, 0.61},
    {3.5, 0.67},  {4.0, 0.72},  {4.5, 0.77},  {5.0, 0.81},  {6.0, 0.92},  {7.0, 1.01},
    {8.0, 1.12},  {9.0, 1.22},  {10, 1.32},   {15, 1.86},   {20, 2.36},   {25, 2.9},
    {30, 3.4},    {40, 4.6},    {50, 5.8},
}};

}  // namespace

EllipticIntegrals CompleteEllipticIntegrals(Real k) {
  // a₀ = 1, b₀ = k', c₀ = k; K = π/(2·a∞); E = K·(1 − Σ 2ⁿ⁻¹·cₙ²), each
  // cₙ₊₁ = cₙ²/(4·aₙ₊₁), which equals (aₙ − bₙ)/2 without its cancellation.
  Real a = 1, b = std::sqrt((1 - k) * (1 + k)), c = k;
  Real sum = c * c / 2, weight = 0.5;
  for (int i = 0; i < 64 && c > 1e-17 * a; ++i) {
    const Real next = (a + b) / 2;
    b = std::sqrt(a * b);
    a = next;
    c = c * c / (4 * a);
    weight *= 2;
    sum += weight * c * c;
  }
  const Real first = std::numbers::pi / (2 * a);
  return {.first = first, .second = first * (1 - sum)};
}

Real NagaokaCoefficient(Real ratio) {
  const Real k2 = ratio * ratio / (1 + ratio * ratio);
  const Real kc2 = 1 - k2;  // k'²
  const Real k = std::sqrt(k2), kc = std::sqrt(kc2);
  const EllipticIntegrals e = CompleteEllipticIntegrals(k);
  return 4 / (3 * std::numbers::pi * kc) * (kc2 / k2 * (e.first - e.second) + e.second - k);
}

Real SolenoidHenries(Real diameterMetres, Real lengthMetres, int turns) {
  const Real r = diameterMetres / 2;
  return kVacuumPermeability * std::numbers::pi * r * r * turns * turns *
         NagaokaCoefficient(diameterMetres / lengthMetres) / lengthMetres;
}

namespace {

// The coil of `wire` spaced at 1.5 wire diameters or more: the fewest whole
// turns that reach the value so spaced, the length that gives it exactly.
AirCoil SpacedCoil(Real henries, Real formDiameterMm, const MagnetWire& wire) {
  AirCoil coil;
  coil.formDiameterMm = formDiameterMm;
  coil.wire = wire;
  const Real d = wire.overallMm * kMetresPerMillimetre;
  const Real diameter = (formDiameterMm + wire.overallMm) * kMetresPerMillimetre;
  const Real pitch = kLeastPitchPerDiameter * d;
  int turns = 1;
  while (turns < kMostTurns && SolenoidHenries(diameter, turns * pitch, turns) < henries)
    ++turns;
  if (SolenoidHenries(diameter, turns * pitch, turns) < henries)
    return coil;  // OutOfReach
  Real shortest = turns * pitch, longest = 1e3 * diameter + shortest;
  for (int i = 0; i < 200 && longest - shortest > 1e-15 * longest; ++i) {
    const Real middle = (shortest + longest) / 2;
    (SolenoidHenries(diameter, middle, turns) > henries ? shortest : longest) = middle;
  }
  const Real length = (shortest + longest) / 2;
  coil.coilDiameterMm = diameter / kMetresPerMillimetre;
  coil.turns = turns;
  coil.lengthMm = length / kMetresPerMillimetre;
  coil.pitchMm = coil.lengthMm / turns;
  coil.henries = SolenoidHenries(diameter, length, turns);
  coil.fewerHenries = turns > 1 ? SolenoidHenries(diameter, length, turns - 1) : 0;
  coil.moreHenries = SolenoidHenries(diameter, length, turns + 1);
  coil.wireLengthMm = turns * std::numbers::pi * coil.coilDiameterMm + 2 * kLeadMm;
  coil.fit = AirCoilFit::Spaced;
  return coil;
}

}  // namespace

Real MedhurstFarads(Real diameterMetres, Real lengthMetres) {
  const Real ratio = lengthMetres / diameterMetres;
  const auto after = std::find_if(kMedhurst.begin(), kMedhurst.end(), [&](const MedhurstPoint& p) {
    return p.lengthPerDiameter >= ratio;
  });
  Real factor = 0;
  if (after == kMedhurst.begin()) {
    factor = after->factor;
  } else if (after == kMedhurst.end()) {
    factor = kMedhurst.back().factor;
  } else {
    const MedhurstPoint& before = after[-1];
    const Real t =
        (ratio - before.lengthPerDiameter) / (after->lengthPerDiameter - before.lengthPerDiameter);
    factor = before.factor + t * (after->factor - before.factor);
  }
  return factor * diameterMetres * 100 * 1e-12;  // pF per cm of diameter
}

AirCoil WindAirCoil(Real henries, Real formDiameterMm) {
  // The thickest wire whose coil is at most two diameters long, else at most
  // four; a coil longer than that is no coil for this form.
  for (const Real longest : {kPreferredPerDiameter, kLongestPerDiameter}) {
    for (const MagnetWire& wire : MagnetWires()) {
      AirCoil coil = SpacedCoil(henries, formDiameterMm, wire);
      if (coil.fit == AirCoilFit::Spaced && coil.lengthMm <= longest * coil.coilDiameterMm) {
        coil.selfFarads = MedhurstFarads(coil.coilDiameterMm * 1e-3, coil.lengthMm * 1e-3);
        coil.selfResonanceHertz =
            1 / (kRadPerSecondPerHertz * std::sqrt(coil.henries * coil.selfFarads));
        return coil;
      }
    }
  }
  AirCoil none;
  none.formDiameterMm = formDiameterMm;
  return none;
}

}  // namespace filtr
