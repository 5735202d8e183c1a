// Butterworth: the poles evenly spaced on the unit circle, every reflection
// zero at s = 0.
#include <cmath>
#include <numbers>

#include "synthesis/responses.hpp"

namespace filtr {

TransferFunction ButterworthTransfer(const ResponseSpec& spec) {
  TransferFunction t;
  t.order = spec.n;
  WideComplex product = 1;
  for (int k = 1; k <= spec.n; ++k) {
    const Wide angle = std::numbers::pi_v<Wide> * (2 * k + spec.n - 1) / (2 * spec.n);
    t.poles[k - 1] = std::polar(Wide(1), angle);
    product *= -t.poles[k - 1];
  }
  t.gain = product.real();
  t.reflectionZeroCount = spec.n;
  return t;
}

}  // namespace filtr
