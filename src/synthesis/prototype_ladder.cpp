#include "synthesis/prototype_ladder.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "synthesis/quad_polynomial.hpp"

namespace filtr {

namespace {

// Relative size below which a coefficient or an element is rounding.
constexpr Wide kRounding = 1e-14L;

// A reactance function num/den: an impedance or an admittance.
enum class Sense : std::uint8_t { Impedance, Admittance };

Sense Other(Sense s) {
  return s == Sense::Impedance ? Sense::Admittance : Sense::Impedance;
}

// The prototype's elements from the source end: value in henries or farads
// (of the 1 Ω, 1 rad/s prototype), and the branch they form.
struct Extracted {
  std::vector<LadderBranch> fromSource;
  Wide loadOhms = 0;
};

// p with its coefficient of s^degree set to 0 and dropped: the cancelled
// leading term of a difference.
WidePolynomial Drop(WidePolynomial p, int degree) {
  std::vector<Wide> c = p.coefficients();
  if (static_cast<int>(c.size()) > degree)
    c.resize(degree);
  if (c.empty())
    c.push_back(0);
  return WidePolynomial(std::move(c));
}

// p / (s² + ω²), the remainder (rounding, by construction) dropped.
WidePolynomial DivideByQuadratic(const WidePolynomial& p, Wide omega2) {
  const int n = p.Degree();
  if (n < 2)
    return WidePolynomial({0});
  std::vector<Wide> c = p.coefficients();
  std::vector<Wide> q(n - 1, 0);
  for (int k = n; k >= 2; --k) {
    q[k - 2] = c[k];
    c[k - 2] -= omega2 * c[k];
  }
  return WidePolynomial(std::move(q));
}

LadderElement Element(ElementKind kind, Wide value) {
  return {.kind = kind, .value = static_cast<Real>(value)};
}

BranchPlacement PlacementOf(Sense s) {
  return s == Sense::Impedance ? BranchPlacement::Series : BranchPlacement::Shunt;
}

// The whole pole at infinity of num/den: a series inductor (impedance) or a
// shunt capacitor (admittance).
LadderBranch TakePoleAtInfinity(WidePolynomial& num, const WidePolynomial& den, Sense sense,
                                Wide& value) {
  value = num.Leading() / den.Leading();
  // What is left has a zero at infinity, unless it is the load alone: the
  // terms above are rounding.
  num = Drop(num - den.TimesS(value), std::max(den.Degree(), 1));
  const ElementKind kind =
      sense == Sense::Impedance ? ElementKind::Inductor : ElementKind::Capacitor;
  return SingleBranch(PlacementOf(sense), Element(kind, value));
}

class Extraction {
 public:
  explicit Extraction(std::vector<Wide> zeros) : zeros_(std::move(zeros)) {}

  // The ladder of num/den of the given sense, the zeros still to place.
  bool Run(WidePolynomial num, WidePolynomial den, Sense sense, std::vector<bool>& used,
           std::vector<LadderBranch>& branches) {
    const int remaining = static_cast<int>(std::count(used.begin(), used.end(), false));
    if (remaining == 0)
      return Finish(std::move(num), std::move(den), sense, branches);
    // Highest first.
    for (int z = static_cast<int>(zeros_.size()) - 1; z >= 0; --z) {
      if (used[z])
        continue;
      const std::size_t mark = branches.size();
      used[z] = true;
      WidePolynomial n2 = num, d2 = den;
      Sense s2 = sense;
      if (Shift(n2, d2, s2, zeros_[z], branches) && Run(n2, d2, s2, used, branches))
        return true;
      used[z] = false;
      branches.resize(mark);
    }
    return false;
  }

  Wide loadOhms() const { return load_; }

 private:
  // A zero at jω: the partial pole at infinity, then the trap; num/den is
  // left in the sense it came in.
  static bool Shift(WidePolynomial& num, WidePolynomial& den, Sense sense, Wide omega,
                    std::vector<LadderBranch>& branches) {
    const WideComplex jw(0, omega);
    const Wide value = (num.At(jw) / den.At(jw)).imag() / omega;
    const Wide scale = std::abs(num.Leading() / den.Leading());
    if (value < -kRounding * scale || value > scale * (1 + kRounding))
      return false;
    const Wide omega2 = omega * omega;
    if (value > kRounding * scale) {
      const ElementKind kind =
          sense == Sense::Impedance ? ElementKind::Inductor : ElementKind::Capacitor;
      branches.push_back(SingleBranch(PlacementOf(sense), Element(kind, value)));
    }
    const WidePolynomial q = DivideByQuadratic(num - den.TimesS(std::max(value, Wide(0))), omega2);
    // den/((s² + ω²)·q) in the other sense: its residue k at the pole jω.
    const Wide k = (den.At(jw) / (jw * q.At(jw))).real();
    if (!(k > 0))
      return false;
    const Sense trap = Other(sense);
    LadderBranch b{.placement = PlacementOf(trap),
                   .join = trap == Sense::Impedance ? ArmJoin::Parallel : ArmJoin::Series};
    if (trap == Sense::Impedance) {
      // k·s/(s² + ω²) as an impedance: C = 1/k parallel to L = k/ω².
      b.Add({.kind = ElementKind::Inductor, .value = static_cast<Real>(k / omega2), .arm = 0});
      b.Add({.kind = ElementKind::Capacitor, .value = static_cast<Real>(1 / k), .arm = 1});
    } else {
      // As an admittance: L = 1/k in series with C = k/ω².
      b.Add({.kind = ElementKind::Inductor, .value = static_cast<Real>(1 / k), .arm = 0});
      b.Add({.kind = ElementKind::Capacitor, .value = static_cast<Real>(k / omega2), .arm = 1});
    }
    branches.push_back(b);
    const WidePolynomial rest = DivideByQuadratic(den - q.TimesS(k), omega2);
    num = q;
    den = rest;
    return q.Degree() >= 0 && rest.Degree() >= 0;
  }

  // The continued fraction about infinity down to the load resistance.
  bool Finish(WidePolynomial num, WidePolynomial den, Sense sense,
              std::vector<LadderBranch>& branches) {
    while (num.Degree() > den.Degree()) {
      Wide value = 0;
      branches.push_back(TakePoleAtInfinity(num, den, sense, value));
      if (!(value > 0))
        return false;
      std::swap(num, den);
      sense = Other(sense);
    }
    if (num.Degree() != 0 || den.Degree() != 0)
      return false;
    const Wide ratio = num[0] / den[0];
    load_ = sense == Sense::Impedance ? ratio : 1 / ratio;
    return load_ > 0 && std::isfinite(load_);
  }

  std::vector<Wide> zeros_;
  Wide load_ = 0;
};

WidePolynomial TransmissionNumerator(const TransferFunction& t) {
  WidePolynomial p({t.gain});
  for (int k = 0; k < t.zeroCount; ++k)
    p = p * WidePolynomial({t.zeroOmegas[k] * t.zeroOmegas[k], 0, 1});
  return p;
}

// Z = num/den seen from a port, its first element of the given form: (E + F)/
// (E − F) with its pole at infinity, or its inverse, as an immittance.
struct PortFunction {
  WidePolynomial num;
  WidePolynomial den;
  Sense sense = Sense::Impedance;
};

PortFunction PortFunctionOf(const WidePolynomial& e, const WidePolynomial& f, LadderForm form) {
  const int n = e.Degree();
  const WidePolynomial plus = e + f;
  const WidePolynomial minus = Drop(e - f, n);  // the leading terms cancel
  if (form == LadderForm::SeriesFirst)
    return {.num = plus, .den = minus, .sense = Sense::Impedance};
  return {.num = plus, .den = minus, .sense = Sense::Admittance};
}

LadderForm Dual(LadderForm form) {
  return form == LadderForm::SeriesFirst ? LadderForm::ShuntFirst : LadderForm::SeriesFirst;
}

QuadComplex QuadOf(WideComplex z) {
  return {z.real(), z.imag()};
}

// E(s)E(−s) − P(0)² as a polynomial in x = −s², its terms summed in
// quadruple precision: they are alternating sums of products far larger than
// they are.
QuadPolynomial SquaredDifferenceInX(const QuadPolynomial& e, Quad p0) {
  const int n = e.Degree();
  std::vector<Quad> x;
  for (int m = 0; m <= 2 * n; m += 2) {
    Quad sum = 0;
    for (int k = 0; k <= m; ++k)
      sum += (k % 2 == 0 ? 1 : -1) * e[k] * e[m - k];
    if (m == 0)
      sum -= p0 * p0;
    x.push_back((m / 2) % 2 == 0 ? sum : -sum);
  }
  return QuadPolynomial(std::move(x));
}

// F of an all-pole response: its reflection zeros, or the left half-plane
// roots of E(s)E(−s) − P², whose roots at s = 0 are taken out exactly.
QuadPolynomial ReflectionPolynomial(const TransferFunction& t, const QuadPolynomial& e) {
  std::vector<QuadComplex> roots;
  if (t.reflectionZeroCount > 0) {
    for (int i = 0; i < t.reflectionZeroCount; ++i)
      roots.push_back(QuadOf(t.reflectionZeros[i]));
    return QuadPolynomial::FromRoots(roots);
  }
  // |S21(0)| as the response has it, on E(0) to the last digit.
  WideComplex product = 1;
  for (int i = 0; i < t.order; ++i)
    product *= -t.poles[i];
  const Quad p0 = e[0] * static_cast<Quad>(t.gain / std::abs(product));
  const QuadPolynomial x = SquaredDifferenceInX(e, p0);
  Quad largest = 0;
  for (const Quad c : x.coefficients())
    largest = std::max(largest, Abs(c));
  const Quad kTiny = static_cast<Quad>(1e-26L);
  int atZero = 0;
  while (atZero + 1 <= x.Degree() && Abs(x[atZero]) <= kTiny * largest)
    ++atZero;
  const QuadPolynomial reduced(
      std::vector<Quad>(x.coefficients().begin() + atZero, x.coefficients().end()));
  roots.assign(atZero, QuadComplex{0, 0});
  for (const QuadComplex& root : reduced.Roots()) {
    const QuadComplex s = Sqrt(QuadComplex{-root.re, -root.im});
    roots.push_back({-s.re, -s.im});  // the principal root's mirror: left half-plane
  }
  return QuadPolynomial::FromRoots(roots);
}

// Z = num/den at a port whose first element has the given form.
struct QuadPort {
  QuadPolynomial num;
  QuadPolynomial den;
  Sense sense = Sense::Impedance;
};

QuadPort PortOf(const QuadPolynomial& e, const QuadPolynomial& f, LadderForm form) {
  const int n = e.Degree();
  return {.num = e + f,
          .den = (e - f).Truncated(n - 1),  // the leading terms cancel
          .sense = form == LadderForm::SeriesFirst ? Sense::Impedance : Sense::Admittance};
}

// `count` whole poles at infinity of the port's function, alternating in
// sense, each element at the impedance level `ohms`.
bool CauerSteps(QuadPort port, int count, Quad ohms, std::vector<LadderBranch>& branches) {
  for (int k = 0; k < count; ++k) {
    if (port.num.Degree() <= port.den.Degree())
      return false;
    const Quad value = port.num.Leading() / port.den.Leading();
    if (!(value > 0))
      return false;
    // What is left has a zero at infinity unless it is the load alone.
    const int rest = std::max(port.den.Degree() - 1, 0);
    port.num = (port.num - port.den.TimesS(value)).Truncated(rest);
    const bool impedance = port.sense == Sense::Impedance;
    const ElementKind kind = impedance ? ElementKind::Inductor : ElementKind::Capacitor;
    const Quad scaled = impedance ? value * ohms : value / ohms;
    branches.push_back(
        SingleBranch(PlacementOf(port.sense), Element(kind, static_cast<Wide>(scaled))));
    std::swap(port.num, port.den);
    port.sense = Other(port.sense);
  }
  return true;
}

// An all-pole ladder, half from each end, in quadruple precision: the
// continued fraction loses digits with every step. The load end's function is
// that of S22, whose zeros are the mirror images of S11's.
std::optional<LadderNetwork> AllPoleLadder(const TransferFunction& t, LadderForm form) {
  const int n = t.order;
  std::vector<QuadComplex> poles;
  for (int i = 0; i < n; ++i)
    poles.push_back(QuadOf(t.poles[i]));
  const QuadPolynomial e = QuadPolynomial::FromRoots(poles);
  const QuadPolynomial f = ReflectionPolynomial(t, e);
  if (f.Degree() != n)
    return std::nullopt;
  const QuadPort source = PortOf(e, f, form);
  // The load resistance is the input impedance at 0 rad/s.
  const Quad z0 = source.num[0] / source.den[0];
  const Quad load = source.sense == Sense::Impedance ? z0 : 1 / z0;
  const LadderForm loadForm = n % 2 == 1 ? form : Dual(form);
  const QuadPort loadEnd = PortOf(e, f.Mirrored() * Quad(n % 2 == 0 ? 1 : -1), loadForm);
  std::vector<LadderBranch> fromSource, fromLoad;
  if (!(load > 0) || !std::isfinite(static_cast<Wide>(load)) ||
      !CauerSteps(source, (n + 1) / 2, 1, fromSource) ||
      !CauerSteps(loadEnd, n / 2, load, fromLoad))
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

}  // namespace

std::optional<LadderNetwork> PrototypeLadder(const TransferFunction& t, LadderForm form) {
  const int n = t.order;
  const WidePolynomial e =
      WidePolynomial::FromRoots(std::vector<WideComplex>(t.poles.begin(), t.poles.begin() + n));
  if (t.zeroCount == 0)
    return AllPoleLadder(t, form);
  // Finite zeros come with their reflection zeros. |F|² = |E|² − |P|² fixes
  // F's leading coefficient; P is of lower degree than E, so F is monic as
  // E is.
  const WidePolynomial p = TransmissionNumerator(t);
  if (t.reflectionZeroCount != n || p.Degree() >= n)
    return std::nullopt;
  const WidePolynomial f = WidePolynomial::FromRoots(std::vector<WideComplex>(
      t.reflectionZeros.begin(), t.reflectionZeros.begin() + t.reflectionZeroCount));
  const PortFunction source = PortFunctionOf(e, f, form);
  Extraction extraction(
      std::vector<Wide>(t.zeroOmegas.begin(), t.zeroOmegas.begin() + t.zeroCount));
  std::vector<bool> used(t.zeroCount, false);
  std::vector<LadderBranch> branches;
  if (!extraction.Run(source.num, source.den, source.sense, used, branches))
    return std::nullopt;
  LadderNetwork ladder;
  ladder.sourceOhms = 1;
  ladder.loadOhms = static_cast<Real>(extraction.loadOhms());
  for (auto b = branches.rbegin(); b != branches.rend(); ++b)
    ladder.Add(*b);
  return ladder;
}

}  // namespace filtr
