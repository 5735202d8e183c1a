/*
 * Turns a chain matrix into S-parameters over one common denominator, and a complex parameter into
 * decibels or degrees.
 */
#include "analysis/two_port.hpp"

#include <cmath>
#include <numbers>

namespace filtr {

SParameters SParametersOf(const ChainMatrix& m, Real port1Ohms, Real port2Ohms) {
  const Real r1 = port1Ohms;
  const Real r2 = port2Ohms;
  const Complex ar = m.a * r2;
  const Complex cr = m.c * (r1 * r2);
  const Complex dr = m.d * r1;
  // For the identity matrix between 50 Ω ports the sum is 100, so s21 = 2·50/100 = 1 and s11 = 0.
  const Complex perDenominator = 1.0 / (ar + m.b + cr + dr);
  const Complex s21 = 2 * std::sqrt(r1 * r2) * perDenominator;
  return SParameters{
      .s11 = (ar + m.b - cr - dr) * perDenominator,
      .s21 = s21,
      .s12 = s21,
      .s22 = (-ar + m.b - cr + dr) * perDenominator,
  };
}

Real Decibels(Complex s) {
  return 20 * std::log10(std::abs(s));
}

Real LossDb(Complex s) {
  return -Decibels(s);
}

Real PhaseDegrees(Complex s) {
  return std::arg(s) * (180 / std::numbers::pi);
}

}  // namespace filtr
