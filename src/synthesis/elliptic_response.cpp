// Elliptic (Cauer): equiripple loss up to the ripple in the passband, at
// least the asked attenuation in the stopband, and the narrowest transition
// between them that the order allows. The poles, the transmission zeros and
// the reflection zeros come from the Jacobi functions of the selectivity k
// that the degree equation gives for the order and the two levels.
//
// An odd order is the classical response. The classical even order has the
// ripple's depth at 0 Hz and a finite loss at infinity, which no ladder
// between equal terminations realises; the even order here is that response
// with its highest transmission zero moved to infinity and its lowest
// reflection zero to 0 Hz, by the map of the squared frequency that keeps the
// ripple edge at 1 rad/s. The ripple and the attenuation stay; the stopband
// edge moves out a little.
#include <algorithm>
#include <cmath>
#include <optional>

#include "synthesis/jacobi_elliptic.hpp"
#include "synthesis/responses.hpp"

namespace filtr {

namespace {

Wide EpsilonOf(Wide db) {
  return std::sqrt(std::expm1(db * std::log(Wide(10)) / 10));
}

// The map x = (a·y + b)/(c·y + 1) of squared frequencies from the even-order
// form (y) to the classical response (x): y = 0 to the lowest reflection
// zero, y = ∞ to the highest transmission zero, y = 1 to the ripple edge.
struct SquaredFrequencyMap {
  Wide a = 1, b = 0, c = 0;

  SquaredFrequencyMap(Wide lowestReflection2, Wide highestZero2)
      : a((1 - lowestReflection2) / (1 - 1 / highestZero2)),
        b(lowestReflection2),
        c(a / highestZero2) {}

  // The y of a classical x, real or complex.
  template <typename T>
  T Inverse(T x) const {
    return (b - x) / (c * x - a);
  }
};

// The root of s² = −y in the left half-plane (on the jω axis for y ≥ 0).
WideComplex LeftRoot(WideComplex minusY) {
  WideComplex s = std::sqrt(minusY);
  return s.real() > 0 ? -s : s;
}

// |S21(0)| = level: the gain that gives it.
void SetGainAtZero(TransferFunction& t, Wide level) {
  t.gain = 1;
  t.gain = level / std::abs(t.At(WideComplex(0)));
}

void MoveToEvenForm(TransferFunction& t, const std::vector<Wide>& zeta) {
  const Wide lowest = zeta.back();  // ζ decreases with the index
  const Wide highestZero = t.zeroOmegas[t.zeroCount - 1];
  const SquaredFrequencyMap map(lowest * lowest, highestZero * highestZero);
  for (int i = 0; i < t.order; ++i)
    t.poles[i] = LeftRoot(-map.Inverse(-t.poles[i] * t.poles[i]));
  --t.zeroCount;  // the highest goes to infinity
  for (int k = 0; k < t.zeroCount; ++k)
    t.zeroOmegas[k] = std::sqrt(map.Inverse(t.zeroOmegas[k] * t.zeroOmegas[k]));
  std::sort(t.zeroOmegas.begin(), t.zeroOmegas.begin() + t.zeroCount);
  for (int i = 0; i < t.reflectionZeroCount; ++i) {
    const Wide omega = t.reflectionZeros[i].imag();
    const Wide y = std::max(Wide(0), map.Inverse(omega * omega));
    t.reflectionZeros[i] = WideComplex(0, std::copysign(std::sqrt(y), omega));
  }
  t.stopbandOmega = std::sqrt(map.Inverse(t.stopbandOmega * t.stopbandOmega));
  SetGainAtZero(t, 1);
}

}  // namespace

TransferFunction EllipticTransfer(const AskedResponse& asked) {
  const int n = asked.n;
  const Wide epsilonP = EpsilonOf(asked.rippleDb);
  const Wide k1 = epsilonP / EpsilonOf(asked.attenuationDb);
  const Wide k = EllipticSelectivity(n, k1);
  const LandenSequence landen(k);
  const LandenSequence discrimination(k1);
  TransferFunction t;
  t.order = n;
  t.stopbandOmega = 1 / k;
  // v0 places the poles off the jω axis so that the passband ripple is εp.
  const WideComplex v0 =
      WideComplex(0, -1) * discrimination.InverseSn(WideComplex(0, 1 / epsilonP)) / Wide(n);
  std::vector<Wide> zeta;
  int poles = 0;
  for (int i = 1; i <= n / 2; ++i) {
    const Wide u = Wide(2 * i - 1) / n;
    zeta.push_back(landen.Cd(WideComplex(u)).real());
    t.zeroOmegas[t.zeroCount++] = 1 / (k * zeta.back());
    const WideComplex pole = WideComplex(0, 1) * landen.Cd(u - WideComplex(0, 1) * v0);
    t.poles[poles++] = pole;
    t.poles[poles++] = std::conj(pole);
    t.reflectionZeros[t.reflectionZeroCount++] = WideComplex(0, zeta.back());
    t.reflectionZeros[t.reflectionZeroCount++] = WideComplex(0, -zeta.back());
  }
  if (n % 2 == 1) {
    t.poles[poles++] = WideComplex(0, 1) * landen.Sn(WideComplex(0, 1) * v0);
    t.reflectionZeros[t.reflectionZeroCount++] = 0;
  }
  std::sort(t.zeroOmegas.begin(), t.zeroOmegas.begin() + t.zeroCount);
  for (int i = 0; i < n; ++i) {
    if (t.poles[i].real() > 0)
      t.poles[i] = -std::conj(t.poles[i]);
  }
  if (n % 2 == 0) {
    MoveToEvenForm(t, zeta);
  } else {
    SetGainAtZero(t, 1);
  }
  return t;
}

namespace {

// The selectivity of the degree equation, as EllipticTransfer takes it;
// none where it is 1 to the precision of Wide.
std::optional<Wide> SelectivityOf(const AskedResponse& asked) {
  const Wide k =
      EllipticSelectivity(asked.n, EpsilonOf(asked.rippleDb) / EpsilonOf(asked.attenuationDb));
  return k > 0 && k < 1 ? std::optional<Wide>(k) : std::nullopt;
}

// A frequency of the classical response of even order n on the axis of the
// even form, as MoveToEvenForm maps it (from the lowest reflection zero ζ).
Wide OnEvenFormAxis(int n, Wide k, Wide omega) {
  const Wide zeta = LandenSequence(k).Cd(WideComplex(Wide(n - 1) / n)).real();
  const Wide highestZero = 1 / (k * zeta);
  const SquaredFrequencyMap map(zeta * zeta, highestZero * highestZero);
  return std::sqrt(map.Inverse(omega * omega));
}

}  // namespace

std::optional<Wide> EllipticStopbandEdge(const AskedResponse& asked) {
  const std::optional<Wide> k = SelectivityOf(asked);
  if (!k)
    return std::nullopt;
  return asked.n % 2 == 1 ? 1 / *k : OnEvenFormAxis(asked.n, *k, 1 / *k);
}

// On the classical response, |S21|² = 1 / (1 + εp²·R²) with
// R(cd(u·K, k)) = cd(n·u·K1, k1), so R = 1/εp where n·u = 1 − sn⁻¹(1/εp),
// between the edges when the attenuation is above 3.01 dB. At most 3.01 dB
// of it, R reaches 1/εp first in the stopband's first lobe, at 1/(k·x) with
// R(x) = εs (R(1/(k·x)) = 1/(k1·R(x))). A ripple of 3.01 dB or more has its
// 3.01 dB point at the ripple edge.
std::optional<Wide> EllipticHalfPowerOmega(const AskedResponse& asked) {
  const std::optional<Wide> k = SelectivityOf(asked);
  if (!k)
    return std::nullopt;
  const Wide epsilonP = EpsilonOf(asked.rippleDb);
  const Wide epsilonS = EpsilonOf(asked.attenuationDb);
  if (!(epsilonP < 1))
    return 1;
  const LandenSequence discrimination(epsilonP / epsilonS);
  const WideComplex level(epsilonS > 1 ? 1 / epsilonP : epsilonS);
  const Wide x =
      LandenSequence(*k).Cd((Wide(1) - discrimination.InverseSn(level)) / Wide(asked.n)).real();
  const Wide classical = epsilonS > 1 ? x : 1 / (*k * x);
  return asked.n % 2 == 1 ? classical : OnEvenFormAxis(asked.n, *k, classical);
}

}  // namespace filtr
