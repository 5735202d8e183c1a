// The axes of a response plot: where a frequency and a level fall in a box of
// pixels, and the round values their grid lines and labels are drawn at.
//
// The frequency axis spans the sweep, linear or logarithmic as the sweep is
// spaced; a level axis spans a range of decibels (or of group delay) with the
// highest value at the top. Every position is clamped into the box, so a
// curve that leaves the range runs along its edge instead of out of the plot.
#pragma once

#include <string>
#include <vector>

#include "analysis/frequency_sweep.hpp"

namespace filtr {

struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class FrequencyAxis {
 public:
  FrequencyAxis(const SweepPlan& plan, int left, int right);

  // The column of a frequency, clamped to the axis.
  int XOf(Real hertz) const;
  // Whether the frequency lies within the sweep, ends included.
  bool Contains(Real hertz) const;
  // Round frequencies in MHz within the sweep: steps of 1, 2 or 5 times a
  // power of ten, about `count` of them on a linear axis; 1, 2 and 5 of every
  // decade on a logarithmic one, or when it spans more than `count` decades,
  // powers of ten that many decades apart as keep them to about `count`.
  std::vector<Real> TicksMHz(int count) const;
  // The distance between those ticks on a linear axis, for their labels; 0
  // on a logarithmic one, whose labels show each tick's own value.
  Real TickStepMHz(int count) const;

 private:
  Real Fraction(Real hertz) const;

  SweepPlan plan_;
  int left_;
  int right_;
};

class LevelAxis {
 public:
  // `highest` at pixel row top, `lowest` at bottom.
  LevelAxis(Real highest, Real lowest, int top, int bottom);

  int YOf(Real level) const;
  // The multiples of step within the range, from the top.
  std::vector<Real> Ticks(Real step) const;
  Real highest() const { return highest_; }
  Real lowest() const { return lowest_; }

 private:
  Real highest_;
  Real lowest_;
  int top_;
  int bottom_;
};

// A tick's label with as few decimals (up to 3) as show its value: "50",
// "12.5", "0.25". A value that needs more, or lies below 1e-4 or at 1e7 and
// above, is written with the fewest significant digits (up to 6) that show
// it, with an exponent when it is that large or small ("2e+80", "5e-07").
std::string TickText(Real value);

// A tick's label on an axis whose ticks lie `step` apart: as many decimals as
// the step needs, so that neighbouring ticks differ ("5000.0000002" beside
// "5000.0000004"), and beyond 1e-4 to 1e7 as many significant digits,
// with an exponent. A step of 0 is TickText(value).
std::string TickText(Real value, Real step);

// The smallest of 1, 2 and 5 times a power of ten that is at least `value`
// (above 0).
Real RoundStepAbove(Real value);

}  // namespace filtr
