#include "synthesis/wide_polynomial.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace filtr {

namespace {

constexpr int kAberthIterations = 200;
constexpr int kPolishSteps = 3;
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

}  // namespace

WidePolynomial::WidePolynomial(std::vector<Wide> coefficients) : c_(std::move(coefficients)) {
  if (c_.empty())
    c_.push_back(0);
}

WidePolynomial WidePolynomial::FromRoots(const std::vector<WideComplex>& roots) {
  std::vector<WideComplex> c{1};
  for (const WideComplex& r : roots) {
    c.push_back(0);
    for (std::size_t k = c.size() - 1; k > 0; --k)
      c[k] = c[k - 1] - r * c[k];
    c[0] = -r * c[0];
  }
  std::vector<Wide> real(c.size());
  for (std::size_t k = 0; k < c.size(); ++k)
    real[k] = c[k].real();
  return WidePolynomial(std::move(real));
}

WideComplex WidePolynomial::At(WideComplex s) const {
  WideComplex p = c_.back();
  for (int k = Degree() - 1; k >= 0; --k)
    p = p * s + c_[k];
  return p;
}

Wide WidePolynomial::At(Wide s) const {
  Wide p = c_.back();
  for (int k = Degree() - 1; k >= 0; --k)
    p = p * s + c_[k];
  return p;
}

WidePolynomial WidePolynomial::Mirrored() const {
  std::vector<Wide> c = c_;
  for (std::size_t k = 1; k < c.size(); k += 2)
    c[k] = -c[k];
  return WidePolynomial(std::move(c));
}

WidePolynomial WidePolynomial::Even() const {
  std::vector<Wide> c = c_;
  for (std::size_t k = 1; k < c.size(); k += 2)
    c[k] = 0;
  return WidePolynomial(std::move(c)).Trimmed(0);
}

WidePolynomial WidePolynomial::Odd() const {
  std::vector<Wide> c = c_;
  for (std::size_t k = 0; k < c.size(); k += 2)
    c[k] = 0;
  return WidePolynomial(std::move(c)).Trimmed(0);
}

WidePolynomial WidePolynomial::operator+(const WidePolynomial& other) const {
  std::vector<Wide> c(std::max(c_.size(), other.c_.size()), 0);
  for (std::size_t k = 0; k < c.size(); ++k)
    c[k] = (*this)[static_cast<int>(k)] + other[static_cast<int>(k)];
  return WidePolynomial(std::move(c));
}

WidePolynomial WidePolynomial::operator-(const WidePolynomial& other) const {
  std::vector<Wide> c(std::max(c_.size(), other.c_.size()), 0);
  for (std::size_t k = 0; k < c.size(); ++k)
    c[k] = (*this)[static_cast<int>(k)] - other[static_cast<int>(k)];
  return WidePolynomial(std::move(c));
}

WidePolynomial WidePolynomial::TimesS(Wide factor) const {
  std::vector<Wide> c(c_.size() + 1, 0);
  for (std::size_t k = 0; k < c_.size(); ++k)
    c[k + 1] = factor * c_[k];
  return WidePolynomial(std::move(c));
}

WidePolynomial WidePolynomial::operator*(const WidePolynomial& other) const {
  std::vector<Wide> c(c_.size() + other.c_.size() - 1, 0);
  for (std::size_t i = 0; i < c_.size(); ++i)
    for (std::size_t j = 0; j < other.c_.size(); ++j)
      c[i + j] += c_[i] * other.c_[j];
  return WidePolynomial(std::move(c));
}

WidePolynomial WidePolynomial::operator*(Wide factor) const {
  std::vector<Wide> c = c_;
  for (Wide& x : c)
    x *= factor;
  return WidePolynomial(std::move(c));
}

WidePolynomial WidePolynomial::Trimmed(Wide relative) const {
  Wide largest = 0;
  for (Wide x : c_)
    largest = std::max(largest, std::abs(x));
  std::vector<Wide> c = c_;
  while (c.size() > 1 && std::abs(c.back()) <= relative * largest)
    c.pop_back();
  return WidePolynomial(std::move(c));
}

std::vector<WideComplex> WidePolynomial::Roots() const {
  const int n = Degree();
  if (n < 1)
    return {};
  std::vector<WideComplex> z = StartingPoints(c_);
  Wide smallestStep = std::numeric_limits<Wide>::infinity();
  int lastProgress = 0;
  for (int iteration = 0; iteration < kAberthIterations; ++iteration) {
    Wide largestStep = 0;
    for (int i = 0; i < n; ++i) {
      WideComplex p, dp;
      ValueAndSlope(c_, z[i], p, dp);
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
      ValueAndSlope(c_, root, p, dp);
      if (dp == WideComplex(0))
        break;
      root -= p / dp;
    }
  }
  return z;
}

}  // namespace filtr
