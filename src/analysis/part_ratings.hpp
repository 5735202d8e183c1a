// What every part of a ladder must be rated for at a power: its stresses
// (element_stress.hpp) over the passband and, at a stated harmonic level,
// at the stopband points, and what follows from them.
//
//   A capacitor: the least of the common voltage ratings that is at least
//   kVoltageMargin times its worst peak voltage. The margin covers the RF
//   heating a DC rating does not state; a part for high power has a current
//   rating of its own too, which the RMS current is for.
//   An inductor's wire: the thinnest magnet wire whose bare copper carries
//   its worst RMS current at kCircularMilsPerAmp (500 circular mils per
//   ampere, about 3.9 A/mm², the conservative rule of thumb for windings),
//   and whether the winding's own wire is as thick.
//   A toroid's core: the peak flux density the worst voltage gives,
//   B = V/(ω·N·Ae) for a peak voltage V, Amidon's E·1e8/(4.44·Ae·N·f) for
//   an RMS E, with Ae = (OD − ID)/2 · height the rectangle of the core's
//   nominal section (a maker's effective section is a little smaller, for
//   the rounded edges, and its B a little higher), in gauss; for iron powder against Amidon's
//   guideline of 57 gauss at 7 MHz (its iron powder data, for heating well within limits), taken to
//   scale as 1/√f through that point: a core of constant loss angle dissipates as B²·f, so equal
//   heating goes with 1/√f (150 gauss at 1 MHz). No limit is given for the ferrites; their figure
//   is shown alone.
// Nothing is refused: what falls outside is warned by name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/element_stress.hpp"
#include "analysis/magnet_wire.hpp"
#include "analysis/toroid_winding.hpp"

namespace filtr {

inline constexpr Real kVoltageMargin = 2;
inline constexpr Real kCircularMilsPerAmp = 500;

// The power a ladder is rated for: a source of that available power, a
// load of that standing-wave ratio at its worst phase, and with a harmonic
// level the same source `harmonicDbc` below it at the stopband points.
struct PowerSpec {
  Real availableWatts = 0;
  Real vswr = 1;
  std::optional<Real> harmonicDbc;  // at most 0
};

enum class RatingWarning : std::uint8_t {
  AboveRatings,    // a capacitor's voltage above every common rating
  BeyondWire,      // a current the thickest wire of the table does not carry
  WireTooThin,     // the winding's wire thinner than the current needs
  FluxAboveLimit,  // a toroid's flux density above its mix' limit
};

struct ElementRating {
  ElementKind kind = ElementKind::Inductor;
  int number = 0;
  ElementStress passband;
  std::optional<ElementStress> harmonic;  // at the stopband points
  // A capacitor's: the least common rating for its worst voltage.
  std::optional<Real> ratedVolts;
  // An inductor's: the thinnest wire for its worst current, and, wound on a
  // toroid, the peak flux density and the mix' limit where one is known.
  std::optional<MagnetWire> leastWire;
  std::optional<Real> peakFluxGauss;
  std::optional<Real> fluxLimitGauss;
  std::vector<RatingWarning> warnings;

  // The worse of the passband's and the harmonics' figures.
  Real WorstPeakVolts() const;
  Real WorstRmsAmps() const;
};

// The ratings of every element of the ladder (in its branches' order), at
// the power, over the passbands and at the stopband frequencies.
std::vector<ElementRating> RateParts(const LadderNetwork& network, const ElementModels& models,
                                     const PowerSpec& power,
                                     std::span<const FrequencySpan> passbands,
                                     std::span<const Real> stopbandHertz);

// The ratings of elements whose stresses are known: over the passbands and
// (empty, or one per element in the same order) at the harmonics.
std::vector<ElementRating> RateStresses(std::span<const ElementStress> pass,
                                        std::span<const ElementStress> harmonics);

// An inductor's rating with its winding: the flux density in the core and
// its wire against the one its current needs.
void RateWinding(ElementRating& rating, const ToroidWinding& winding);
// The same of an air-core coil's wire.
void RateWire(ElementRating& rating, const MagnetWire& wire);

// The thinnest wire of the table that carries `amps` RMS, or nothing.
std::optional<MagnetWire> LeastWireFor(Real amps);

// A core's section for its flux, the rectangle of its nominal dimensions.
Real SectionSquareMm(const CoreSize& size);

// The least common voltage rating at least `volts`, or nothing above them.
std::optional<Real> CapacitorRatingFor(Real volts);

// The peak flux density of `turns` on a core section of `sectionSquareMm`
// at a peak voltage, in gauss.
Real PeakFluxGauss(Real peakVolts, Real hertz, int turns, Real sectionSquareMm);

// Amidon's iron powder flux density limit at a frequency, in gauss.
Real IronPowderFluxLimitGauss(Real hertz);

}  // namespace filtr
