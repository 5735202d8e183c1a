#include "synthesis/transfer_function.hpp"

#include <cmath>

namespace filtr {

WideComplex TransferFunction::At(WideComplex s) const {
  WideComplex value = gain;
  for (int k = 0; k < zeroCount; ++k)
    value *= s * s + zeroOmegas[k] * zeroOmegas[k];
  for (int i = 0; i < order; ++i)
    value /= s - poles[i];
  return value;
}

Wide TransferFunction::LossDbAt(Wide omega) const {
  return -20 * std::log10(std::abs(At(WideComplex(0, omega))));
}

}  // namespace filtr
