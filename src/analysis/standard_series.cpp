#include "analysis/standard_series.hpp"

#include <array>
#include <cmath>

namespace filtr {

namespace {

// The mantissas of IEC 60063, one decade each. E6 to E24 keep the two-digit
// values they had before the series were defined by 10^(i/N) (3.3 rather than
// 3.2, 4.7 rather than 4.6, ...); E48 to E192 are 10^(i/N) rounded to three
// digits, but for 9.20 of E192 (not 9.19). E48 and E96 take every second
// value of the next finer series.
constexpr std::array<Real, 6> kE6 = {
    1.0, 1.5, 2.2, 3.3, 4.7, 6.8,
};
constexpr std::array<Real, 12> kE12 = {
    1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2,
};
constexpr std::array<Real, 24> kE24 = {
    1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
    3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1,
};
constexpr std::array<Real, 48> kE48 = {
    1.00, 1.05, 1.10, 1.15, 1.21, 1.27, 1.33, 1.40, 1.47, 1.54, 1.62, 1.69, 1.78, 1.87, 1.96, 2.05,
    2.15, 2.26, 2.37, 2.49, 2.61, 2.74, 2.87, 3.01, 3.16, 3.32, 3.48, 3.65, 3.83, 4.02, 4.22, 4.42,
    4.64, 4.87, 5.11, 5.36, 5.62, 5.90, 6.19, 6.49, 6.81, 7.15, 7.50, 7.87, 8.25, 8.66, 9.09, 9.53,
};
constexpr std::array<Real, 96> kE96 = {
    1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30, 1.33, 1.37, 1.40, 1.43,
    1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74, 1.78, 1.82, 1.87, 1.91, 1.96, 2.00, 2.05, 2.10,
    2.15, 2.21, 2.26, 2.32, 2.37, 2.43, 2.49, 2.55, 2.61, 2.67, 2.74, 2.80, 2.87, 2.94, 3.01, 3.09,
    3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74, 3.83, 3.92, 4.02, 4.12, 4.22, 4.32, 4.42, 4.53,
    4.64, 4.75, 4.87, 4.99, 5.11, 5.23, 5.36, 5.49, 5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65,
    6.81, 6.98, 7.15, 7.32, 7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76,
};
constexpr std::array<Real, 192> kE192 = {
    1.00, 1.01, 1.02, 1.04, 1.05, 1.06, 1.07, 1.09, 1.10, 1.11, 1.13, 1.14, 1.15, 1.17, 1.18, 1.20,
    1.21, 1.23, 1.24, 1.26, 1.27, 1.29, 1.30, 1.32, 1.33, 1.35, 1.37, 1.38, 1.40, 1.42, 1.43, 1.45,
    1.47, 1.49, 1.50, 1.52, 1.54, 1.56, 1.58, 1.60, 1.62, 1.64, 1.65, 1.67, 1.69, 1.72, 1.74, 1.76,
    1.78, 1.80, 1.82, 1.84, 1.87, 1.89, 1.91, 1.93, 1.96, 1.98, 2.00, 2.03, 2.05, 2.08, 2.10, 2.13,
    2.15, 2.18, 2.21, 2.23, 2.26, 2.29, 2.32, 2.34, 2.37, 2.40, 2.43, 2.46, 2.49, 2.52, 2.55, 2.58,
    2.61, 2.64, 2.67, 2.71, 2.74, 2.77, 2.80, 2.84, 2.87, 2.91, 2.94, 2.98, 3.01, 3.05, 3.09, 3.12,
    3.16, 3.20, 3.24, 3.28, 3.32, 3.36, 3.40, 3.44, 3.48, 3.52, 3.57, 3.61, 3.65, 3.70, 3.74, 3.79,
    3.83, 3.88, 3.92, 3.97, 4.02, 4.07, 4.12, 4.17, 4.22, 4.27, 4.32, 4.37, 4.42, 4.48, 4.53, 4.59,
    4.64, 4.70, 4.75, 4.81, 4.87, 4.93, 4.99, 5.05, 5.11, 5.17, 5.23, 5.30, 5.36, 5.42, 5.49, 5.56,
    5.62, 5.69, 5.76, 5.83, 5.90, 5.97, 6.04, 6.12, 6.19, 6.26, 6.34, 6.42, 6.49, 6.57, 6.65, 6.73,
    6.81, 6.90, 6.98, 7.06, 7.15, 7.23, 7.32, 7.41, 7.50, 7.59, 7.68, 7.77, 7.87, 7.96, 8.06, 8.16,
    8.25, 8.35, 8.45, 8.56, 8.66, 8.76, 8.87, 8.98, 9.09, 9.20, 9.31, 9.42, 9.53, 9.65, 9.76, 9.88,
};

struct SeriesEntry {
  StandardSeries series;
  std::string_view name;
  std::span<const Real> mantissas;
};

constexpr std::array kSeries = {
    SeriesEntry{.series = StandardSeries::E6, .name = "E6", .mantissas = kE6},
    SeriesEntry{.series = StandardSeries::E12, .name = "E12", .mantissas = kE12},
    SeriesEntry{.series = StandardSeries::E24, .name = "E24", .mantissas = kE24},
    SeriesEntry{.series = StandardSeries::E48, .name = "E48", .mantissas = kE48},
    SeriesEntry{.series = StandardSeries::E96, .name = "E96", .mantissas = kE96},
    SeriesEntry{.series = StandardSeries::E192, .name = "E192", .mantissas = kE192},
};

const SeriesEntry& EntryOf(StandardSeries series) {
  return kSeries[static_cast<std::size_t>(series)];
}

// Two logarithmic distances this close are a tie: a value computed as the
// geometric mean of two neighbours is exact only to a few units in the last
// place.
constexpr Real kTieTolerance = 1e-12;

// The series value nearest to a mantissa in [1, 10): one of the decade's own
// or the 10 that starts the next.
Real NearestMantissa(std::span<const Real> mantissas, Real mantissa) {
  Real best = mantissas.front();
  Real bestDistance = std::abs(std::log(mantissa / best));
  const auto consider = [&](Real candidate) {
    const Real distance = std::abs(std::log(mantissa / candidate));
    if (distance < bestDistance - kTieTolerance ||
        (distance <= bestDistance + kTieTolerance && candidate > best)) {
      best = candidate;
      bestDistance = distance;
    }
  };
  for (const Real m : mantissas.subspan(1))
    consider(m);
  consider(10 * mantissas.front());
  return best;
}

// The mantissas are written with two decimals at most: as whole hundredths
// they are exact.
constexpr Real kMantissaScale = 100;

// 10^exponent for |exponent| up to 22, exact: every such power is a double.
Real PowerOfTen(int exponent) {
  Real power = 1;
  for (int i = 0; i < exponent; ++i)
    power *= 10;
  return power;
}

// value / 10^exponent, through an exact power of ten.
Real Mantissa(Real value, int exponent) {
  return exponent >= 0 ? value / PowerOfTen(exponent) : value * PowerOfTen(-exponent);
}

// digits · 10^exponent as the double nearest to that decimal: one exact
// multiplication, or one correctly rounded division, of exact operands.
Real DecimalValue(long digits, int exponent) {
  const Real d = static_cast<Real>(digits);
  return exponent >= 0 ? d * PowerOfTen(exponent) : d / PowerOfTen(-exponent);
}

}  // namespace

std::string_view SeriesName(StandardSeries series) {
  return EntryOf(series).name;
}

std::optional<StandardSeries> SeriesNamed(std::string_view name) {
  for (const SeriesEntry& entry : kSeries) {
    if (entry.name == name)
      return entry.series;
  }
  return std::nullopt;
}

std::span<const Real> SeriesMantissas(StandardSeries series) {
  return EntryOf(series).mantissas;
}

SnappedValue SnapToSeries(Real ideal, StandardSeries series) {
  if (std::isinf(ideal) && ideal > 0)
    return {.status = SnapStatus::DirectConnection, .ideal = ideal, .standard = ideal};
  if (!(ideal > 0) || !std::isfinite(ideal))
    return {.status = SnapStatus::NotBuildable, .ideal = ideal, .standard = ideal};
  // The decade from the logarithm, corrected where rounding put a value at
  // the edge of a decade into its neighbour.
  int exponent = static_cast<int>(std::floor(std::log10(ideal)));
  if (Mantissa(ideal, exponent) >= 10)
    ++exponent;
  if (Mantissa(ideal, exponent) < 1)
    --exponent;
  const Real nearest = NearestMantissa(SeriesMantissas(series), Mantissa(ideal, exponent));
  const Real standard = DecimalValue(std::lround(nearest * kMantissaScale), exponent - 2);
  return {.status = SnapStatus::Snapped,
          .ideal = ideal,
          .standard = standard,
          .errorPercent = (standard - ideal) / ideal * 100};
}

}  // namespace filtr
