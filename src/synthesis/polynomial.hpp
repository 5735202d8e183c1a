// Polynomials with real coefficients in the synthesis' extended precisions,
// one type for all: Polynomial<Wide>, the platform's long double (64
// significant bits on x86); Polynomial<Fine>, double-double arithmetic
// (base/double_double.hpp: 106 significant bits in hardware); and
// Polynomial<Quad>, the compiler's __float128 (113 significant bits, in
// software, several times Fine's cost). The element values of a twenty-section
// ladder come out of a continued fraction whose leading digits cancel, so its
// polynomials carry more than double's digits: a twenty-pole Bessel ladder
// loses some twenty digits between its transfer function and its middle
// elements, which Fine carries; the zero shifting of an elliptic ladder loses
// more, and takes Quad.
//
// Coefficients are stored lowest power first. Roots are found all at once by
// the Aberth–Ehrlich iteration in double and then polished by Newton steps on
// the undeflated polynomial in the polynomial's own precision, so that the
// roots of a polynomial of degree 40 (the even polynomial of a twenty-pole
// response in s) keep their digits.
#pragma once

#include <complex>
#include <vector>

#include "base/double_double.hpp"
#include "base/real.hpp"

namespace filtr {

using Wide = long double;
using WideComplex = std::complex<Wide>;

using Fine = DoubleDouble;

// The complex numbers of the finer precision: std::complex is defined for
// the built-in floating types alone.
struct FineComplex {
  Fine re = 0;
  Fine im = 0;
};

inline FineComplex operator+(FineComplex a, FineComplex b) {
  return {a.re + b.re, a.im + b.im};
}

inline FineComplex operator-(FineComplex a, FineComplex b) {
  return {a.re - b.re, a.im - b.im};
}

inline FineComplex operator*(FineComplex a, FineComplex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

inline FineComplex operator/(FineComplex a, FineComplex b) {
  const Fine d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

__extension__ using Quad = __float128;

// The complex numbers of quadruple precision, as of Fine.
struct QuadComplex {
  Quad re = 0;
  Quad im = 0;
};

QuadComplex operator+(QuadComplex a, QuadComplex b);
QuadComplex operator-(QuadComplex a, QuadComplex b);
QuadComplex operator*(QuadComplex a, QuadComplex b);
QuadComplex operator/(QuadComplex a, QuadComplex b);
Quad Sqrt(Quad x);
Quad Abs(Quad x);

// The principal square roots.
QuadComplex Sqrt(QuadComplex z);
FineComplex Sqrt(FineComplex z);

// The complex type of a precision, and its parts.
template <typename Scalar>
struct ComplexOf;

template <>
struct ComplexOf<Wide> {
  using Type = WideComplex;
  static Type Of(Wide re, Wide im = 0) { return {re, im}; }
  static Wide Real(Type z) { return z.real(); }
  static Wide Imag(Type z) { return z.imag(); }
  static bool IsZero(Type z) { return z == Type(0); }
};

template <>
struct ComplexOf<Fine> {
  using Type = FineComplex;
  static Type Of(Fine re, Fine im = 0) { return {re, im}; }
  static Fine Real(Type z) { return z.re; }
  static Fine Imag(Type z) { return z.im; }
  static bool IsZero(Type z) { return z.re == 0 && z.im == 0; }
};

template <>
struct ComplexOf<Quad> {
  using Type = QuadComplex;
  static Type Of(Quad re, Quad im = 0) { return {re, im}; }
  static Quad Real(Type z) { return z.re; }
  static Quad Imag(Type z) { return z.im; }
  static bool IsZero(Type z) { return z.re == 0 && z.im == 0; }
};

template <typename Scalar>
class Polynomial {
 public:
  using Complex = typename ComplexOf<Scalar>::Type;

  Polynomial() = default;
  explicit Polynomial(std::vector<Scalar> coefficients);

  // The monic polynomial with the given roots, conjugate pairs among them
  // paired exactly (the imaginary parts of the products are dropped).
  static Polynomial FromRoots(const std::vector<Complex>& roots);

  int Degree() const { return static_cast<int>(c_.size()) - 1; }
  const std::vector<Scalar>& coefficients() const { return c_; }
  Scalar operator[](int power) const { return power <= Degree() ? c_[power] : Scalar(0); }
  Scalar Leading() const { return c_.back(); }

  Complex At(Complex s) const;
  Scalar At(Scalar s) const;
  // p(jω): At(jω) to the bit, with the products by the zero real part
  // left out.
  Complex AtImaginary(Scalar omega) const;

  // p(−s): the odd coefficients negated.
  Polynomial Mirrored() const;
  // The even and the odd part: p(s) = Even() + Odd().
  Polynomial Even() const;
  Polynomial Odd() const;
  // The terms up to s^degree.
  Polynomial Truncated(int degree) const;

  Polynomial operator+(const Polynomial& other) const;
  Polynomial operator-(const Polynomial& other) const;
  Polynomial operator*(const Polynomial& other) const;
  Polynomial operator*(Scalar factor) const;
  // factor · s · p
  Polynomial TimesS(Scalar factor) const;

  // Leading coefficients below `relative` times the largest one removed.
  Polynomial Trimmed(Scalar relative) const;

  // Every complex root, each as often as its multiplicity; the mate of a
  // complex pair is the exact conjugate of its partner.
  std::vector<Complex> Roots() const;
  // A root near `estimate` (to extended precision), by two Newton steps in
  // this precision.
  Complex Polished(Complex estimate) const;

 private:
  std::vector<Scalar> c_{0};
};

extern template class Polynomial<Wide>;
extern template class Polynomial<Fine>;
extern template class Polynomial<Quad>;

using WidePolynomial = Polynomial<Wide>;
using FinePolynomial = Polynomial<Fine>;
using QuadPolynomial = Polynomial<Quad>;

}  // namespace filtr
