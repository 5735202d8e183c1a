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
// A root whose step is this small (relative to it, or to 1 when it is
// smaller) is close enough for the Newton steps after the iteration, which
// double its digits each.
constexpr double kConverged = 1e-12;
// The iteration ends when its largest step has not shrunk for this many
// iterations, or for kStagnantNearIterations once it is below kNear: the
// rounding of the coefficients in double then holds the roots.
constexpr int kStagnantIterations = 20;
constexpr int kStagnantNearIterations = 3;
constexpr double kNear = 1e-4;
// Newton steps in the polynomial's precision: two from an estimate to
// extended precision (Polished); from the double roots of the iteration at
// least two, and none after a step below kPolished times the root (Wide's
// own rounding for Wide), which leaves an error of the order of its square,
// nor after a Wide step below kNoisy no smaller than the one before it (a
// slower step above that is still converging: a double root, or a slope off
// by the rounding of double); at most twelve, for a double root
// (the reflection zeros of a Legendre response, in x = −s²) halves its error
// with each.
constexpr int kExtendedPolishSteps = 2;
constexpr int kFewestPolishSteps = 2;
constexpr int kMostPolishSteps = 12;
constexpr double kPolished = 1e-20;
constexpr double kPolishedWide = 1e-18;  // ten units in the last place of Wide
// In Wide, whose value's rounding is near the slope's, a step at most this
// times the root that is no smaller than the one before it is that rounding.
constexpr double kNoisy = 1e-15;

using Complex = std::complex<double>;

// The size of a complex number to a few digits, for the tests of the steps.
double RoughSize(Complex z) {
  return std::abs(z.real()) + std::abs(z.imag());
}

double RoughSize(WideComplex z) {
  return static_cast<double>(std::abs(z.real()) + std::abs(z.imag()));
}

double RoughSize(FineComplex z) {
  return std::abs(z.re.hi()) + std::abs(z.im.hi());
}

double RoughSize(QuadComplex z) {
  return static_cast<double>(Abs(z.re) + Abs(z.im));
}

// p(s) and p'(s) by Horner's rule.
void ValueAndSlope(const std::vector<double>& c, Complex s, Complex& p, Complex& dp) {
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
std::vector<Complex> StartingPoints(const std::vector<double>& c) {
  const int n = static_cast<int>(c.size()) - 1;
  std::vector<int> hull;
  const auto height = [&](int k) {
    return c[k] == 0 ? -std::numeric_limits<double>::infinity() : std::log(std::abs(c[k]));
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
  std::vector<Complex> z;
  z.reserve(n);
  // Roots at 0 (leading zero coefficients) start near it.
  for (int k = 0; k < hull.front(); ++k)
    z.push_back(std::polar(1e-3, 0.4 + k));
  for (std::size_t i = 0; i + 1 < hull.size(); ++i) {
    const int from = hull[i], to = hull[i + 1], count = to - from;
    const double radius = std::exp((height(from) - height(to)) / count);
    for (int j = 0; j < count; ++j) {
      const double angle = 2 * std::numbers::pi * (double(j) / count + double(i) / n) + 0.4;
      z.push_back(std::polar(radius, angle));
    }
  }
  return z;
}

// Every root of the polynomial of these coefficients, in double.
std::vector<Complex> AberthRoots(const std::vector<double>& c) {
  const int n = static_cast<int>(c.size()) - 1;
  if (n < 1)
    return {};
  std::vector<Complex> z = StartingPoints(c);
  double smallestStep = std::numeric_limits<double>::infinity();
  int lastProgress = 0;
  // A root whose step falls below kConverged stays where it is.
  std::vector<bool> settled(n, false);
  for (int iteration = 0; iteration < kAberthIterations; ++iteration) {
    double largestStep = 0;
    for (int i = 0; i < n; ++i) {
      if (settled[i])
        continue;
      Complex p, dp;
      ValueAndSlope(c, z[i], p, dp);
      if (p == Complex(0)) {
        settled[i] = true;
        continue;
      }
      const Complex ratio = p / dp;
      Complex repulsion = 0;
      for (int j = 0; j < n; ++j) {
        if (j != i)
          repulsion += 1.0 / (z[i] - z[j]);
      }
      const Complex step = ratio / (1.0 - ratio * repulsion);
      z[i] -= step;
      const double relative = RoughSize(step) / std::max(1.0, RoughSize(z[i]));
      settled[i] = relative < kConverged;
      largestStep = std::max(largestStep, relative);
    }
    // Done when every root has settled, or when the steps no longer shrink:
    // the polynomial's rounding in double then limits the roots, and the
    // Newton steps of the caller's precision take them further.
    if (largestStep < kConverged)
      break;
    if (largestStep < smallestStep * 0.9) {
      smallestStep = largestStep;
      lastProgress = iteration;
    } else if (iteration - lastProgress >
               (smallestStep < kNear ? kStagnantNearIterations : kStagnantIterations)) {
      break;
    }
  }
  return z;
}

// For each estimate above the real axis, the index of the estimate below it
// nearest its conjugate, and for that one the index of its partner; −1 for
// the others (the real roots, and any left without a partner). A polynomial
// with real coefficients has the conjugate of each root as a root: the
// partner is polished and its mate taken as its conjugate.
std::vector<int> ConjugateMates(const std::vector<Complex>& z) {
  const int n = static_cast<int>(z.size());
  std::vector<int> mate(n, -1);
  for (int i = 0; i < n; ++i) {
    if (!(z[i].imag() > 0))
      continue;
    int nearest = -1;
    double distance = z[i].imag();  // nearer than the real axis
    for (int j = 0; j < n; ++j) {
      if (z[j].imag() < 0 && mate[j] < 0 && std::abs(z[j] - std::conj(z[i])) < distance) {
        nearest = j;
        distance = std::abs(z[j] - std::conj(z[i]));
      }
    }
    if (nearest >= 0) {
      mate[i] = nearest;
      mate[nearest] = i;
    }
  }
  return mate;
}

// The principal square root of a complex number of Fine or Quad.
template <typename ComplexNumber>
ComplexNumber PrincipalRoot(ComplexNumber z) {
  const auto modulus = Sqrt(z.re * z.re + z.im * z.im);
  const auto re = Sqrt((modulus + z.re) / 2);
  const auto im = Sqrt((modulus - z.re) / 2);
  return {re, z.im < 0 ? -im : im};
}

Wide Magnitude(Wide x) {
  return std::abs(x);
}

Fine Magnitude(Fine x) {
  return Abs(x);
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
  return PrincipalRoot(z);
}

FineComplex Sqrt(FineComplex z) {
  return PrincipalRoot(z);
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
typename Polynomial<Scalar>::Complex Polynomial<Scalar>::AtImaginary(Scalar omega) const {
  using C = ComplexOf<Scalar>;
  Scalar re = c_.back(), im = 0;
  for (int k = Degree() - 1; k >= 0; --k) {
    const Scalar timesOmega = re * omega;
    re = -(im * omega) + c_[k];
    im = timesOmega;
  }
  return C::Of(re, im);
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
  std::vector<double> rounded;
  for (const Scalar c : c_)
    rounded.push_back(static_cast<double>(c));
  using C = ComplexOf<Scalar>;
  const double polished = std::is_same_v<Scalar, Wide> ? kPolishedWide : kPolished;
  // Newton's steps with the value in this precision and the slope in double:
  // each gains at least the slope's digits, and doubles them while the error
  // is above those.
  const auto polish = [&](std::complex<double> estimate) {
    Complex z = C::Of(estimate.real(), estimate.imag());
    double previous = std::numeric_limits<double>::infinity();
    for (int step = 0; step < kMostPolishSteps; ++step) {
      std::complex<double> value, slope;
      ValueAndSlope(rounded, {static_cast<double>(C::Real(z)), static_cast<double>(C::Imag(z))},
                    value, slope);
      if (slope == std::complex<double>(0))
        break;
      const std::complex<double> inverse = 1.0 / slope;
      const Complex change = At(z) * C::Of(inverse.real(), inverse.imag());
      z = z - change;
      const double size = RoughSize(change);
      if (step + 1 >= kFewestPolishSteps &&
          (size <= polished * RoughSize(z) ||
           (std::is_same_v<Scalar, Wide> && size >= previous && size <= kNoisy * RoughSize(z))))
        break;
      previous = size;
    }
    return z;
  };
  const std::vector<std::complex<double>> estimates = AberthRoots(rounded);
  const std::vector<int> mates = ConjugateMates(estimates);
  std::vector<Complex> roots(estimates.size());
  for (std::size_t i = 0; i < estimates.size(); ++i) {
    if (mates[i] < 0) {
      roots[i] = polish(estimates[i]);
    } else if (estimates[i].imag() > 0) {
      roots[i] = polish(estimates[i]);
      roots[mates[i]] = C::Of(C::Real(roots[i]), -C::Imag(roots[i]));
    }
  }
  return roots;
}

template <typename Scalar>
typename Polynomial<Scalar>::Complex Polynomial<Scalar>::Polished(Complex z) const {
  using C = ComplexOf<Scalar>;
  for (int step = 0; step < kExtendedPolishSteps; ++step) {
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
template class Polynomial<Fine>;
template class Polynomial<Quad>;

}  // namespace filtr
