// Polynomials with real coefficients in extended precision, for the synthesis
// of ladders from transfer functions: the element values of a twenty-section
// ladder come out of a continued fraction whose leading digits cancel, so its
// polynomials carry the platform's long double (64 significant bits on x86)
// rather than double.
//
// Coefficients are stored lowest power first. Roots are found all at once by
// the Aberth–Ehrlich iteration and then polished by Newton steps on the
// undeflated polynomial, so that the roots of a polynomial of degree 40 (the
// even polynomial of a twenty-pole response in s) keep their digits.
#pragma once

#include <complex>
#include <vector>

#include "base/real.hpp"

namespace filtr {

using Wide = long double;
using WideComplex = std::complex<Wide>;

class WidePolynomial {
 public:
  WidePolynomial() = default;
  explicit WidePolynomial(std::vector<Wide> coefficients);

  // The monic polynomial with the given roots, conjugate pairs among them
  // paired exactly (the imaginary parts of the products are dropped).
  static WidePolynomial FromRoots(const std::vector<WideComplex>& roots);

  int Degree() const { return static_cast<int>(c_.size()) - 1; }
  const std::vector<Wide>& coefficients() const { return c_; }
  Wide operator[](int power) const { return power <= Degree() ? c_[power] : 0; }
  Wide Leading() const { return c_.back(); }

  WideComplex At(WideComplex s) const;
  Wide At(Wide s) const;

  // p(−s): the odd coefficients negated.
  WidePolynomial Mirrored() const;
  // The even and the odd part: p(s) = Even() + Odd().
  WidePolynomial Even() const;
  WidePolynomial Odd() const;

  WidePolynomial operator+(const WidePolynomial& other) const;
  WidePolynomial operator-(const WidePolynomial& other) const;
  WidePolynomial operator*(const WidePolynomial& other) const;
  WidePolynomial operator*(Wide factor) const;
  // factor · s · p
  WidePolynomial TimesS(Wide factor) const;

  // Leading coefficients below `relative` times the largest one removed.
  WidePolynomial Trimmed(Wide relative) const;

  // Every complex root, each as often as its multiplicity.
  std::vector<WideComplex> Roots() const;

 private:
  std::vector<Wide> c_{0};
};

}  // namespace filtr
