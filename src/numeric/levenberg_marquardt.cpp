#include "numeric/levenberg_marquardt.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace filtr {

namespace {

// Marquardt's scaling keeps a zero column from leaving the matrix singular.
constexpr Real kLeastScale = 1e-12;

Vector Bounded(Vector step, const LevenbergMarquardtSettings& s) {
  if (!std::isfinite(s.largestStep))
    return step;
  if (s.bound == StepBound::EachUnknown)
    return step.cwiseMax(-s.largestStep).cwiseMin(s.largestStep);
  const Real largest = step.size() > 0 ? step.cwiseAbs().maxCoeff() : 0;
  if (largest > s.largestStep)
    step *= s.largestStep / largest;
  return step;
}

Vector WithinBounds(Vector x, const LeastSquaresBounds& b) {
  if (b.lowest.size() > 0)
    x = x.cwiseMax(b.lowest);
  if (b.highest.size() > 0)
    x = x.cwiseMin(b.highest);
  return x;
}

// The iteration's state: where it is and how damped its next step is.
struct Descent {
  Vector x;
  Vector r;
  Real cost;
  std::optional<Real> damping;
};

// One step from d.x that lowers the sum of squares, λ raised until one does;
// false when none does within the settings' attempts and damping.
bool Descend(const LeastSquaresProblem& problem, const Matrix& jacobian,
             const LevenbergMarquardtSettings& s, const LeastSquaresBounds& b, Descent& d) {
  const Matrix normal = jacobian.transpose() * jacobian;
  const Vector gradient = -(jacobian.transpose() * d.r);
  if (!d.damping) {
    d.damping = s.scale == DampingScale::Identity
                    ? s.firstDamping * normal.trace() / std::max<Eigen::Index>(d.x.size(), 1)
                    : s.firstDamping;
  }
  Real& damping = *d.damping;
  for (int attempt = 0; attempt < s.attempts && damping < s.mostDamping; ++attempt) {
    Matrix damped = normal;
    if (s.scale == DampingScale::Identity)
      damped.diagonal().array() += damping;
    else
      damped.diagonal().array() += damping * (normal.diagonal().array() + kLeastScale);
    const Vector step = Bounded(damped.ldlt().solve(gradient), s);
    Vector trial = WithinBounds(d.x + step, b);
    Vector tried = problem.Residuals(trial);
    const Real tryCost = SumOfSquares(tried);
    if (tryCost < d.cost) {
      d.x = std::move(trial);
      d.r = std::move(tried);
      d.cost = tryCost;
      damping = std::max(damping / s.lower, s.leastDamping);
      return true;
    }
    damping *= s.raise;
  }
  return false;
}

}  // namespace

Matrix LeastSquaresProblem::Jacobian(const Vector& x, const Vector& r) const {
  Matrix jacobian(r.size(), x.size());
  Vector moved = x;
  for (Eigen::Index j = 0; j < x.size(); ++j) {
    moved[j] = x[j] + kDifferenceStep;
    jacobian.col(j) = (Residuals(moved) - r) / kDifferenceStep;
    moved[j] = x[j];
  }
  return jacobian;
}

Real SumOfSquares(const Vector& r) {
  const Real sum = r.squaredNorm();
  return std::isfinite(sum) ? sum : std::numeric_limits<Real>::infinity();
}

LeastSquaresFit MinimiseLeastSquares(const LeastSquaresProblem& problem, Vector start,
                                     const LevenbergMarquardtSettings& settings,
                                     const LeastSquaresBounds& bounds) {
  Descent d{.x = WithinBounds(std::move(start), bounds), .r = {}, .cost = 0, .damping = {}};
  d.r = problem.Residuals(d.x);
  d.cost = SumOfSquares(d.r);
  std::vector<Real> costs{d.cost};
  LeastSquaresFit fit;
  while (true) {
    if (!std::isfinite(d.cost)) {
      fit.stop = LeastSquaresStop::NotFinite;
      break;
    }
    if (problem.Done(d.r, costs)) {
      fit.stop = LeastSquaresStop::Done;
      break;
    }
    if (d.cost == 0) {
      fit.stop = LeastSquaresStop::ZeroCost;
      break;
    }
    if (fit.iterations >= settings.maxIterations) {
      fit.stop = LeastSquaresStop::Iterations;
      break;
    }
    ++fit.iterations;
    const Real before = d.cost;
    if (!Descend(problem, problem.Jacobian(d.x, d.r), settings, bounds, d)) {
      fit.stop = LeastSquaresStop::NoDescent;
      break;
    }
    costs.push_back(d.cost);
    if (before - d.cost < settings.relativeDecrease * before) {
      fit.stop = LeastSquaresStop::Converged;
      break;
    }
  }
  fit.x = std::move(d.x);
  fit.r = std::move(d.r);
  fit.cost = d.cost;
  return fit;
}

}  // namespace filtr
