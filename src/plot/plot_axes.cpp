#include "plot/plot_axes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/number_format.hpp"
#include "base/units.hpp"

namespace filtr {

namespace {

constexpr std::array<Real, 3> kRoundMantissas = {1, 2, 5};
// Within this share of a step, a tick at the end of the range still counts.
constexpr Real kTickSlack = 1e-9;

int Clamped(Real position, int low, int high) {
  if (!(position >= low))  // also NaN
    return low;
  if (position > high)
    return high;
  return static_cast<int>(std::lround(position));
}

constexpr int kMostTickDecimals = 3;

}  // namespace

std::string TickText(Real value) {
  int decimals = 0;
  for (Real scaled = value; decimals < kMostTickDecimals; ++decimals, scaled *= 10) {
    if (std::abs(scaled - std::round(scaled)) <= kTickSlack * std::max(1.0, std::abs(scaled)))
      break;
  }
  return TextFromReal(value, 0, decimals);
}

Real RoundStepAbove(Real value) {
  const Real decade = std::pow(10.0, std::floor(std::log10(value)));
  for (const Real m : kRoundMantissas) {
    if (m * decade >= value * (1 - kTickSlack))
      return m * decade;
  }
  return 10 * decade;
}

FrequencyAxis::FrequencyAxis(const SweepPlan& plan, int left, int right)
    : plan_(plan), left_(left), right_(right) {}

Real FrequencyAxis::Fraction(Real hertz) const {
  const Real mhz = hertz / kHertzPerMHz;
  if (plan_.scale == SweepScale::Logarithmic)
    return std::log(mhz / plan_.startMHz) / std::log(plan_.stopMHz / plan_.startMHz);
  return (mhz - plan_.startMHz) / (plan_.stopMHz - plan_.startMHz);
}

int FrequencyAxis::XOf(Real hertz) const {
  return Clamped(left_ + Fraction(hertz) * (right_ - left_), left_, right_);
}

std::vector<Real> FrequencyAxis::TicksMHz(int count) const {
  std::vector<Real> ticks;
  const Real low = plan_.startMHz * (1 - kTickSlack);
  const Real high = plan_.stopMHz * (1 + kTickSlack);
  if (plan_.scale == SweepScale::Logarithmic) {
    for (Real decade = std::pow(10.0, std::floor(std::log10(plan_.startMHz))); decade <= high;
         decade *= 10) {
      for (const Real m : kRoundMantissas) {
        if (m * decade >= low && m * decade <= high)
          ticks.push_back(m * decade);
      }
    }
    return ticks;
  }
  const Real step = RoundStepAbove((plan_.stopMHz - plan_.startMHz) / count);
  for (Real k = std::ceil(low / step); k * step <= high; ++k)
    ticks.push_back(k * step);
  return ticks;
}

LevelAxis::LevelAxis(Real highest, Real lowest, int top, int bottom)
    : highest_(highest), lowest_(lowest), top_(top), bottom_(bottom) {}

int LevelAxis::YOf(Real level) const {
  const Real fraction = (highest_ - level) / (highest_ - lowest_);
  if (std::isnan(fraction))
    return bottom_;
  return Clamped(top_ + fraction * (bottom_ - top_), top_, bottom_);
}

std::vector<Real> LevelAxis::Ticks(Real step) const {
  std::vector<Real> ticks;
  for (Real k = std::floor(highest_ / step + kTickSlack); k * step >= lowest_ - step * kTickSlack;
       --k)
    ticks.push_back(k * step);
  return ticks;
}

}  // namespace filtr
