// The ladders a design offers, as the lists of element values that the report,
// the drawings and the batch outputs show: capacitors C1.., inductors L1.. and,
// for the coupled-resonator bandpass, coupling capacitors Cs1..Csn+1, each
// numbered from the load end, with the resistances at the two ends.
//
// Lowpass, highpass and polynomial bandpass designs have two dual variants;
// the quasi-polynomial bandpass has one ladder. Read after the kind's scaling.
//
// The source resistance of a variant is `sourceResistance`, except in the one
// case where the dual variants need different ones: a two-sided ladder whose
// prototype source termination g[n+1] is not 1 (Chebyshev, even n) reads it
// as a resistance after a shunt branch and as a conductance after a series
// branch, so its variant 1 is terminated by loadOhms / g[n+1].
#pragma once

#include <array>
#include <span>

#include "model/design_state.hpp"

namespace filtr {

enum class Variant { One = 1, Two = 2 };

// Up to n + 1 values, numbered from 1 by their position in the list.
class ElementList {
 public:
  void Add(Real value) { values_[count_++] = value; }
  std::span<const Real> values() const { return {values_.data(), static_cast<size_t>(count_)}; }
  int size() const { return count_; }
  Real operator[](int i) const { return values_[i]; }

 private:
  std::array<Real, kMaxSections + 1> values_{};
  int count_ = 0;
};

struct LadderVariant {
  ElementList capacitors;
  ElementList inductors;
  ElementList couplings;  // only the quasi-polynomial bandpass has them
  Real loadResistance = 0;
  Real sourceResistance = 0;
};

// 2 for lowpass, highpass and polynomial bandpass; 1 for quasi-polynomial.
int VariantCount(FilterKind kind);

// The element lists of one variant of the state's design.
LadderVariant LadderVariantOf(const DesignState& state, Variant variant);

}  // namespace filtr
