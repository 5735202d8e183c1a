#include "ladder_evaluator.hpp"

#include <cmath>
#include <numbers>

namespace filtr::testing {

namespace {

using Complex = std::complex<double>;

struct Abcd {
  Complex a{1}, b{0}, c{0}, d{1};
};

Abcd operator*(const Abcd& x, const Abcd& y) {
  return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c,
          x.c * y.b + x.d * y.d};
}

// The impedance of a series branch, or the admittance of a shunt branch.
Complex Immittance(const Branch& branch, double omega) {
  const Complex j(0, 1);
  const double l = branch.nanohenries * 1e-9;
  const double c = branch.picofarads * 1e-12;
  const bool series = branch.placement == Branch::Placement::Series;
  switch (branch.circuit) {
    case Branch::Circuit::Inductor:
      return series ? j * omega * l : 1.0 / (j * omega * l);
    case Branch::Circuit::Capacitor:
      return series ? 1.0 / (j * omega * c) : j * omega * c;
    case Branch::Circuit::Resonator:
      return j * omega * (series ? l : c) + 1.0 / (j * omega * (series ? c : l));
  }
  return {};
}

}  // namespace

double TransducerLossDb(const Chain& chain, double sourceOhms, double loadOhms, double hertz) {
  const double omega = 2 * std::numbers::pi * hertz;
  Abcd m;
  for (const Branch& branch : chain) {
    const Complex x = Immittance(branch, omega);
    m = m * (branch.placement == Branch::Placement::Series ? Abcd{1, x, 0, 1} : Abcd{1, 0, x, 1});
  }
  const Complex denominator = m.a * loadOhms + m.b + m.c * sourceOhms * loadOhms + m.d * sourceOhms;
  const double s21Squared = 4 * sourceOhms * loadOhms / std::norm(denominator);
  return -10 * std::log10(s21Squared);
}

}  // namespace filtr::testing
