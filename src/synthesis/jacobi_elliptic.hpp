// Jacobi elliptic functions of a real modulus 0 < k < 1 by the descending
// Landen transformation, for complex arguments given in units of the
// quarter period K(k): sn(u·K, k), cd(u·K, k), the inverse of sn, and the
// solution of the degree equation of an elliptic response. Each transformation
// squares the modulus' smallness, so a handful of steps reach the extended
// precision's last digit.
#pragma once

#include <vector>

#include "synthesis/polynomial.hpp"

namespace filtr {

class LandenSequence {
 public:
  explicit LandenSequence(Wide k);
  // With the complementary modulus √(1 − k²) given, for a k so near 1 that
  // it cannot be found from k itself.
  LandenSequence(Wide k, Wide complement);

  // K(k), the quarter period.
  Wide QuarterPeriod() const;
  WideComplex Sn(WideComplex u) const;
  WideComplex Cd(WideComplex u) const;
  // u with sn(u·K, k) = w.
  WideComplex InverseSn(WideComplex w) const;

 private:
  WideComplex Ascend(WideComplex w) const;

  Wide k_;
  std::vector<Wide> moduli_;  // k_1, k_2, ... of the descending transformation
};

// The selectivity k = ωp/ωs of an elliptic response of order n whose
// discrimination is k1 = εp/εs: the solution of the degree equation
// n·K'(k)/K(k) = K'(k1)/K(k1).
Wide EllipticSelectivity(int n, Wide k1);

}  // namespace filtr
