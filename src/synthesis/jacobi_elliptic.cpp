#include "synthesis/jacobi_elliptic.hpp"

#include <cmath>
#include <limits>
#include <numbers>

namespace filtr {

namespace {

constexpr Wide kPi = std::numbers::pi_v<Wide>;
constexpr int kMostSteps = 12;

}  // namespace

LandenSequence::LandenSequence(Wide k) : LandenSequence(k, std::sqrt((1 - k) * (1 + k))) {}

LandenSequence::LandenSequence(Wide k, Wide complement) : k_(k) {
  Wide m = k;
  for (int step = 0; step < kMostSteps && m > std::numeric_limits<Wide>::epsilon() / 8; ++step) {
    m = (m / (1 + complement)) * (m / (1 + complement));
    moduli_.push_back(m);
    complement = std::sqrt((1 - m) * (1 + m));
  }
}

Wide LandenSequence::QuarterPeriod() const {
  Wide product = kPi / 2;
  for (const Wide m : moduli_)
    product *= 1 + m;
  return product;
}

// From the function of the smallest modulus, where it is its circular
// counterpart, back up to that of k.
WideComplex LandenSequence::Ascend(WideComplex w) const {
  for (auto m = moduli_.rbegin(); m != moduli_.rend(); ++m)
    w = (1 + *m) * w / (Wide(1) + *m * w * w);
  return w;
}

WideComplex LandenSequence::Sn(WideComplex u) const {
  return Ascend(std::sin(u * kPi / Wide(2)));
}

WideComplex LandenSequence::Cd(WideComplex u) const {
  return Ascend(std::cos(u * kPi / Wide(2)));
}

WideComplex LandenSequence::InverseSn(WideComplex w) const {
  Wide previous = k_;
  for (const Wide m : moduli_) {
    w = Wide(2) * w / ((1 + m) * (Wide(1) + std::sqrt(Wide(1) - previous * previous * w * w)));
    previous = m;
  }
  return std::asin(w) * (2 / kPi);
}

Wide EllipticSelectivity(int n, Wide k1) {
  const Wide k1Complement = std::sqrt((1 - k1) * (1 + k1));
  const LandenSequence complement(k1Complement, k1);
  Wide product = 1;
  for (int i = 1; i <= n / 2; ++i) {
    const Wide sn = complement.Sn(WideComplex(Wide(2 * i - 1) / n)).real();
    product *= sn * sn * sn * sn;
  }
  const Wide kComplement = std::pow(k1Complement, n) * product;
  return std::sqrt((1 - kComplement) * (1 + kComplement));
}

}  // namespace filtr
