#include "synthesis/quad_polynomial.hpp"

#include <algorithm>
#include <cmath>

namespace filtr {

namespace {

constexpr int kPolishSteps = 2;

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

QuadPolynomial::QuadPolynomial(std::vector<Quad> coefficients) : c_(std::move(coefficients)) {
  if (c_.empty())
    c_.push_back(0);
}

QuadPolynomial QuadPolynomial::FromRoots(const std::vector<QuadComplex>& roots) {
  std::vector<QuadComplex> c{{1, 0}};
  for (const QuadComplex& r : roots) {
    c.push_back({0, 0});
    for (std::size_t k = c.size() - 1; k > 0; --k)
      c[k] = c[k - 1] - r * c[k];
    c[0] = QuadComplex{0, 0} - r * c[0];
  }
  std::vector<Quad> real(c.size());
  for (std::size_t k = 0; k < c.size(); ++k)
    real[k] = c[k].re;
  return QuadPolynomial(std::move(real));
}

QuadComplex QuadPolynomial::At(QuadComplex s) const {
  QuadComplex p{c_.back(), 0};
  for (int k = Degree() - 1; k >= 0; --k)
    p = p * s + QuadComplex{c_[k], 0};
  return p;
}

QuadPolynomial QuadPolynomial::operator+(const QuadPolynomial& other) const {
  std::vector<Quad> c(std::max(c_.size(), other.c_.size()), 0);
  for (std::size_t k = 0; k < c.size(); ++k)
    c[k] = (*this)[static_cast<int>(k)] + other[static_cast<int>(k)];
  return QuadPolynomial(std::move(c));
}

QuadPolynomial QuadPolynomial::operator-(const QuadPolynomial& other) const {
  return *this + other * Quad(-1);
}

QuadPolynomial QuadPolynomial::operator*(Quad factor) const {
  std::vector<Quad> c = c_;
  for (Quad& x : c)
    x *= factor;
  return QuadPolynomial(std::move(c));
}

QuadPolynomial QuadPolynomial::TimesS(Quad factor) const {
  std::vector<Quad> c(c_.size() + 1, 0);
  for (std::size_t k = 0; k < c_.size(); ++k)
    c[k + 1] = factor * c_[k];
  return QuadPolynomial(std::move(c));
}

QuadPolynomial QuadPolynomial::Mirrored() const {
  std::vector<Quad> c = c_;
  for (std::size_t k = 1; k < c.size(); k += 2)
    c[k] = -c[k];
  return QuadPolynomial(std::move(c));
}

QuadPolynomial QuadPolynomial::Truncated(int degree) const {
  std::vector<Quad> c(c_.begin(), c_.begin() + std::min<int>(degree + 1, c_.size()));
  return QuadPolynomial(std::move(c));
}

std::vector<QuadComplex> QuadPolynomial::Roots() const {
  std::vector<Wide> rounded;
  for (const Quad c : c_)
    rounded.push_back(static_cast<Wide>(c));
  std::vector<QuadComplex> roots;
  for (const WideComplex& estimate : WidePolynomial(rounded).Roots())
    roots.push_back(Polished({estimate.real(), estimate.imag()}));
  return roots;
}

QuadComplex QuadPolynomial::Polished(QuadComplex z) const {
  for (int step = 0; step < kPolishSteps; ++step) {
    QuadComplex value{c_.back(), 0}, slope{0, 0};
    for (int k = Degree() - 1; k >= 0; --k) {
      slope = slope * z + value;
      value = value * z + QuadComplex{c_[k], 0};
    }
    if (slope.re == 0 && slope.im == 0)
      break;
    z = z - value / slope;
  }
  return z;
}

}  // namespace filtr
