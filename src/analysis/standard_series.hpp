// The preferred-number series of IEC 60063 that resistors, capacitors and
// inductors are sold in, and the snapping of an ideal value to the nearest
// one of them.
//
// A series has the same mantissas in every decade: E6, E12 and E24 their
// historic two-digit values (1.0, 1.5, 2.2, ...), E48, E96 and E192 their
// three-digit ones (1.00, 1.02, 1.05, ...). "Nearest" is in the logarithmic
// sense, the sense in which the series is evenly spaced: 1.22 lies nearer 1.2
// than 1.5 in E6 only if it lies below their geometric mean √(1.0 · 1.5).
// A value exactly between two neighbours takes the larger one, and a value
// just below a decade can snap to the 1.0 of the next.
//
// Only a finite positive value has a standard part. A negative one (the
// coupled-resonator design of a band too wide for it) is NotBuildable and an
// infinite one (its end coupling in a narrow band) is a DirectConnection;
// neither is ever rounded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/design_state.hpp"

namespace filtr {

enum class StandardSeries : std::uint8_t { E6, E12, E24, E48, E96, E192 };

// The name of a series as the command line and the outputs write it ("E24").
std::string_view SeriesName(StandardSeries series);
std::optional<StandardSeries> SeriesNamed(std::string_view name);

// The series' mantissas of one decade, ascending from 1 to below 10.
std::span<const Real> SeriesMantissas(StandardSeries series);

enum class SnapStatus : std::uint8_t { Snapped, NotBuildable, DirectConnection };

struct SnappedValue {
  SnapStatus status = SnapStatus::Snapped;
  Real ideal = 0;
  Real standard = 0;      // the ideal value itself unless Snapped
  Real errorPercent = 0;  // (standard − ideal) / ideal · 100; 0 unless Snapped
};

// The nearest value of the series, in the unit of `ideal` (any unit that is a
// power of ten of the farad or henry: the series repeats in every decade).
SnappedValue SnapToSeries(Real ideal, StandardSeries series);

}  // namespace filtr
