// A part known by its measurement rather than a model: the two-port a vector
// network analyser measured it in, turned into the part's own impedance at
// each measured frequency.
//
//   series-through: the part in series between the two ports; its impedance
//     is B of the fixture's chain matrix, Z0·((1+S11)(1+S22) − S12·S21)/(2·S21);
//   shunt-through: the part from the through line to ground; its admittance
//     is C of that matrix, ((1−S11)(1−S22) − S12·S21)/(2·S21·Z0).
//
// Between the measured frequencies the resistance and the reactance are each
// interpolated linearly in frequency (as the SPICE export's tables are).
// Outside the measured range the part has no impedance: ImpedanceAt gives
// NaN (the analysis keeps its figures within the range, and the batch its
// sweep).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/touchstone_reader.hpp"

namespace filtr {

enum class Fixture : std::uint8_t { SeriesThrough, ShuntThrough };

// An impedance and ω times its slope over ω.
struct Immittance {
  Complex value;
  Complex timesSlope;
};

struct ImpedanceSample {
  Real hertz = 0;
  Complex ohms;
};

class MeasuredPart {
 public:
  // The part in its fixture; `source` names the measurement in the outputs
  // (the file's name). Needs at least two samples in ascending frequency.
  MeasuredPart(const TouchstoneData& data, Fixture fixture, std::string source);

  Real lowHertz() const { return samples_.front().hertz; }
  Real highHertz() const { return samples_.back().hertz; }

  // The impedance at angular frequency ω (NaN outside the measured range).
  Immittance ImpedanceAt(Real omega) const;

  const std::vector<ImpedanceSample>& samples() const { return samples_; }
  Fixture fixture() const { return fixture_; }
  const std::string& source() const { return source_; }

 private:
  std::vector<ImpedanceSample> samples_;
  Fixture fixture_;
  std::string source_;
};

}  // namespace filtr
