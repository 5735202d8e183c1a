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
constexpr int kMostTickDigits = 6;
// The decades written in fixed point, from 1e-4 to 9999999.
constexpr int kLeastFixedDecade = -4;
constexpr int kMostFixedDecade = 6;
// More digits than a double holds tell nothing apart.
constexpr int kMostStepDigits = 17;

// The power of ten of the value's leading digit (999.9999999999 counts as
// 1000).
int DecadeOf(Real value) {
  return static_cast<int>(std::floor(std::log10(std::abs(value)) + kTickSlack));
}

// The power of ten of a step between ticks, which is 1, 2 or 5 times it; a
// tenth of a decade absorbs any rounding.
int StepDecadeOf(Real step) {
  constexpr Real kStepSlack = 0.1;
  return static_cast<int>(std::floor(std::log10(step) + kStepSlack));
}

bool ShowsValue(Real scaled) {
  return std::abs(scaled - std::round(scaled)) <= kTickSlack * std::max(1.0, std::abs(scaled));
}

// The fewest decimals, up to kMostTickDecimals, that show the value; -1 when
// none do.
int OwnDecimals(Real value) {
  Real scaled = value;
  for (int decimals = 0; decimals <= kMostTickDecimals; ++decimals, scaled *= 10) {
    if (ShowsValue(scaled))
      return decimals;
  }
  return -1;
}

// The fewest significant digits, up to kMostTickDigits, that show the value.
int OwnDigits(Real value) {
  const Real unit = std::pow(10.0, DecadeOf(value));
  for (int digits = 1; digits < kMostTickDigits; ++digits) {
    if (ShowsValue(value / unit * std::pow(10.0, digits - 1)))
      return digits;
  }
  return kMostTickDigits;
}

}  // namespace

std::string TickText(Real value) {
  return TickText(value, 0);
}

std::string TickText(Real value, Real step) {
  if (value == 0)
    return "0";
  if (!std::isfinite(value))
    return SignificantText(value, 1);
  const int decade = DecadeOf(value);
  const int decimals = step > 0 ? std::max(0, -StepDecadeOf(step)) : OwnDecimals(value);
  if (decimals >= 0 && decade >= kLeastFixedDecade && decade <= kMostFixedDecade)
    return FixedText(value, decimals);
  const int digits =
      step > 0 ? std::clamp(decade - StepDecadeOf(step) + 1, 1, kMostStepDigits) : OwnDigits(value);
  return SignificantText(value, digits);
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

bool FrequencyAxis::Contains(Real hertz) const {
  const Real fraction = Fraction(hertz);
  return fraction >= 0 && fraction <= 1;
}

std::vector<Real> FrequencyAxis::TicksMHz(int count) const {
  std::vector<Real> ticks;
  if (plan_.scale == SweepScale::Logarithmic) {
    const Real low = plan_.startMHz * (1 - kTickSlack);
    const Real high = plan_.stopMHz * (1 + kTickSlack);
    const Real decades = std::log10(plan_.stopMHz / plan_.startMHz);
    const int stride = decades <= count ? 1 : static_cast<int>(std::ceil(decades / count));
    for (int power = static_cast<int>(std::floor(std::log10(plan_.startMHz)));; power += stride) {
      const Real decade = std::pow(10.0, power);
      if (decade > high)
        break;
      for (const Real m : kRoundMantissas) {
        if (m * decade >= low && m * decade <= high && (stride == 1 || m == 1))
          ticks.push_back(m * decade);
      }
    }
    return ticks;
  }
  const Real step = TickStepMHz(count);
  // The slack is a share of the step, which may be far below the frequencies.
  const Real low = plan_.startMHz - step * kTickSlack;
  const Real high = plan_.stopMHz + step * kTickSlack;
  // The count bounds the loop even where k + 1 would round back to k.
  for (Real k = std::ceil(low / step);
       k * step <= high && ticks.size() <= static_cast<std::size_t>(count); ++k)
    ticks.push_back(k * step);
  return ticks;
}

Real FrequencyAxis::TickStepMHz(int count) const {
  if (plan_.scale == SweepScale::Logarithmic)
    return 0;
  return RoundStepAbove((plan_.stopMHz - plan_.startMHz) / count);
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
