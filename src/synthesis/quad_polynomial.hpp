// Polynomials with real coefficients in quadruple precision (the compiler's
// __float128, 113 significant bits, in software), for the all-pole ladders
// whose continued fraction extended precision cannot carry: a twenty-pole
// Bessel ladder loses some twenty digits between its transfer function and
// its middle elements. Coefficients lowest power first, as WidePolynomial's.
#pragma once

#include <vector>

#include "synthesis/wide_polynomial.hpp"

namespace filtr {

__extension__ using Quad = __float128;

struct QuadComplex {
  Quad re = 0;
  Quad im = 0;
};

QuadComplex operator+(QuadComplex a, QuadComplex b);
QuadComplex operator-(QuadComplex a, QuadComplex b);
QuadComplex operator*(QuadComplex a, QuadComplex b);
QuadComplex operator/(QuadComplex a, QuadComplex b);
// The principal square root.
QuadComplex Sqrt(QuadComplex z);
Quad Sqrt(Quad x);
Quad Abs(Quad x);

class QuadPolynomial {
 public:
  QuadPolynomial() = default;
  explicit QuadPolynomial(std::vector<Quad> coefficients);

  // The monic polynomial of the roots, conjugate pairs among them.
  static QuadPolynomial FromRoots(const std::vector<QuadComplex>& roots);

  int Degree() const { return static_cast<int>(c_.size()) - 1; }
  Quad operator[](int power) const { return power <= Degree() ? c_[power] : Quad(0); }
  Quad Leading() const { return c_.back(); }
  const std::vector<Quad>& coefficients() const { return c_; }

  QuadComplex At(QuadComplex s) const;

  QuadPolynomial operator+(const QuadPolynomial& other) const;
  QuadPolynomial operator-(const QuadPolynomial& other) const;
  QuadPolynomial operator*(Quad factor) const;
  // factor · s · p
  QuadPolynomial TimesS(Quad factor) const;
  // p(−s)
  QuadPolynomial Mirrored() const;
  // The terms up to s^degree.
  QuadPolynomial Truncated(int degree) const;

  // Every complex root: estimates in extended precision, each refined by
  // Newton steps on the polynomial itself.
  std::vector<QuadComplex> Roots() const;

  // A root near `estimate`, by Newton's steps.
  QuadComplex Polished(QuadComplex estimate) const;

 private:
  std::vector<Quad> c_{0};
};

}  // namespace filtr
