// A frequency sweep and the ladder's response at each of its points.
//
// A SweepPlan names the frequencies: `points` of them from `startMHz` to
// `stopMHz`, equally spaced or in equal ratios. A ResponseTable works out the
// frequencies and holds room for the points once, so that computing a sweep
// (again and again, for a benchmark or another set of Qs) allocates nothing.
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/ladder_response.hpp"

namespace filtr {

enum class SweepScale { Linear, Logarithmic };

struct SweepPlan {
  Real startMHz = 0;
  Real stopMHz = 0;
  int points = 0;
  SweepScale scale = SweepScale::Linear;
};

inline constexpr int kMinSweepPoints = 2;
inline constexpr int kMaxSweepPoints = 1'000'001;

// The frequencies a sweep may span, in MHz (rounded): those whose value in Hz
// is a normal number, neither overflowing nor losing digits to underflow.
inline constexpr Real kLeastSweepMHz = std::numeric_limits<Real>::min() / 1e6;
inline constexpr Real kMostSweepMHz = std::numeric_limits<Real>::max() / 1e6;
// Adjacent points lie more than this share of their frequency apart, so that
// the ten significant digits the sweep files write tell every two apart.
inline constexpr Real kLeastSweepStep = 1e-9;

// Why a plan cannot be swept, or nothing: the start must be above 0, the stop
// finite and above the start, the count within its limits, both ends within
// kLeastSweepMHz to kMostSweepMHz, the stop of a logarithmic sweep a finite
// multiple of its start, and adjacent points more than kLeastSweepStep of
// their frequency apart.
std::optional<std::string> CheckSweep(const SweepPlan& plan);

// The frequency of point `index` (0 to points − 1), in Hz.
Real SweepHertz(const SweepPlan& plan, int index);

// A sweep that covers the design's passband and its skirts: a tenth of the
// cutoff to four times it for lowpass and highpass designs, and four times
// the band's lowpass-equivalent width either side for the bandpass kinds.
SweepPlan DefaultSweep(const DesignState& state);

class ResponseTable {
 public:
  explicit ResponseTable(const SweepPlan& plan);

  // The response at every point of the plan.
  void Compute(const LadderResponse& response);

  std::span<const ResponsePoint> points() const { return points_; }
  const SweepPlan& plan() const { return plan_; }

 private:
  SweepPlan plan_;
  std::vector<Real> hertz_;
  std::vector<ResponsePoint> points_;
};

}  // namespace filtr
