// The shared numeric kernels against closed forms: linear systems with known
// solutions, the classic Rosenbrock valley whose minimum is (1, 1), a line fit
// against the textbook formulas for slope and intercept, and the bounds and
// step limits the solver promises.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/levenberg_marquardt.hpp"
#include "numeric/linear_solve.hpp"

namespace filtr {
namespace {

TEST(LinearSolveTest, SolvesASystemAndRefusesASingularOne) {
  // 2x + y - z = 8, -3x - y + 2z = -11, -2x + y + 2z = -3: x = 2, y = 3, z = -1.
  MatrixOf<long double> a(3, 3);
  a << 2, 1, -1, -3, -1, 2, -2, 1, 2;
  VectorOf<long double> b(3);
  b << 8, -11, -3;
  const auto x = SolveLinear(a, b);
  ASSERT_TRUE(x);
  EXPECT_NEAR(static_cast<double>((*x)[0]), 2, 1e-15);
  EXPECT_NEAR(static_cast<double>((*x)[1]), 3, 1e-15);
  EXPECT_NEAR(static_cast<double>((*x)[2]), -1, 1e-15);

  MatrixOf<double> singular(2, 2);
  singular << 1, 2, 2, 4;
  EXPECT_FALSE(SolveLinear(singular, VectorOf<double>(VectorOf<double>::Ones(2))));
}

class Rosenbrock final : public LeastSquaresProblem {
 public:
  Vector Residuals(const Vector& x) const override {
    Vector r(2);
    r << 10 * (x[1] - x[0] * x[0]), 1 - x[0];
    return r;
  }
};

TEST(LevenbergMarquardtTest, FindsTheRosenbrockMinimumWithEitherScaling) {
  for (const DampingScale scale : {DampingScale::Diagonal, DampingScale::Identity}) {
    LevenbergMarquardtSettings settings{.scale = scale, .maxIterations = 200};
    Vector start(2);
    start << -1.2, 1;
    const LeastSquaresFit fit = MinimiseLeastSquares(Rosenbrock(), start, settings);
    EXPECT_NEAR(fit.x[0], 1, 1e-6) << static_cast<int>(scale);
    EXPECT_NEAR(fit.x[1], 1, 1e-6) << static_cast<int>(scale);
    EXPECT_LT(fit.cost, 1e-12);
  }
}

// y = a + b·t through noisy points: the least squares line of the textbook,
// b = Σ(t−t̄)(y−ȳ)/Σ(t−t̄)², a = ȳ − b·t̄.
class Line final : public LeastSquaresProblem {
 public:
  Line(std::vector<Real> t, std::vector<Real> y) : t_(std::move(t)), y_(std::move(y)) {}
  Vector Residuals(const Vector& x) const override {
    Vector r(static_cast<Eigen::Index>(t_.size()));
    for (std::size_t i = 0; i < t_.size(); ++i)
      r[static_cast<Eigen::Index>(i)] = x[0] + x[1] * t_[i] - y_[i];
    return r;
  }

 private:
  std::vector<Real> t_, y_;
};

TEST(LevenbergMarquardtTest, FitsALineAsTheClosedForm) {
  const std::vector<Real> t{0, 1, 2, 3, 4, 5};
  const std::vector<Real> y{1.1, 2.9, 5.2, 6.8, 9.1, 11.0};
  Real tMean = 0, yMean = 0;
  for (std::size_t i = 0; i < t.size(); ++i)
    tMean += t[i] / t.size(), yMean += y[i] / t.size();
  Real sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < t.size(); ++i)
    sxy += (t[i] - tMean) * (y[i] - yMean), sxx += (t[i] - tMean) * (t[i] - tMean);
  const Real slope = sxy / sxx, intercept = yMean - slope * tMean;
  const LeastSquaresFit fit =
      MinimiseLeastSquares(Line(t, y), Vector::Zero(2), {.relativeDecrease = 1e-15});
  EXPECT_NEAR(fit.x[0], intercept, 1e-7);
  EXPECT_NEAR(fit.x[1], slope, 1e-7);
}

class Parabola final : public LeastSquaresProblem {
 public:
  Vector Residuals(const Vector& x) const override { return (x.array() - 3).matrix(); }
};

TEST(LevenbergMarquardtTest, KeepsBoundsAndStepLimits) {
  // The minimum at 3 lies beyond the upper bound 2: the fit stops on it.
  const LeastSquaresFit bounded =
      MinimiseLeastSquares(Parabola(), Vector::Zero(1), {},
                           {.lowest = Vector::Constant(1, -1), .highest = Vector::Constant(1, 2)});
  EXPECT_DOUBLE_EQ(bounded.x[0], 2);

  // One iteration moves no unknown by more than the largest step, either way
  // of bounding it.
  for (const StepBound bound : {StepBound::EachUnknown, StepBound::WholeStep}) {
    const LeastSquaresFit one = MinimiseLeastSquares(
        Parabola(), Vector::Zero(2),
        {.firstDamping = 1e-9, .bound = bound, .largestStep = 0.1, .maxIterations = 1});
    EXPECT_EQ(one.iterations, 1);
    EXPECT_LE(one.x.cwiseAbs().maxCoeff(), 0.1 + 1e-15);
    EXPECT_GT(one.x.cwiseAbs().minCoeff(), 0.09);
    EXPECT_EQ(one.stop, LeastSquaresStop::Iterations);
  }
}

TEST(LevenbergMarquardtTest, StopsWhenNoStepLowersTheCostOrTheCostIsNotFinite) {
  class Flat final : public LeastSquaresProblem {
   public:
    Vector Residuals(const Vector&) const override { return Vector::Ones(1); }
  };
  EXPECT_EQ(MinimiseLeastSquares(Flat(), Vector::Zero(1), {}).stop, LeastSquaresStop::NoDescent);
  class Broken final : public LeastSquaresProblem {
   public:
    Vector Residuals(const Vector&) const override { return Vector::Constant(1, NAN); }
  };
  const LeastSquaresFit broken = MinimiseLeastSquares(Broken(), Vector::Zero(1), {});
  EXPECT_EQ(broken.stop, LeastSquaresStop::NotFinite);
  EXPECT_EQ(broken.iterations, 0);
}

}  // namespace
}  // namespace filtr
