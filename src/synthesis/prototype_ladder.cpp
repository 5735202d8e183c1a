#include "synthesis/prototype_ladder.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "synthesis/polynomial.hpp"

namespace filtr {

namespace {

// Relative size below which a coefficient or an element is rounding.
constexpr Wide kRounding = 1e-14L;
// A low coefficient of E(s)E(−s) − P² that is below this fraction of its
// products is what their rounding (the poles' in Wide) left of a zero: the
// roots at s = 0 of a response flat there to a higher order.
constexpr double kCancelled = 1e-9;

// A reactance function num/den: an impedance or an admittance.
enum class Sense : std::uint8_t { Impedance, Admittance };

Sense Other(Sense s) {
  return s == Sense::Impedance ? Sense::Admittance : Sense::Impedance;
}

template <typename Scalar>
LadderElement Element(ElementKind kind, Scalar value) {
  return {.kind = kind, .value = static_cast<Real>(value)};
}

BranchPlacement PlacementOf(Sense s) {
  return s == Sense::Impedance ? BranchPlacement::Series : BranchPlacement::Shunt;
}

ElementKind KindOf(Sense s) {
  return s == Sense::Impedance ? ElementKind::Inductor : ElementKind::Capacitor;
}

// p / (s² + ω²), the remainder (rounding, by construction) dropped.
QuadPolynomial DivideByQuadratic(const QuadPolynomial& p, Quad omega2) {
  const int n = p.Degree();
  if (n < 2)
    return QuadPolynomial({0});
  std::vector<Quad> c = p.coefficients();
  std::vector<Quad> q(n - 1, 0);
  for (int k = n; k >= 2; --k) {
    q[k - 2] = c[k];
    c[k - 2] -= omega2 * c[k];
  }
  return QuadPolynomial(std::move(q));
}

// Z = num/den at a port, an impedance or an admittance.
template <typename Scalar>
struct Port {
  Polynomial<Scalar> num;
  Polynomial<Scalar> den;
  Sense sense = Sense::Impedance;
};

using QuadPort = Port<Quad>;
using FinePort = Port<Fine>;

// The whole pole at infinity of the port's function: a series inductor
// (impedance) or a shunt capacitor (admittance), its value returned; the
// port is left with the inverse of what remains.
Quad TakePoleAtInfinity(QuadPort& port) {
  const Quad value = port.num.Leading() / port.den.Leading();
  // What is left has a zero at infinity unless it is the load alone: the
  // terms above are rounding.
  const int rest = std::max(port.den.Degree() - 1, 0);
  port.num = (port.num - port.den.TimesS(value)).Truncated(rest);
  std::swap(port.num, port.den);
  port.sense = Other(port.sense);
  return value;
}

class Extraction {
 public:
  explicit Extraction(std::vector<Quad> zeros) : zeros_(std::move(zeros)) {}

  // The ladder of the port's function, the zeros not yet used still to place.
  bool Run(const QuadPort& port, std::vector<bool>& used, std::vector<LadderBranch>& branches) {
    if (std::find(used.begin(), used.end(), false) == used.end())
      return Finish(port, branches);
    // Highest first.
    for (int z = static_cast<int>(zeros_.size()) - 1; z >= 0; --z) {
      if (used[z])
        continue;
      const std::size_t mark = branches.size();
      used[z] = true;
      QuadPort shifted = port;
      if (Shift(shifted, zeros_[z], branches) && Run(shifted, used, branches))
        return true;
      used[z] = false;
      branches.resize(mark);
    }
    return false;
  }

  Quad loadOhms() const { return load_; }

 private:
  // A zero at jω: the part of the pole at infinity that makes the rest vanish
  // there, then the trap that removes the pole its inverse has; the port is
  // left in the sense it came in.
  static bool Shift(QuadPort& port, Quad omega, std::vector<LadderBranch>& branches) {
    const QuadComplex jw{0, omega};
    const Quad value = (port.num.AtImaginary(omega) / port.den.AtImaginary(omega)).im / omega;
    const Quad scale = Abs(port.num.Leading() / port.den.Leading());
    const Quad rounding = static_cast<Quad>(kRounding);
    if (value < -rounding * scale || value > scale * (1 + rounding))
      return false;
    const Quad partial = value > 0 ? value : 0;
    if (partial > rounding * scale)
      branches.push_back(
          SingleBranch(PlacementOf(port.sense), Element(KindOf(port.sense), partial)));
    const Quad omega2 = omega * omega;
    const QuadPolynomial q = DivideByQuadratic(port.num - port.den.TimesS(partial), omega2);
    // den/((s² + ω²)·q) in the other sense: its residue k at the pole jω.
    const Quad k = (port.den.AtImaginary(omega) / (jw * q.AtImaginary(omega))).re;
    if (!(k > 0))
      return false;
    const Sense trap = Other(port.sense);
    LadderBranch b{.placement = PlacementOf(trap),
                   .join = trap == Sense::Impedance ? ArmJoin::Parallel : ArmJoin::Series};
    // As an impedance k·s/(s² + ω²) is C = 1/k parallel to L = k/ω²; as an
    // admittance, L = 1/k in series with C = k/ω².
    const bool impedance = trap == Sense::Impedance;
    LadderElement inductor = Element(ElementKind::Inductor, impedance ? k / omega2 : 1 / k);
    LadderElement capacitor = Element(ElementKind::Capacitor, impedance ? 1 / k : k / omega2);
    capacitor.arm = 1;
    b.Add(inductor);
    b.Add(capacitor);
    branches.push_back(b);
    port.den = DivideByQuadratic(port.den - q.TimesS(k), omega2);
    port.num = q;
    return true;
  }

  // The continued fraction about infinity down to the load resistance.
  bool Finish(QuadPort port, std::vector<LadderBranch>& branches) {
    while (port.num.Degree() > port.den.Degree()) {
      const Sense sense = port.sense;
      const Quad value = TakePoleAtInfinity(port);
      if (!(value > 0))
        return false;
      branches.push_back(SingleBranch(PlacementOf(sense), Element(KindOf(sense), value)));
    }
    if (port.num.Degree() != 0 || port.den.Degree() != 0)
      return false;
    const Quad ratio = port.num[0] / port.den[0];
    load_ = port.sense == Sense::Impedance ? ratio : 1 / ratio;
    return load_ > 0 && std::isfinite(static_cast<Wide>(load_));
  }

  std::vector<Quad> zeros_;
  Quad load_ = 0;
};

FineComplex FineOf(WideComplex z) {
  return {z.real(), z.imag()};
}

QuadComplex QuadOf(WideComplex z) {
  return {z.real(), z.imag()};
}

// E(s)E(−s) − P(0)² as a polynomial in x = −s², its terms summed in the
// finer precision: they are alternating sums of products far larger than
// they are. `sizes` receives the sum of the products' magnitudes of each.
FinePolynomial SquaredDifferenceInX(const FinePolynomial& e, Fine p0, std::vector<double>& sizes) {
  const int n = e.Degree();
  std::vector<Fine> x;
  sizes.clear();
  for (int m = 0; m <= 2 * n; m += 2) {
    Fine sum = 0;
    double size = 0;
    for (int k = 0; k <= m; ++k) {
      const Fine product = e[k] * e[m - k];
      sum += k % 2 == 0 ? product : -product;
      size += std::abs(product.hi());
    }
    if (m == 0)
      sum -= p0 * p0;
    x.push_back((m / 2) % 2 == 0 ? sum : -sum);
    sizes.push_back(size);
  }
  return FinePolynomial(std::move(x));
}

// p(s)p(−s) as a polynomial in x = −s², summed in quadruple precision.
QuadPolynomial EvenSquareInX(const QuadPolynomial& p) {
  std::vector<Quad> x;
  for (int m = 0; m <= 2 * p.Degree(); m += 2) {
    Quad sum = 0;
    for (int k = 0; k <= m; ++k)
      sum += (k % 2 == 0 ? 1 : -1) * p[k] * p[m - k];
    x.push_back((m / 2) % 2 == 0 ? sum : -sum);
  }
  return QuadPolynomial(std::move(x));
}

// The monic E whose E(s)E(−s) is P(s)P(−s) + F(s)F(−s): the left half-plane
// roots of that sum. Built from the transmission and reflection zeros, which
// lie on the jω axis and are known to the last digit, it holds the Feldtkeller
// equation to quadruple precision, which the zero shifting needs: its every
// step divides by a factor whose remainder should vanish, and the rounding of
// poles computed apart from the zeros would grow there step by step.
//
// The response's own poles, to extended precision, start Newton's steps on
// that sum for each root: a root finder of its own would lose the poles of a
// very selective response, whose real parts are a thousandth of their size.
QuadPolynomial SpectralFactor(const QuadPolynomial& p, const QuadPolynomial& f,
                              const TransferFunction& t) {
  const QuadPolynomial sum = EvenSquareInX(p) + EvenSquareInX(f);
  std::vector<QuadComplex> roots;
  QuadComplex x;
  for (int i = 0; i < t.order; ++i) {
    // Newton's steps on real coefficients from the conjugate estimate end
    // on the conjugate, to the bit: the mate of a pair is taken so.
    if (i > 0 && t.poles[i] == std::conj(t.poles[i - 1]) && t.poles[i].imag() != 0) {
      x = {x.re, -x.im};
    } else {
      const QuadComplex pole = QuadOf(t.poles[i]);
      x = sum.Polished(QuadComplex{0, 0} - pole * pole);
    }
    const QuadComplex s = Sqrt(QuadComplex{-x.re, -x.im});
    roots.push_back({-s.re, -s.im});
  }
  const QuadPolynomial e = QuadPolynomial::FromRoots(roots);
  return e * (1 / e.Leading());
}

// F of an all-pole response: its reflection zeros, or the left half-plane
// roots of E(s)E(−s) − P², whose roots at s = 0 are taken out exactly.
FinePolynomial ReflectionPolynomial(const TransferFunction& t, const FinePolynomial& e) {
  std::vector<FineComplex> roots;
  if (t.reflectionZeroCount > 0) {
    for (int i = 0; i < t.reflectionZeroCount; ++i)
      roots.push_back(FineOf(t.reflectionZeros[i]));
    return FinePolynomial::FromRoots(roots);
  }
  // |S21(0)| as the response has it, on E(0) to the last digit: its gain over
  // the product of the poles taken in the order the gain was, so that a
  // response with |S21(0)| = 1 gives exactly 1 and E(0)² − P(0)² exactly 0.
  WideComplex product = 1;
  for (int i = 0; i < t.order; ++i)
    product *= -t.poles[i];
  const Fine p0 = e[0] * static_cast<Fine>(t.gain / std::abs(product));
  std::vector<double> sizes;
  const FinePolynomial x = SquaredDifferenceInX(e, p0, sizes);
  Fine largest = 0;
  for (const Fine c : x.coefficients())
    largest = std::max(largest, Abs(c));
  const Fine kTiny = static_cast<Fine>(1e-26L);
  int atZero = 0;
  while (atZero + 1 <= x.Degree() &&
         (Abs(x[atZero]) <= kTiny * largest || Abs(x[atZero]).hi() <= kCancelled * sizes[atZero]))
    ++atZero;
  const FinePolynomial reduced(
      std::vector<Fine>(x.coefficients().begin() + atZero, x.coefficients().end()));
  roots.assign(atZero, FineComplex{0, 0});
  for (const FineComplex& root : reduced.Roots()) {
    const FineComplex s = Sqrt(FineComplex{-root.re, -root.im});
    roots.push_back({-s.re, -s.im});  // the principal root's mirror: left half-plane
  }
  return FinePolynomial::FromRoots(roots);
}

// Z = num/den at a port whose first element has the given form:
// (E + F)/(E − F) with its pole at infinity, as an impedance or admittance.
template <typename Scalar>
Port<Scalar> PortOf(const Polynomial<Scalar>& e, const Polynomial<Scalar>& f, LadderForm form) {
  const int n = e.Degree();
  return {.num = e + f,
          .den = (e - f).Truncated(n - 1),  // the leading terms cancel
          .sense = form == LadderForm::SeriesFirst ? Sense::Impedance : Sense::Admittance};
}

LadderForm Dual(LadderForm form) {
  return form == LadderForm::SeriesFirst ? LadderForm::ShuntFirst : LadderForm::SeriesFirst;
}

// `count` whole poles at infinity of the port's function, alternating in
// sense, each element at the impedance level `ohms`.
bool CauerSteps(FinePort port, int count, Fine ohms, std::vector<LadderBranch>& branches) {
  for (int k = 0; k < count; ++k) {
    if (port.num.Degree() <= port.den.Degree())
      return false;
    const Fine value = port.num.Leading() / port.den.Leading();
    if (!(value > 0))
      return false;
    // What is left has a zero at infinity unless it is the load alone.
    const int rest = std::max(port.den.Degree() - 1, 0);
    port.num = (port.num - port.den.TimesS(value)).Truncated(rest);
    const bool impedance = port.sense == Sense::Impedance;
    const ElementKind kind = impedance ? ElementKind::Inductor : ElementKind::Capacitor;
    const Fine scaled = impedance ? value * ohms : value / ohms;
    branches.push_back(SingleBranch(PlacementOf(port.sense), Element(kind, scaled)));
    std::swap(port.num, port.den);
    port.sense = Other(port.sense);
  }
  return true;
}

// E and F of a transfer function, shared by the two forms of its ladder;
// not valid when F cannot be had.
template <typename Scalar>
struct Characteristic {
  Polynomial<Scalar> e;
  Polynomial<Scalar> f;
  int stepsFromSource = 0;  // of an all-pole ladder: StepsFromSource
  bool valid = false;
};

// How many of an all-pole ladder's elements the expansion from the source end
// takes, the load end taking the rest: the continued fraction loses digits
// with every step. A ladder of known reflection zeros (Butterworth,
// Chebyshev) loses them alike from both ends, so each takes half. One whose F
// comes from the Feldtkeller equation (Bessel, Gaussian, Legendre, linear
// phase) loses them from the source end (its largest elements) and hardly
// from the load end, so the load end takes two thirds: the Gaussian n = 20
// ladder is then within 1e-13 of mpmath's 90-digit values, 5e-7 with half.
int StepsFromSource(const TransferFunction& t) {
  const int n = t.order;
  return t.reflectionZeroCount > 0 ? (n + 1) / 2 : n - 2 * n / 3;
}

// An all-pole ladder from both ends, in the finer precision. The load end's
// function is that of S22, whose zeros are the mirror images of S11's.
std::optional<LadderNetwork> AllPoleLadder(const Characteristic<Fine>& c, LadderForm form) {
  if (!c.valid)
    return std::nullopt;
  const FinePolynomial& e = c.e;
  const FinePolynomial& f = c.f;
  const int n = e.Degree();
  const FinePort source = PortOf(e, f, form);
  // The load resistance is the input impedance at 0 rad/s.
  const Fine z0 = source.num[0] / source.den[0];
  const Fine load = source.sense == Sense::Impedance ? z0 : 1 / z0;
  const LadderForm loadForm = n % 2 == 1 ? form : Dual(form);
  const FinePort loadEnd = PortOf(e, f.Mirrored() * Fine(n % 2 == 0 ? 1 : -1), loadForm);
  std::vector<LadderBranch> fromSource, fromLoad;
  if (!(load > 0) || !std::isfinite(static_cast<Wide>(load)) ||
      !CauerSteps(source, c.stepsFromSource, 1, fromSource) ||
      !CauerSteps(loadEnd, n - c.stepsFromSource, load, fromLoad))
    return std::nullopt;
  LadderNetwork ladder;
  ladder.sourceOhms = 1;
  ladder.loadOhms = static_cast<Real>(load);
  for (const LadderBranch& b : fromLoad)
    ladder.Add(b);
  for (auto b = fromSource.rbegin(); b != fromSource.rend(); ++b)
    ladder.Add(*b);
  return ladder;
}

Characteristic<Fine> AllPoleCharacteristic(const TransferFunction& t) {
  std::vector<FineComplex> poles;
  for (int i = 0; i < t.order; ++i)
    poles.push_back(FineOf(t.poles[i]));
  Characteristic<Fine> c;
  c.e = FinePolynomial::FromRoots(poles);
  c.f = ReflectionPolynomial(t, c.e);
  c.stepsFromSource = StepsFromSource(t);
  c.valid = c.f.Degree() == t.order;
  return c;
}

// Finite zeros come with their reflection zeros. |F|² = |E|² − |P|² fixes
// F's leading coefficient; P is of lower degree than E, so F is monic as E
// is.
Characteristic<Quad> EllipticCharacteristic(const TransferFunction& t) {
  const int n = t.order;
  if (t.reflectionZeroCount != n || 2 * t.zeroCount >= n)
    return {};
  std::vector<QuadComplex> reflections;
  for (int i = 0; i < n; ++i)
    reflections.push_back(QuadOf(t.reflectionZeros[i]));
  QuadPolynomial p({static_cast<Quad>(t.gain)});
  for (int k = 0; k < t.zeroCount; ++k) {
    const Quad omega = t.zeroOmegas[k];
    const QuadPolynomial factor({omega * omega, 0, 1});
    std::vector<Quad> product(p.Degree() + 3, 0);
    for (int i = 0; i <= p.Degree(); ++i)
      for (int j = 0; j <= 2; ++j)
        product[i + j] += p[i] * factor[j];
    p = QuadPolynomial(std::move(product));
  }
  Characteristic<Quad> c;
  c.f = QuadPolynomial::FromRoots(reflections);
  c.e = SpectralFactor(p, c.f, t);
  c.valid = true;
  return c;
}

// The ladder of a response with finite zeros: the zero shifting, in
// quadruple precision (every shift's division drops a remainder that should
// vanish, and the rounding left there grows from one shift to the next: at
// n = 15 and 60 dB the termination keeps its digits only to 1e-8 in
// quadruple precision, and to 1e-5 in double-double).
std::optional<LadderNetwork> LadderWithZeros(const TransferFunction& t,
                                             const Characteristic<Quad>& c, LadderForm form) {
  if (!c.valid)
    return std::nullopt;
  const QuadPort source = PortOf(c.e, c.f, form);
  std::vector<Quad> zeros;
  for (int k = 0; k < t.zeroCount; ++k)
    zeros.push_back(t.zeroOmegas[k]);
  Extraction extraction(std::move(zeros));
  std::vector<bool> used(t.zeroCount, false);
  std::vector<LadderBranch> branches;
  if (!extraction.Run(source, used, branches))
    return std::nullopt;
  LadderNetwork ladder;
  ladder.sourceOhms = 1;
  ladder.loadOhms = static_cast<Real>(extraction.loadOhms());
  for (auto b = branches.rbegin(); b != branches.rend(); ++b)
    ladder.Add(*b);
  return ladder;
}

}  // namespace

std::optional<LadderNetwork> PrototypeLadder(const TransferFunction& t, LadderForm form) {
  if (t.zeroCount == 0)
    return AllPoleLadder(AllPoleCharacteristic(t), form);
  return LadderWithZeros(t, EllipticCharacteristic(t), form);
}

PrototypeLadders BothPrototypeLadders(const TransferFunction& t) {
  if (t.zeroCount == 0) {
    const Characteristic<Fine> c = AllPoleCharacteristic(t);
    return {.seriesFirst = AllPoleLadder(c, LadderForm::SeriesFirst),
            .shuntFirst = AllPoleLadder(c, LadderForm::ShuntFirst)};
  }
  const Characteristic<Quad> c = EllipticCharacteristic(t);
  return {.seriesFirst = LadderWithZeros(t, c, LadderForm::SeriesFirst),
          .shuntFirst = LadderWithZeros(t, c, LadderForm::ShuntFirst)};
}

}  // namespace filtr
