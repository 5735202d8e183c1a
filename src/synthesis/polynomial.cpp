#include "synthesis/polynomial.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>
#include <utility>

namespace filtr {

namespace {

constexpr int kAberthIterations = 200;
constexpr int kPolishSteps = 3;  // in long double, after the iteration
// Newton steps in quadruple precision from the long double roots; each
// doubles the digits.
constexpr int kQuadPolishSteps = 2;
// Steps this small are rounding; the Newton steps after the iteration take
// the roots the rest of the way.
constexpr Wide kConverged = 1e-15L;
constexpr int kStagnantIterations = 20;

// p(s) and p'(s) by Horner's rule.
void ValueAndSlope(const std::vector<Wide>& c, WideComplex s, WideComplex& p, WideComplex& dp) {
  p = c.back();
  dp = 0;
  for (int k = static_cast<int>(c.size()) - 2; k >= 0; --k) {
    dp = dp * s + p;
    p = p * s + c[k];
  }
}

// Starting points after Bini: the upper convex hull of the points
// (k, log|c_k|) splits the roots into groups of like modulus, a segment from
// k to m holding m − k roots of modulus (|c_k|/|c_m|)^(1/(m − k)); each group
// on its circle, turned off the real axis so that no two start as conjugates.
std::vector<WideComplex> StartingPoints(const std::vector<Wide>& c) {
  const int n = static_cast<int>(c.size()) - 1;
  std::vector<int> hull;
  const auto height = [&](int k) {
    return c[k] == 0 ? -std::numeric_limits<Wide>::infinity() : std::log(std::abs(c[k]));
  };
  for (int k = 0; k <= n; ++k) {
    if (!std::isfinite(height(k)))
      continue;
    while (hull.size() >= 2) {
      const int a = hull[hull.size() - 2], b = hull.back();
      // b lies on or below the line from a to k: not on the upper hull.
      if ((height(b) - height(a)) * (k - a) <= (height(k) - height(a)) * (b - a))
        hull.pop_back();
      else
        break;
    }
    hull.push_back(k);
  }
  std::vector<WideComplex> z;
  z.reserve(n);
  // Roots at 0 (leading zero coefficients) start near it.
  for (int k = 0; k < hull.front(); ++k)
    z.push_back(std::polar(Wide(1e-3), Wide(0.4) + k));
  for (std::size_t i = 0; i + 1 < hull.size(); ++i) {
    const int from = hull[i], to = hull[i + 1], count = to - from;
    const Wide radius = std::exp((height(from) - height(to)) / count);
    for (int j = 0; j < count; ++j) {
      const Wide angle = 2 * std::numbers::pi_v<Wide> * (Wide(j) / count + Wide(i) / n) + 0.4L;
      z.push_back(std::polar(radius, angle));
    }
  }
  return z;
}

// Every root of the polynomial of these coefficients, in long double.
std::vector<WideComplex> AberthRoots(const std::vector<Wide>& c) {
  const int n = static_cast<int>(c.size()) - 1;
  if (n < 1)
    return {};
  std::vector<WideComplex> z = StartingPoints(c);
  Wide smallestStep = std::numeric_limits<Wide>::infinity();
  int lastProgress = 0;
  for (int iteration = 0; iteration < kAberthIterations; ++iteration) {
    Wide largestStep = 0;
    for (int i = 0; i < n; ++i) {
      WideComplex p, dp;
      ValueAndSlope(c, z[i], p, dp);
      if (p == WideComplex(0))
        continue;
      const WideComplex ratio = p / dp;
      WideComplex repulsion = 0;
      for (int j = 0; j < n; ++j) {
        if (j != i)
          repulsion += Wide(1) / (z[i] - z[j]);
      }
      const WideComplex step = ratio / (Wide(1) - ratio * repulsion);
      z[i] -= step;
      largestStep = std::max(largestStep, std::abs(step) / std::max(Wide(1), std::abs(z[i])));
    }
    // Done when the steps are rounding, or when they no longer shrink: the
    // polynomial's own rounding then limits the roots, and the Newton steps
    // of the caller's precision take them further.
    if (largestStep < kConverged)
      break;
    if (largestStep < smallestStep * Wide(0.9)) {
      smallestStep = largestStep;
      lastProgress = iteration;
    } else if (iteration - lastProgress > kStagnantIterations) {
      break;
    }
  }
  for (WideComplex& root : z) {
    for (int step = 0; step < kPolishSteps; ++step) {
      WideComplex p, dp;
      ValueAndSlope(c, root, p, dp);
      if (dp == WideComplex(0))
        break;
      root -= p / dp;
    }
  }
  return z;
}

Wide Magnitude(Wide x) {
  return std::abs(x);
}

Quad Magnitude(Quad x) {
  return Abs(x);
}

}  // namespace

QuadComplex operator+(QuadComplex a, QuadComplex b) {
  return {a.re + b.re, a.im + b.im};
}

QuadComplex operator-(QuadComplex a, QuadComplex b) {
  return {a.re - b.re, a.im - b.im};
}

QuadComplex operator*(QuadComplex a, QuadComplex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

QuadComplex operator/(QuadComplex a, QuadComplex b) {
  const Quad d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

Quad Abs(Quad x) {
  return x < 0 ? -x : x;
}

// Newton's steps from the extended-precision root; each doubles the digits.
Quad Sqrt(Quad x) {
  if (!(x > 0))
    return 0;
  Quad y = std::sqrt(static_cast<Wide>(x));
  for (int step = 0; step < 2; ++step)
    y = (y + x / y) / 2;
  return y;
}

QuadComplex Sqrt(QuadComplex z) {
  const Quad modulus = Sqrt(z.re * z.re + z.im * z.im);
  const Quad re = Sqrt((modulus + z.re) / 2);
  const Quad im = Sqrt((modulus - z.re) / 2);
  return {re, z.im < 0 ? -im : im};
}

template <typename Scalar>
Polynomial<Scalar>::Polynomial(std::vector<Scalar> coefficients) : c_(std::move(coefficients)) {
  if (c_.empty())
    c_.push_back(0);
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::FromRoots(const std::vector<Complex>& roots) {
  using C = ComplexOf<Scalar>;
  std::vector<Complex> c{C::Of(1)};
  for (const Complex& r : roots) {
    c.push_back(C::Of(0));
    for (std::size_t k = c.size() - 1; k > 0; --k)
      c[k] = c[k - 1] - r * c[k];
    if constexpr (std::is_same_v<Scalar, Wide>)
      c[0] = -r * c[0];
    else
      c[0] = C::Of(0) - r * c[0];
  }
  std::vector<Scalar> real(c.size());
  for (std::size_t k = 0; k < c.size(); ++k)
    real[k] = C::Real(c[k]);
  return Polynomial(std::move(real));
}

template <typename Scalar>
typename Polynomial<Scalar>::Complex Polynomial<Scalar>::At(Complex s) const {
  using C = ComplexOf<Scalar>;
  Complex p = C::Of(c_.back());
  for (int k = Degree() - 1; k >= 0; --k) {
    if constexpr (std::is_same_v<Scalar, Wide>)
      p = p * s + c_[k];  // the real part alone: a zero imaginary part keeps its sign
    else
      p = p * s + C::Of(c_[k]);
  }
  return p;
}

template <typename Scalar>
Scalar Polynomial<Scalar>::At(Scalar s) const {
  Scalar p = c_.back();
  for (int k = Degree() - 1; k >= 0; --k)
    p = p * s + c_[k];
  return p;
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::Mirrored() const {
  std::vector<Scalar> c = c_;
  for (std::size_t k = 1; k < c.size(); k += 2)
    c[k] = -c[k];
  return Polynomial(std::move(c));
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::Even() const {
  std::vector<Scalar> c = c_;
  for (std::size_t k = 1; k < c.size(); k += 2)
    c[k] = 0;
  return Polynomial(std::move(c)).Trimmed(0);
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::Odd() const {
  std::vector<Scalar> c = c_;
  for (std::size_t k = 0; k < c.size(); k += 2)
    c[k] = 0;
  return Polynomial(std::move(c)).Trimmed(0);
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::Truncated(int degree) const {
  std::vector<Scalar> c(c_.begin(), c_.begin() + std::min<int>(degree + 1, c_.size()));
  return Polynomial(std::move(c));
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::operator+(const Polynomial& other) const {
  std::vector<Scalar> c(std::max(c_.size(), other.c_.size()), 0);
  for (std::size_t k = 0; k < c.size(); ++k)
    c[k] = (*this)[static_cast<int>(k)] + other[static_cast<int>(k)];
  return Polynomial(std::move(c));
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::operator-(const Polynomial& other) const {
  std::vector<Scalar> c(std::max(c_.size(), other.c_.size()), 0);
  for (std::size_t k = 0; k < c.size(); ++k)
    c[k] = (*this)[static_cast<int>(k)] - other[static_cast<int>(k)];
  return Polynomial(std::move(c));
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::TimesS(Scalar factor) const {
  std::vector<Scalar> c(c_.size() + 1, 0);
  for (std::size_t k = 0; k < c_.size(); ++k)
    c[k + 1] = factor * c_[k];
  return Polynomial(std::move(c));
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::operator*(const Polynomial& other) const {
  std::vector<Scalar> c(c_.size() + other.c_.size() - 1, 0);
  for (std::size_t i = 0; i < c_.size(); ++i)
    for (std::size_t j = 0; j < other.c_.size(); ++j)
      c[i + j] += c_[i] * other.c_[j];
  return Polynomial(std::move(c));
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::operator*(Scalar factor) const {
  std::vector<Scalar> c = c_;
  for (Scalar& x : c)
    x *= factor;
  return Polynomial(std::move(c));
}

template <typename Scalar>
Polynomial<Scalar> Polynomial<Scalar>::Trimmed(Scalar relative) const {
  Scalar largest = 0;
  for (Scalar x : c_)
    largest = std::max(largest, Magnitude(x));
  std::vector<Scalar> c = c_;
  while (c.size() > 1 && Magnitude(c.back()) <= relative * largest)
    c.pop_back();
  return Polynomial(std::move(c));
}

template <typename Scalar>
std::vector<typename Polynomial<Scalar>::Complex> Polynomial<Scalar>::Roots() const {
  if (Degree() < 1)
    return {};
  if constexpr (std::is_same_v<Scalar, Wide>) {
    return AberthRoots(c_);
  } else {
    std::vector<Wide> rounded;
    for (const Scalar c : c_)
      rounded.push_back(static_cast<Wide>(c));
    std::vector<Complex> roots;
    for (const WideComplex& estimate : AberthRoots(rounded))
      roots.push_back(Polished(ComplexOf<Scalar>::Of(estimate.real(), estimate.imag())));
    return roots;
  }
}

template <typename Scalar>
typename Polynomial<Scalar>::Complex Polynomial<Scalar>::Polished(Complex z) const {
  using C = ComplexOf<Scalar>;
  for (int step = 0; step < kQuadPolishSteps; ++step) {
    Complex value = C::Of(c_.back()), slope = C::Of(0);
    for (int k = Degree() - 1; k >= 0; --k) {
      slope = slope * z + value;
      value = value * z + C::Of(c_[k]);
    }
    if (C::IsZero(slope))
      break;
    z = z - value / slope;
  }
  return z;
}

template class Polynomial<Wide>;
template class Polynomial<Quad>;

}  // namespace filtr
