// Nonlinear least squares by Levenberg–Marquardt: the x that minimises the
// sum of squares of r(x), from a start, by damped Gauss–Newton steps
//
//   (JᵀJ + λ·D)·δ = −Jᵀr,
//
// with J the Jacobian of r at x and D either diag(JᵀJ) (Marquardt's scaling,
// for unknowns of unlike sizes) or the identity. A step is taken only when it
// lowers the sum of squares; then λ falls, else it rises and the step is
// tried again, a limited number of times per iteration. A step can be bounded
// in its largest unknown, each unknown clipped or the whole step shortened,
// and the unknowns can be held within bounds (a step is projected onto them).
//
// The solve ends when the problem says it is done, the sum of squares is 0
// or not finite, no step lowers it, it falls by less than the relative
// decrease asked, or the iterations are used up; the result says which. The
// linear solves are Eigen's (LDLᵀ of the damped normal matrix).
#pragma once

#include <Eigen/Dense>
#include <limits>
#include <span>
#include <vector>

#include "base/real.hpp"

namespace filtr {

using Vector = Eigen::VectorXd;
using Matrix = Eigen::MatrixXd;

// A vector of values as the solver's vector, and back.
inline Vector AsVector(std::span<const Real> values) {
  return Eigen::Map<const Vector>(values.data(), static_cast<Eigen::Index>(values.size()));
}

inline std::vector<Real> AsValues(const Vector& x) {
  return {x.data(), x.data() + x.size()};
}

class LeastSquaresProblem {
 public:
  virtual ~LeastSquaresProblem() = default;

  virtual Vector Residuals(const Vector& x) const = 0;
  // The Jacobian at x, whose residuals are r: by default forward differences
  // of kDifferenceStep in each unknown.
  virtual Matrix Jacobian(const Vector& x, const Vector& r) const;
  // Whether x, with its residuals r, needs no further step; `costs` are the
  // sums of squares so far, the last r's.
  virtual bool Done(const Vector& /*r*/, std::span<const Real> /*costs*/) const { return false; }

  static constexpr Real kDifferenceStep = 1e-6;
};

enum class DampingScale { Diagonal, Identity };
enum class StepBound { EachUnknown, WholeStep };

struct LevenbergMarquardtSettings {
  DampingScale scale = DampingScale::Diagonal;
  // λ of the first step; with the identity, times the mean of diag(JᵀJ).
  Real firstDamping = 1e-3;
  Real raise = 10;  // λ after a step that does not lower the sum of squares
  Real lower = 10;  // λ after one that does, down to leastDamping
  Real leastDamping = 1e-9;
  Real mostDamping = std::numeric_limits<Real>::infinity();  // a step is given up at it
  int attempts = 8;                                          // steps tried per iteration
  StepBound bound = StepBound::EachUnknown;
  Real largestStep = std::numeric_limits<Real>::infinity();  // in any unknown
  int maxIterations = 100;
  // The solve has converged when a step lowers the sum of squares by less
  // than this fraction of it.
  Real relativeDecrease = 0;
};

// Bounds of the unknowns: empty, or of the size of x.
struct LeastSquaresBounds {
  Vector lowest, highest;
};

enum class LeastSquaresStop { Done, ZeroCost, NotFinite, NoDescent, Converged, Iterations };

struct LeastSquaresFit {
  Vector x;
  Vector r;
  Real cost = 0;       // the sum of squares of r
  int iterations = 0;  // Jacobians evaluated
  LeastSquaresStop stop = LeastSquaresStop::Iterations;
};

// The sum of squares, infinite when it is not finite.
Real SumOfSquares(const Vector& r);

LeastSquaresFit MinimiseLeastSquares(const LeastSquaresProblem& problem, Vector start,
                                     const LevenbergMarquardtSettings& settings,
                                     const LeastSquaresBounds& bounds = {});

}  // namespace filtr
