// The core or the air-core form an inductor is wound on when the program
// chooses it (--inductors auto), for the frequency it works at and, at a
// power, the voltage and current it carries:
//
//   1. The iron powder mixes whose recommended range of frequencies holds
//      the design's own frequency (the cutoff, the band's centre), the one
//      whose range lies most evenly about it first (the frequency nearest
//      the range's geometric centre). Only mixes with a published range
//      take part; the ferrites do not, for their AL spreads ±25 % from core
//      to core, too much for a filter's coil.
//   2. Of that mix, the smallest core on which the winding lies in one
//      layer with at least kFewTurns turns, and, at a power, whose wire
//      carries the current (part_ratings.hpp) and whose flux density stays
//      within the mix' limit; first among the cores whose whole turns come
//      within 5 % of the value, then among all (the turns are spread or
//      squeezed to the value, or --fix inductors solves the capacitors).
//   3. Where no toroid does (above mix 6's 40 MHz, say), an air-core coil on
//      the smallest of the common form diameters that carries it with a
//      wire thick enough for the current.
//   4. Else the first toroid on which the winding lies in one layer,
//      whatever it carries, so that the coil is still shown with its
//      warnings; else none.
// A core the user calibrated (--calibrate) takes the place of the table's
// of the same name.
#pragma once

#include <optional>
#include <span>

#include "analysis/air_coil.hpp"
#include "analysis/toroid_winding.hpp"
#include "synthesis/ladder_variant.hpp"

namespace filtr {

// What the coil must do: its value, the frequency it works at, and at a
// power its worst peak voltage (and where) and RMS current.
struct InductorDuty {
  Real henries = 0;
  Real hertz = 0;
  std::optional<Real> peakVolts;
  Real peakVoltsHertz = 0;
  std::optional<Real> rmsAmps;
};

// How an inductor is to be wound: on a core of the table, as an air-core
// coil on a form of that diameter, or as ChooseInductor chooses.
struct CoilRequest {
  std::optional<ToroidCore> toroid;
  std::optional<Real> airFormMm;
  bool choose = false;
};

// One inductor's own request (a parts file's "winding"), in one variant or
// in both.
struct ElementCoilRequest {
  std::optional<Variant> variant;  // none: both
  int number = 0;                  // Lk
  CoilRequest coil;
};

struct InductorChoice {
  std::optional<ToroidWinding> toroid;
  std::optional<AirCoil> air;  // when no toroid is chosen
};

// The air-core forms the choice takes, in mm: common drill and rod
// diameters.
std::span<const Real> AirFormsMm();

InductorChoice ChooseInductor(const InductorDuty& duty, std::span<const ToroidCore> calibrated);

}  // namespace filtr
