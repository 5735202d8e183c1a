// A frequency sweep and the ladder's response at each of its points.
//
// A SweepPlan names the frequencies: `points` of them from `startMHz` to
// `stopMHz`, equally spaced or in equal ratios. A ResponseTable works out the
// frequencies and holds room for the points once, so that computing a sweep
// (again and again, for a benchmark or another set of Qs) allocates nothing.
#pragma once

#include <optional>
#include <span>
#include <string_view>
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

// Why a plan cannot be swept, or nothing: the start must be above 0, the stop
// finite and above the start, and the count within its limits.
std::optional<std::string_view> CheckSweep(const SweepPlan& plan);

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
