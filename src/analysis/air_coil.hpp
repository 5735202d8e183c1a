// A single-layer air-core solenoid: its inductance from Nagaoka's
// coefficient, and the coil of a chosen form that gives an inductance.
//
//   L = µ0·π·r²·N²·K(D/ℓ)/ℓ      the current sheet of diameter D = 2r (at
//                                 the wire's centres) and length ℓ = N·pitch
//   K = 4/(3π·k')·[(k'²/k²)·(K(k) − E(k)) + E(k) − k],
//       k² = D²/(D² + ℓ²), k'² = 1 − k²
//
// with the complete elliptic integrals K(k) and E(k) worked out by the
// arithmetic-geometric mean to the last digit, so that the coefficient is
// exact (Lundin's and Wheeler's closed forms approximate it). The current
// sheet leaves out the round wire's own corrections (Rosa's), a few per cent
// for a widely spaced winding of few turns.
//
// A coil for an inductance: the form's diameter given, its wire the
// thickest of the table whose coil, its turns spaced at 1.5 wire diameters
// or more, is at most two diameters long (else at most four), its turns the
// fewest that reach the value so spaced, and the pitch that gives the
// inductance exactly with those whole turns; the builder spreads the turns
// to it. A value no such coil gives is out of the form's reach.
//
// Its self-capacitance is Medhurst's, C = H·D in pF with D the coil's
// diameter in cm and H a factor of ℓ/D from his measurements (0.46 from
// ℓ/D = 0.8 to 1, 0.50 at 2, 0.81 at 5), interpolated between his table's
// points; the self-resonance 1/(2π·√(L·C)) is the lumped estimate it gives.
// Medhurst measured coils on solid formers; the estimate is that of the
// winding, without the leads and the wiring around it, which lower it.
#pragma once

#include <cstdint>
#include <optional>

#include "analysis/magnet_wire.hpp"

namespace filtr {

// K(k) and E(k) for 0 ≤ k < 1.
struct EllipticIntegrals {
  Real first = 0, second = 0;
};
EllipticIntegrals CompleteEllipticIntegrals(Real k);

// Nagaoka's coefficient of a solenoid of diameter/length `ratio` (above 0).
Real NagaokaCoefficient(Real ratio);

// The current sheet's inductance, diameter and length in m.
Real SolenoidHenries(Real diameterMetres, Real lengthMetres, int turns);

// Medhurst's self-capacitance of a single-layer coil of that diameter and
// length (length/diameter 0.1 to 50; his end values beyond), in farads.
Real MedhurstFarads(Real diameterMetres, Real lengthMetres);

// Whether the form can carry the coil: spaced as it should be, or not at all
// (below one turn of four diameters' length, or above what the thinnest wire
// gives in four diameters).
enum class AirCoilFit : std::uint8_t { Spaced, OutOfReach };

struct AirCoil {
  Real formDiameterMm = 0;
  Real coilDiameterMm = 0;  // at the wire's centres: the form's and one wire
  MagnetWire wire;
  int turns = 0;
  Real lengthMm = 0;  // of the winding, N·pitch
  Real pitchMm = 0;
  Real henries = 0;                         // with the turns at that pitch: the wanted value
  Real fewerHenries = 0, moreHenries = 0;   // N − 1 and N + 1 at the same length
  Real wireLengthMm = 0;                    // two leads of kLeadMm included
  Real selfFarads = 0;                      // Medhurst's
  Real selfResonanceHertz = 0;              // 1/(2π·√(L·C))
  AirCoilFit fit = AirCoilFit::OutOfReach;  // with OutOfReach the other fields say nothing
};

AirCoil WindAirCoil(Real henries, Real formDiameterMm);

}  // namespace filtr
