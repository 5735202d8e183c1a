/*
 * Converts the S-parameter samples to impedances once, at construction, and answers later queries
 * from that table. A query turns ω into hertz, gives NaN outside the table's range, and otherwise
 * interpolates between the two neighbouring samples. The lookup relies on ascending frequencies
 * and at least two samples.
 */
#include "analysis/measured_part.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/units.hpp"

namespace filtr {

namespace {

Complex ImpedanceOf(const SParameters& s, Real z0, Fixture fixture) {
  const Complex product = s.s12 * s.s21;
  if (fixture == Fixture::SeriesThrough)
    return z0 * ((1.0 + s.s11) * (1.0 + s.s22) - product) / (2.0 * s.s21);
  const Complex admittance = ((1.0 - s.s11) * (1.0 - s.s22) - product) / (2.0 * s.s21 * z0);
  return 1.0 / admittance;
}

}  // namespace

MeasuredPart::MeasuredPart(const TouchstoneData& data, Fixture fixture, std::string source)
    : fixture_(fixture), source_(std::move(source)) {
  samples_.reserve(data.samples.size());
  for (const TouchstoneSample& t : data.samples)
    samples_.push_back({t.hertz, ImpedanceOf(t.s, data.referenceOhms, fixture)});
}

Immittance MeasuredPart::ImpedanceAt(Real omega) const {
  // The ends of the range as they come back from ω, to the rounding of 2π.
  constexpr Real kRounding = 1e-12;
  Real hertz = omega / kRadPerSecondPerHertz;
  constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();
  // The negated test also sends a NaN ω this way.
  if (!(hertz >= lowHertz() * (1 - kRounding) && hertz <= highHertz() * (1 + kRounding)))
    return {Complex(kNaN, kNaN), Complex(kNaN, kNaN)};
  hertz = std::clamp(hertz, lowHertz(), highHertz());
  auto above = std::upper_bound(samples_.begin(), samples_.end(), hertz,
                                [](Real f, const ImpedanceSample& s) { return f < s.hertz; });
  // At the highest frequency no sample lies above, so the last interval serves. The clamp keeps
  // hertz from falling below the first sample, so above - 1 exists.
  if (above == samples_.end())
    --above;
  const ImpedanceSample& low = *(above - 1);
  const ImpedanceSample& high = *above;
  const Complex slopePerHertz = (high.ohms - low.ohms) / (high.hertz - low.hertz);
  // f·dZ/df equals ω·dZ/dω, as the 2π cancels.
  return {low.ohms + slopePerHertz * (hertz - low.hertz), slopePerHertz * hertz};
}

}  // namespace filtr
