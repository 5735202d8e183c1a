// A part model for the tests: its Q at a frequency with its law, and its
// self-resonance (none by default), in MHz.
#pragma once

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

}  // namespace filtr::testing
