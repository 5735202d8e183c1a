// Chebyshev: equiripple in the passband up to its ripple edge at 1 rad/s. The
// reflection zeros are the zeros of T_n, the passband maxima; an even order
// starts at the ripple's depth, so its ladder needs unequal terminations.
#include <cmath>
#include <numbers>

#include "synthesis/responses.hpp"

namespace filtr {

TransferFunction ChebyshevTransfer(const AskedResponse& asked) {
  const int n = asked.n;
  const Wide epsilon = std::sqrt(std::expm1(asked.rippleDb * std::log(Wide(10)) / 10));
  const Wide a = std::asinh(1 / epsilon) / n;
  TransferFunction t;
  t.order = n;
  WideComplex product = 1;
  for (int k = 1; k <= n; ++k) {
    const Wide theta = std::numbers::pi_v<Wide> * (2 * k - 1) / (2 * n);
    t.poles[k - 1] = WideComplex(-std::sinh(a) * std::sin(theta), std::cosh(a) * std::cos(theta));
    product *= -t.poles[k - 1];
    t.reflectionZeros[k - 1] = WideComplex(0, std::cos(theta));
  }
  t.reflectionZeroCount = n;
  t.gain = product.real() / (n % 2 == 0 ? std::sqrt(1 + epsilon * epsilon) : 1);
  return t;
}

}  // namespace filtr
