// Part models for the tests: a model from its Q at a frequency with its law
// and its self-resonance (none by default), in MHz; and the two-port a part
// of impedance Z shows in a fixture of reference Z0, written from the circuit
// (in series between the ports S11 = Z/(Z + 2·Z0), S21 = 2·Z0/(Z + 2·Z0);
// shunt to ground S11 = −Z0/(2Z + Z0), S21 = 2Z/(2Z + Z0)).
#pragma once

#include "analysis/measured_part.hpp"
#include "analysis/part_models.hpp"

namespace filtr::testing {

inline PartModel PartOf(Real q, Real atMHz, QLaw law, Real selfResonanceMHz = kNoSelfResonance) {
  PartModel m;
  m.q = q;
  m.qHertz = atMHz * 1e6;
  m.law = law;
  m.selfResonanceHertz = selfResonanceMHz * 1e6;
  return m;
}

inline SParameters FixtureOf(Complex z, Real z0, Fixture fixture) {
  if (fixture == Fixture::SeriesThrough) {
    const Complex s11 = z / (z + 2 * z0), s21 = 2 * z0 / (z + 2 * z0);
    return {s11, s21, s21, s11};
  }
  const Complex s11 = -z0 / (2.0 * z + z0), s21 = 2.0 * z / (2.0 * z + z0);
  return {s11, s21, s21, s11};
}

}  // namespace filtr::testing
