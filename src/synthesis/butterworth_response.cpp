// Butterworth: the poles evenly spaced on the unit circle, every reflection
// zero at s = 0.
#include <cmath>
#include <numbers>

#include "synthesis/responses.hpp"

namespace filtr {

TransferFunction ButterworthTransfer(const AskedResponse& asked) {
  TransferFunction t;
  t.order = asked.n;
  WideComplex product = 1;
  for (int k = 1; k <= asked.n; ++k) {
    const Wide angle = std::numbers::pi_v<Wide> * (2 * k + asked.n - 1) / (2 * asked.n);
    t.poles[k - 1] = std::polar(Wide(1), angle);
    product *= -t.poles[k - 1];
  }
  t.gain = product.real();
  t.reflectionZeroCount = asked.n;
  return t;
}

}  // namespace filtr
