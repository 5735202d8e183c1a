#include "analysis/part_ratings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/units.hpp"

namespace filtr {

namespace {

// The DC voltage ratings capacitors are listed under in the makers'
// catalogues: ceramic and film parts from 16 V, silver mica to 1000 V and
// beyond, the transmitting ("doorknob") ceramics up to 30 kV.
constexpr std::array<Real, 20> kCapacitorRatingsVolts = {
    16,   25,   50,   63,   100,  200,  250,   300,   500,   630,
    1000, 1500, 2000, 3000, 5000, 7500, 10000, 15000, 20000, 30000};

// A circular mil is the area of a circle one thousandth of an inch across.
constexpr Real kSquareMmPerCircularMil = std::numbers::pi / 4 * 0.0254 * 0.0254;

// Amidon's guideline for iron powder: 57 gauss at 7 MHz.
constexpr Real kGuidelineGauss = 57;
constexpr Real kGuidelineHertz = 7e6;

constexpr Real kGaussPerTesla = 1e4;

Real CopperSquareMm(const MagnetWire& wire) {
  return std::numbers::pi / 4 * wire.bareMm * wire.bareMm;
}

void Warn(ElementRating& rating, RatingWarning warning) {
  if (std::find(rating.warnings.begin(), rating.warnings.end(), warning) == rating.warnings.end())
    rating.warnings.push_back(warning);
}

}  // namespace

Real ElementRating::WorstPeakVolts() const {
  return std::max(passband.peakVolts.value, harmonic ? harmonic->peakVolts.value : 0);
}

Real ElementRating::WorstRmsAmps() const {
  return std::max(passband.rmsAmps.value, harmonic ? harmonic->rmsAmps.value : 0);
}

std::optional<MagnetWire> LeastWireFor(Real amps) {
  const Real needed = amps * kCircularMilsPerAmp * kSquareMmPerCircularMil;
  std::optional<MagnetWire> least;
  for (const MagnetWire& wire : MagnetWires()) {  // the thickest first
    if (CopperSquareMm(wire) >= needed)
      least = wire;
  }
  return least;
}

Real SectionSquareMm(const CoreSize& size) {
  return (size.outerMm - size.innerMm) / 2 * size.heightMm;
}

std::optional<Real> CapacitorRatingFor(Real volts) {
  for (const Real rating : kCapacitorRatingsVolts)
    if (rating >= volts)
      return rating;
  return std::nullopt;
}

Real PeakFluxGauss(Real peakVolts, Real hertz, int turns, Real sectionSquareMm) {
  const Real squareMetres = sectionSquareMm * 1e-6;
  return peakVolts / (kRadPerSecondPerHertz * hertz * turns * squareMetres) * kGaussPerTesla;
}

Real IronPowderFluxLimitGauss(Real hertz) {
  return kGuidelineGauss * std::sqrt(kGuidelineHertz / hertz);
}

std::vector<ElementRating> RateParts(const LadderNetwork& network, const ElementModels& models,
                                     const PowerSpec& power,
                                     std::span<const FrequencySpan> passbands,
                                     std::span<const Real> stopbandHertz) {
  const std::vector<ElementStress> pass = WorstStress(
      network, models, {.availableWatts = power.availableWatts, .vswr = power.vswr}, passbands);
  std::vector<ElementStress> harmonics;
  if (power.harmonicDbc && !stopbandHertz.empty()) {
    std::vector<FrequencySpan> points;
    for (const Real hertz : stopbandHertz)
      points.push_back({.lowHz = hertz, .highHz = hertz});
    const StressDrive drive{
        .availableWatts = power.availableWatts * std::pow(Real(10), *power.harmonicDbc / 10),
        .vswr = power.vswr};
    harmonics = WorstStress(network, models, drive, points);
  }
  return RateStresses(pass, harmonics);
}

std::vector<ElementRating> RateStresses(std::span<const ElementStress> pass,
                                        std::span<const ElementStress> harmonics) {
  std::vector<ElementRating> ratings;
  for (std::size_t k = 0; k < pass.size(); ++k) {
    ElementRating r;
    r.kind = pass[k].kind;
    r.number = pass[k].number;
    r.passband = pass[k];
    if (k < harmonics.size())
      r.harmonic = harmonics[k];
    if (IsCapacitor(r.kind)) {
      r.ratedVolts = CapacitorRatingFor(kVoltageMargin * r.WorstPeakVolts());
      if (!r.ratedVolts)
        Warn(r, RatingWarning::AboveRatings);
    } else {
      r.leastWire = LeastWireFor(r.WorstRmsAmps());
      if (!r.leastWire)
        Warn(r, RatingWarning::BeyondWire);
    }
    ratings.push_back(std::move(r));
  }
  return ratings;
}

void RateWire(ElementRating& rating, const MagnetWire& wire) {
  if (rating.leastWire && wire.awg > rating.leastWire->awg)
    Warn(rating, RatingWarning::WireTooThin);
}

void RateWinding(ElementRating& rating, const ToroidWinding& winding) {
  if (winding.wire)
    RateWire(rating, *winding.wire);
  const StressPeak& v = rating.passband.peakVolts;
  const CoreSize& size = *winding.core.size;
  if (!(v.hertz > 0) || winding.wound.turns <= 0)
    return;
  rating.peakFluxGauss =
      PeakFluxGauss(v.value, v.hertz, winding.wound.turns, SectionSquareMm(size));
  if (winding.core.mix->family == CoreFamily::IronPowder) {
    rating.fluxLimitGauss = IronPowderFluxLimitGauss(v.hertz);
    if (*rating.peakFluxGauss > *rating.fluxLimitGauss)
      Warn(rating, RatingWarning::FluxAboveLimit);
  }
}

}  // namespace filtr
