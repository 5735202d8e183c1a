// x², for the formulas that square a whole expression.
#pragma once

namespace filtr {

template <typename T>
constexpr T Sqr(T x) {
  return x * x;
}

}  // namespace filtr
