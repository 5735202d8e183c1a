#include "analysis/ladder_response.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "analysis/vector_clones.hpp"
#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"

namespace filtr {

namespace {

// The loss an ideal element is given: a Q of 10^16, a change of the response
// below the last digit of a double except where a lossless resonator meets
// its resonance exactly (the centre of a band design on a sweep point, a
// trap at its zero), whose 0 or infinite immittance would leave the chain
// 0·∞.
constexpr Real kIdealLossTangent = 1e-16;

// 1/Q.
Real LossTangent(Real q) {
  return std::isinf(q) ? kIdealLossTangent : 1 / q;
}

// Z = ω·L·(1/QL + j): the inductor with its series resistance ω·L/QL.
Complex InductorPerOmega(Real henries, Real q) {
  return henries * Complex(LossTangent(q), 1);
}

// Y = ω·(|C|/QC + j·C): the capacitor with its conductance ω·|C|/QC.
Complex CapacitorPerOmega(Real farads, Real q) {
  return Complex(std::abs(farads) * LossTangent(q), farads);
}

// The element's impedance (`impedance`) or admittance as ω·p + q/ω, for an
// element of constant Q.
LadderResponse::Sum ElementSum(const LadderElement& e, bool impedance, Real q) {
  LadderResponse::Sum sum;
  if (e.kind == ElementKind::Inductor) {
    const Complex l = InductorPerOmega(e.value, q);
    (impedance ? sum.timesOmega : sum.perOmega) = impedance ? l : 1.0 / l;
  } else if (!std::isinf(e.value)) {
    const Complex c = CapacitorPerOmega(e.value, q);
    (impedance ? sum.perOmega : sum.timesOmega) = impedance ? 1.0 / c : c;
  } else if (!impedance) {
    // A direct connection has no impedance and no finite admittance; only
    // arms in series ask for its impedance.
    sum.timesOmega = std::numeric_limits<Real>::infinity();
  }
  return sum;
}

void AddTo(LadderResponse::Sum& total, const LadderResponse::Sum& part) {
  total.timesOmega += part.timesOmega;
  total.perOmega += part.perOmega;
}

}  // namespace

// How the chain loop works out a branch: a plain sum of one or both parts, or
// the composition of its arms.
LadderResponse::BranchForm LadderResponse::FormOf(const Sum& direct, int armCount, bool inverted) {
  if (armCount > 0 || inverted)
    return BranchForm::Composite;
  if (direct.perOmega == Complex(0))
    return BranchForm::TimesOmega;
  if (direct.timesOmega == Complex(0))
    return BranchForm::PerOmega;
  return BranchForm::Sum;
}

namespace {

// The sense the arms of a branch add in. One arm of several elements is as
// many arms of one element joined the other way, and a single element adds in
// its placement's sense, so that neither needs an inversion.
ArmJoin OuterJoin(const LadderBranch& b) {
  if (b.ArmCount() != 1)
    return b.join;
  if (b.count == 1)
    return b.placement == BranchPlacement::Series ? ArmJoin::Series : ArmJoin::Parallel;
  return OtherJoin(b.join);
}

bool IsPlain(const LadderBranch& b, const ElementModels& models) {
  for (const LadderElement& e : b.elements())
    if (!models.Of(e).IsPlain())
      return false;
  return true;
}

// Which slot of √(ω/ω0) each square-root law takes as the walk meets the
// elements: the i-th f0 of the ladder the slot i mod kRootSlots, worked out
// afresh where the slot holds another.
class RootPlan {
 public:
  void Place(const BlockModel& model, std::int8_t& slot, bool& fills) {
    if (model.law != QLaw::SquareRoot)
      return;
    const auto found = std::find(omegas_.begin(), omegas_.end(), model.referenceOmega);
    const std::ptrdiff_t number = found - omegas_.begin() + 1;
    if (found == omegas_.end())
      omegas_.push_back(model.referenceOmega);
    slot = static_cast<std::int8_t>((number - 1) % LadderResponse::kRootSlots);
    fills = held_[slot] != number;
    held_[slot] = number;
  }

 private:
  std::vector<Real> omegas_;
  // The number (from 1) of the f0 each slot holds, 0 for none.
  std::array<std::ptrdiff_t, LadderResponse::kRootSlots> held_{};
};

}  // namespace

LadderResponse::LadderResponse(const LadderNetwork& network, const ElementModels& models)
    : loadOhms_(network.loadOhms), sourceOhms_(network.sourceOhms) {
  RootPlan roots;
  for (const LadderBranch& b : network.branches()) {
    if (IsDirectConnection(b))
      continue;
    Term& t = terms_[count_++];
    t.placement = b.placement;
    if (IsPlain(b, models)) {
      Value(t, b, models);
      continue;
    }
    t.form = BranchForm::Composite;
    t.modelled = static_cast<int>(modelled_.size());
    ModelledBranch& m = modelled_.emplace_back();
    Value(t, b, models);
    for (int i = 0; i < b.count; ++i) {
      roots.Place(m.models[i], m.rootSlot[i], m.fillsRoot[i]);
      if (const auto& measured = m.models[i].measured) {
        lowestHertz_ = std::max(lowestHertz_, measured->lowHertz());
        highestHertz_ = std::min(highestHertz_, measured->highHertz());
      }
    }
  }
}

void LadderResponse::Revalue(const LadderNetwork& network, const ElementModels& models) {
  int t = 0;
  for (const LadderBranch& b : network.branches()) {
    if (!IsDirectConnection(b))
      Value(terms_[t++], b, models);
  }
}

// The branch's element values into its term: the models of its elements
// (a modelled branch's roots and range stay, which no value changes), or
// its sums and their form.
void LadderResponse::Value(Term& t, const LadderBranch& b, const ElementModels& models) {
  if (t.modelled >= 0) {
    ModelledBranch& m = modelled_[t.modelled];
    m.branch = b;
    for (int i = 0; i < b.count; ++i)
      m.models[i] = BlockModelOf(b.parts[i], models.Of(b.parts[i]));
    return;
  }
  const auto sum = [&](const LadderElement& e, bool impedance) {
    return ElementSum(e, impedance, models.Of(e).q);
  };
  const bool outerImpedance = OuterJoin(b) == ArmJoin::Series;
  t.inverted = outerImpedance != (b.placement == BranchPlacement::Series);
  t.direct = {};
  t.armCount = 0;
  const int arms = b.ArmCount();
  if (arms == 1) {
    for (const LadderElement& e : b.elements())
      AddTo(t.direct, sum(e, outerImpedance));
  }
  for (int a = 0; a < arms && arms > 1; ++a) {
    int members = 0;
    Sum inner;  // the arm's immittance in the other sense
    const LadderElement* single = nullptr;
    for (const LadderElement& e : b.elements()) {
      if (e.arm != a)
        continue;
      ++members;
      single = &e;
      AddTo(inner, sum(e, !outerImpedance));
    }
    if (members == 1)
      AddTo(t.direct, sum(*single, outerImpedance));
    else if (members > 1)
      t.arms[t.armCount++] = inner;
  }
  t.form = FormOf(t.direct, t.armCount, t.inverted);
}

namespace {

using Column = BlockColumn;

// The chain at one point: the columns (A, C) and (B, D) of the chain matrix,
// and ω times the slope over ω of (V1, I1) = (A·RL + B, C·RL + D), the input
// with the load attached (so that the slope of a branch ω·p or q/ω is ±x
// itself).
struct ChainPoint {
  Real ar, ai, br, bi, cr, ci, dr, di;
  Real tvr, tvi, tir, tii;
};

// The chain of a block of frequencies, in separate real and imaginary parts
// so that the loops over the points vectorise.
struct ChainBlock {
  Column w, perW;
  Column ar, ai, br, bi, cr, ci, dr, di;
  Column tvr, tvi, tir, tii;
  std::array<ImmittanceBlock, 2> x;  // composite branches and ω times their slopes

  // The identity matrix and no slope at each frequency.
  void Start(std::span<const Real> hertz) {
    for (std::size_t i = 0; i < hertz.size(); ++i) {
      w[i] = kRadPerSecondPerHertz * hertz[i];
      perW[i] = 1 / w[i];
      ar[i] = 1, ai[i] = 0, br[i] = 0, bi[i] = 0;
      cr[i] = 0, ci[i] = 0, dr[i] = 1, di[i] = 0;
      tvr[i] = 0, tvi[i] = 0, tir[i] = 0, tii[i] = 0;
    }
  }

  [[gnu::always_inline]] ChainPoint Load(int i) const {
    return {ar[i], ai[i], br[i], bi[i], cr[i], ci[i], dr[i], di[i], tvr[i], tvi[i], tir[i], tii[i]};
  }
  [[gnu::always_inline]] void Store(int i, const ChainPoint& c) {
    ar[i] = c.ar, ai[i] = c.ai, br[i] = c.br, bi[i] = c.bi;
    cr[i] = c.cr, ci[i] = c.ci, dr[i] = c.dr, di[i] = c.di;
    tvr[i] = c.tvr, tvi[i] = c.tvi, tir[i] = c.tir, tii[i] = c.tii;
  }
};

// A branch's x at point i of the block and its part s = tx·u + x·t of the
// loaded input's slope, tx being ω times the slope of x. The forms:
// x = ω·p (tx = x), x = q/ω (tx = −x), x = ω·p + q/ω, and x and tx worked out
// beforehand into the block (a composite branch).
struct TimesOmega {
  Real pr, pi;
  [[gnu::always_inline]] void At(const ChainBlock& k, int i, Real& xr, Real& xi) const {
    xr = pr * k.w[i], xi = pi * k.w[i];
  }
  [[gnu::always_inline]] static void Slope(const ChainBlock&, int, const Real (&x)[2],
                                           const Real (&u)[2], const Real (&t)[2], Real (&s)[2]) {
    const Real er = u[0] + t[0], ei = u[1] + t[1];
    s[0] = x[0] * er - x[1] * ei, s[1] = x[0] * ei + x[1] * er;
  }
};

struct PerOmega {
  Real qr, qi;
  [[gnu::always_inline]] void At(const ChainBlock& k, int i, Real& xr, Real& xi) const {
    xr = qr * k.perW[i], xi = qi * k.perW[i];
  }
  [[gnu::always_inline]] static void Slope(const ChainBlock&, int, const Real (&x)[2],
                                           const Real (&u)[2], const Real (&t)[2], Real (&s)[2]) {
    const Real er = t[0] - u[0], ei = t[1] - u[1];
    s[0] = x[0] * er - x[1] * ei, s[1] = x[0] * ei + x[1] * er;
  }
};

// s = tx·u + x·t.
[[gnu::always_inline]] inline void GeneralSlope(Real txr, Real txi, const Real (&x)[2],
                                                const Real (&u)[2], const Real (&t)[2],
                                                Real (&s)[2]) {
  s[0] = txr * u[0] - txi * u[1] + x[0] * t[0] - x[1] * t[1];
  s[1] = txr * u[1] + txi * u[0] + x[0] * t[1] + x[1] * t[0];
}

struct BothParts {
  Real pr, pi, qr, qi;
  [[gnu::always_inline]] void At(const ChainBlock& k, int i, Real& xr, Real& xi) const {
    xr = pr * k.w[i] + qr * k.perW[i], xi = pi * k.w[i] + qi * k.perW[i];
  }
  [[gnu::always_inline]] void Slope(const ChainBlock& k, int i, const Real (&x)[2],
                                    const Real (&u)[2], const Real (&t)[2], Real (&s)[2]) const {
    GeneralSlope(pr * k.w[i] - qr * k.perW[i], pi * k.w[i] - qi * k.perW[i], x, u, t, s);
  }
};

template <int slot>
struct WorkedOut {
  [[gnu::always_inline]] static void At(const ChainBlock& k, int i, Real& xr, Real& xi) {
    xr = k.x[slot].vr[i], xi = k.x[slot].vi[i];
  }
  [[gnu::always_inline]] static void Slope(const ChainBlock& k, int i, const Real (&x)[2],
                                           const Real (&u)[2], const Real (&t)[2], Real (&s)[2]) {
    GeneralSlope(k.x[slot].tr[i], k.x[slot].ti[i], x, u, t, s);
  }
};

// The branch x (impedance in series, admittance in shunt) at point i into the
// chain: V += x·I (series) or I += x·V (shunt) for both columns, and the
// slope of the loaded input along.
template <BranchPlacement placement, typename Form>
[[gnu::always_inline]] inline void Step(const Form& form, const ChainBlock& k, int i, Real rl,
                                        ChainPoint& c) {
  Real x[2], s[2];
  form.At(k, i, x[0], x[1]);
  if constexpr (placement == BranchPlacement::Series) {
    const Real u[2] = {c.cr * rl + c.dr, c.ci * rl + c.di};
    const Real t[2] = {c.tir, c.tii};
    form.Slope(k, i, x, u, t, s);
    c.tvr += s[0], c.tvi += s[1];
    c.ar += x[0] * c.cr - x[1] * c.ci, c.ai += x[0] * c.ci + x[1] * c.cr;
    c.br += x[0] * c.dr - x[1] * c.di, c.bi += x[0] * c.di + x[1] * c.dr;
  } else {
    const Real u[2] = {c.ar * rl + c.br, c.ai * rl + c.bi};
    const Real t[2] = {c.tvr, c.tvi};
    form.Slope(k, i, x, u, t, s);
    c.tir += s[0], c.tii += s[1];
    c.cr += x[0] * c.ar - x[1] * c.ai, c.ci += x[0] * c.ai + x[1] * c.ar;
    c.dr += x[0] * c.br - x[1] * c.bi, c.di += x[0] * c.bi + x[1] * c.br;
  }
}

template <BranchPlacement placement>
using PlacementOf = std::integral_constant<BranchPlacement, placement>;

// One branch, or two after one another, at every point of the block: the
// chain of each point is loaded and stored once for both.
template <typename P1, typename F1>
void Walk(ChainBlock& k, int m, Real rl, P1, const F1 f1) {
  for (int i = 0; i < m; ++i) {
    ChainPoint c = k.Load(i);
    Step<P1::value>(f1, k, i, rl, c);
    k.Store(i, c);
  }
}

template <typename P1, typename F1, typename P2, typename F2>
void Walk(ChainBlock& k, int m, Real rl, P1, const F1 f1, P2, const F2 f2) {
  for (int i = 0; i < m; ++i) {
    ChainPoint c = k.Load(i);
    Step<P1::value>(f1, k, i, rl, c);
    Step<P2::value>(f2, k, i, rl, c);
    k.Store(i, c);
  }
}

// x and tx of a composite branch at each point of the block: the direct sum
// ω·p + q/ω plus the reciprocal 1/y of each arm (whose tx is −ty/y²),
// inverted if need be.
void WorkOut(const LadderResponse::Sum& direct, std::span<const LadderResponse::Sum> arms,
             bool inverted, int m, const ChainBlock& k, ImmittanceBlock& out) {
  const Complex p = direct.timesOmega, q = direct.perOmega;
  for (int i = 0; i < m; ++i) {
    const Complex pw = p * k.w[i], qw = q * k.perW[i];
    Complex x = pw + qw;
    Complex tx = pw - qw;
    for (const LadderResponse::Sum& arm : arms) {
      const Complex aw = arm.timesOmega * k.w[i], bw = arm.perOmega * k.perW[i];
      const Complex r = 1.0 / (aw + bw);
      x += r;
      tx -= (aw - bw) * r * r;
    }
    if (inverted) {
      const Complex r = 1.0 / x;
      tx = -tx * r * r;
      x = r;
    }
    out.vr[i] = x.real(), out.vi[i] = x.imag(), out.tr[i] = tx.real(), out.ti[i] = tx.imag();
  }
}

// The reciprocal of x at each point and ω times its slope, −tx/x², with the
// steps and roundings of Complex arithmetic: 1/x = (xr − j·xi)/|x|², then
// (−tx·r)·r.
void Invert(ImmittanceBlock& x, int m) {
  for (int i = 0; i < m; ++i) {
    const Real xr = x.vr[i], xi = x.vi[i], tr = -x.tr[i], ti = -x.ti[i];
    const Real norm = xr * xr + xi * xi;
    const Real rr = xr / norm, ri = -xi / norm;
    const Real ur = tr * rr - ti * ri, ui = tr * ri + ti * rr;
    x.vr[i] = rr, x.vi[i] = ri;
    x.tr[i] = ur * rr - ui * ri, x.ti[i] = ur * ri + ui * rr;
  }
}

void Accumulate(ImmittanceBlock& total, const ImmittanceBlock& x, int m) {
  for (int i = 0; i < m; ++i) {
    total.vr[i] += x.vr[i], total.vi[i] += x.vi[i];
    total.tr[i] += x.tr[i], total.ti[i] += x.ti[i];
  }
}

// What the modelled branches of one block work out beside the chain: the
// columns of √(ω/ω0), an arm and an element.
struct ModelledColumns {
  std::array<Column, LadderResponse::kRootSlots> roots;
  ImmittanceBlock arm, element;
};

// Element e of the branch at each point into out.
void ElementInto(const LadderResponse::ModelledBranch& b, int e, std::span<const Real> omega,
                 ModelledColumns& c, ImmittanceBlock& out) {
  Column& roots = c.roots[b.rootSlot[e]];
  if (b.fillsRoot[e])
    LawRoots(omega, b.models[e].referenceOmega, roots);
  ElementImpedances(b.models[e], omega, roots, out);
}

// Arm a's impedance at each point into out: its elements in series when the
// arms are joined in parallel, else in parallel; one element alone.
void ArmInto(const LadderResponse::ModelledBranch& b, int a, std::span<const Real> omega,
             ModelledColumns& c, ImmittanceBlock& out) {
  const int m = static_cast<int>(omega.size());
  const bool parallel = b.branch.join == ArmJoin::Series;
  int members = 0;
  for (const LadderElement& e : b.branch.elements())
    members += e.arm == a ? 1 : 0;
  int member = 0;
  for (int e = 0; e < b.branch.count; ++e) {
    if (b.branch.parts[e].arm != a)
      continue;
    ImmittanceBlock& z = member == 0 ? out : c.element;
    ElementInto(b, e, omega, c, z);
    if (parallel && members > 1)
      Invert(z, m);
    if (member++ > 0)
      Accumulate(out, z, m);
  }
  if (members == 0)
    out = ImmittanceBlock{};
  if (parallel && members > 1)
    Invert(out, m);
}

// x and tx of a branch of modelled parts at each point of the block: each
// element's impedance from its model, composed as the branch joins them, in
// its placement's sense.
void WorkOutModelled(const LadderResponse::ModelledBranch& b, int m, ModelledColumns& c,
                     const ChainBlock& k, ImmittanceBlock& out) {
  const std::span<const Real> omega(k.w.data(), static_cast<std::size_t>(m));
  const bool impedance = b.branch.join == ArmJoin::Series;
  for (int a = 0; a < b.branch.ArmCount(); ++a) {
    ImmittanceBlock& z = a == 0 ? out : c.arm;
    ArmInto(b, a, omega, c, z);
    if (!impedance)
      Invert(z, m);
    if (a > 0)
      Accumulate(out, z, m);
  }
  if (impedance != (b.branch.placement == BranchPlacement::Series))
    Invert(out, m);
}

// 0 where v is finite, NaN where it is not.
[[gnu::always_inline]] inline Real Finiteness(Real v) {
  return v * 0;
}

// Where Finish leaves each point's S-parameters (as SParametersOf gives
// them) and delay in the block, in place of columns the walk is done with,
// and whether the point is one a double holds (1, else 0): finite
// S-parameters and delay, and an S21 that has not underflowed to 0 (a loss
// of "inf" dB).
struct ResponseColumns {
  Column &s21r, &s21i, &delay, &s11r, &s11i, &s22r, &s22i, &held;

  explicit ResponseColumns(ChainBlock& k)
      : s21r(k.x[0].vr),
        s21i(k.x[0].vi),
        delay(k.x[0].tr),
        s11r(k.x[0].ti),
        s11i(k.w),
        s22r(k.tvr),
        s22i(k.tvi),
        held(k.x[1].vr) {}
};

// S21 is 2·√(Rs·RL) over the denominator A·RL + B + Rs·(C·RL + D), so its
// delay is the slope of the denominator's phase: Im(slope/denominator). One
// real division per point.
void Finish(ChainBlock& k, std::size_t m, Real r1, Real r2) {
  const Real r12 = r1 * r2;
  const Real gain = 2 * std::sqrt(r12);
  const ResponseColumns out(k);
  for (std::size_t i = 0; i < m; ++i) {
    const Real ar = k.ar[i] * r2, ai = k.ai[i] * r2;
    const Real cr = k.cr[i] * r12, ci = k.ci[i] * r12;
    const Real dr = k.dr[i] * r1, di = k.di[i] * r1;
    const Real denr = ar + k.br[i] + cr + dr, deni = ai + k.bi[i] + ci + di;
    const Real perNorm = 1 / (denr * denr + deni * deni);
    const Real pr = denr * perNorm, pi = -deni * perNorm;  // 1/denominator
    const Real n11r = ar + k.br[i] - cr - dr, n11i = ai + k.bi[i] - ci - di;
    const Real n22r = -ar + k.br[i] - cr + dr, n22i = -ai + k.bi[i] - ci + di;
    const Real sr = k.tvr[i] + r1 * k.tir[i], si = k.tvi[i] + r1 * k.tii[i];
    const Real delay = (si * denr - sr * deni) * perNorm * k.perW[i];
    const Real s11r = n11r * pr - n11i * pi, s11i = n11r * pi + n11i * pr;
    const Real s22r = n22r * pr - n22i * pi, s22i = n22r * pi + n22i * pr;
    const Real s21r = gain * pr, s21i = gain * pi;
    const Real finiteness = Finiteness(delay) + Finiteness(s11r) + Finiteness(s11i) +
                            Finiteness(s22r) + Finiteness(s22i) + Finiteness(s21r) +
                            Finiteness(s21i);
    out.held[i] = finiteness == 0 && (s21r != 0 || s21i != 0) ? 1 : 0;
    out.delay[i] = delay;
    out.s11r[i] = s11r, out.s11i[i] = s11i;
    out.s22r[i] = s22r, out.s22i[i] = s22i;
    out.s21r[i] = s21r, out.s21i[i] = s21i;
  }
}

// The doubles of a response point in the order they lie in: the frequency,
// the chain, the S-parameters and the delay.
static_assert(sizeof(ResponsePoint) == 18 * sizeof(Real));
static_assert(offsetof(ResponsePoint, chain) == sizeof(Real));
static_assert(offsetof(ResponsePoint, s) == 9 * sizeof(Real));
static_assert(offsetof(ResponsePoint, groupDelaySeconds) == 17 * sizeof(Real));
static_assert(sizeof(ChainMatrix) == 8 * sizeof(Real));

// Two doubles side by side, stored at once.
using RealPair [[gnu::vector_size(2 * sizeof(Real))]] = Real;

[[gnu::always_inline]] inline void PutPair(void* at, Real first, Real second) {
  const RealPair pair = {first, second};
  std::memcpy(at, &pair, sizeof pair);
}

// Each point as nine stores of two doubles, in the order they lie in.
void StorePoints(std::span<const Real> hertz, ChainBlock& k, ResponsePoint* out) {
  const ResponseColumns s(k);
  const Column* const rows[] = {&k.ar,   &k.ai,   &k.br,   &k.bi,   &k.cr,   &k.ci,
                                &k.dr,   &k.di,   &s.s11r, &s.s11i, &s.s21r, &s.s21i,
                                &s.s21r, &s.s21i, &s.s22r, &s.s22i};
  for (std::size_t i = 0; i < hertz.size(); ++i) {
    auto* const point = reinterpret_cast<std::byte*>(&out[i]);
    PutPair(point, hertz[i], (*rows[0])[i]);
    for (std::size_t r = 1; r + 1 < std::size(rows); r += 2)
      PutPair(point + (r + 1) * sizeof(Real), (*rows[r])[i], (*rows[r + 1])[i]);
    PutPair(point + 16 * sizeof(Real), (*rows[15])[i], s.delay[i]);
  }
}

void StoreTransmission(std::size_t m, ChainBlock& k, Complex* out) {
  const ResponseColumns s(k);
  for (std::size_t i = 0; i < m; ++i)
    PutPair(&out[i], s.s21r[i], s.s21i[i]);
}

void StoreChains(std::size_t m, const ChainBlock& k, ChainMatrix* out) {
  for (std::size_t i = 0; i < m; ++i) {
    auto* const chain = reinterpret_cast<std::byte*>(&out[i]);
    PutPair(chain, k.ar[i], k.ai[i]);
    PutPair(chain + 2 * sizeof(Real), k.br[i], k.bi[i]);
    PutPair(chain + 4 * sizeof(Real), k.cr[i], k.ci[i]);
    PutPair(chain + 6 * sizeof(Real), k.dr[i], k.di[i]);
  }
}

// Whether a point's response is one a double holds, as Finish judges it.
bool IsHeld(const ResponsePoint& p) {
  for (const Complex& v : {p.s.s11, p.s.s21, p.s.s22}) {
    if (!std::isfinite(v.real()) || !std::isfinite(v.imag()))
      return false;
  }
  return std::isfinite(p.groupDelaySeconds) && (p.s.s21.real() != 0 || p.s.s21.imag() != 0);
}

// Far from a ladder's band (or at the exact resonance of lossless traps) its
// chain can grow past what a double holds although the response does not.
// The rescaled walk keeps each point's chain and slopes near 1 after every
// branch by a power of two, which changes no digit, and counts the powers in
// `exponent`: the true chain is the block's times 2^exponent.
constexpr int kLargestChainExponent = 256;

void Rescale(ChainBlock& k, int m, std::array<int, kBlockPoints>& exponent) {
  Column* const columns[] = {&k.ar, &k.ai, &k.br,  &k.bi,  &k.cr,  &k.ci,
                             &k.dr, &k.di, &k.tvr, &k.tvi, &k.tir, &k.tii};
  for (int i = 0; i < m; ++i) {
    Real size = 0;
    for (const Column* c : columns)
      size = std::max(size, std::abs((*c)[i]));
    if (!std::isfinite(size) || size == 0)
      continue;
    const int e = std::ilogb(size);
    if (std::abs(e) < kLargestChainExponent)
      continue;
    for (Column* c : columns)
      (*c)[i] = std::scalbn((*c)[i], -e);
    exponent[i] += e;
  }
}

}  // namespace

// Calls then(placement, form) with the branch's placement as a type and its
// form as one of the structs above (WorkedOut of the slot for a composite
// branch, whose x the caller works out first).
template <int slot, typename Then>
void LadderResponse::WithForm(const Term& t, Then then) {
  const Real pr = t.direct.timesOmega.real(), pi = t.direct.timesOmega.imag();
  const Real qr = t.direct.perOmega.real(), qi = t.direct.perOmega.imag();
  const auto with = [&](auto placement) {
    switch (t.form) {
      case BranchForm::TimesOmega:
        return then(placement, TimesOmega{pr, pi});
      case BranchForm::PerOmega:
        return then(placement, PerOmega{qr, qi});
      case BranchForm::Sum:
        return then(placement, BothParts{pr, pi, qr, qi});
      case BranchForm::Composite:
        return then(placement, WorkedOut<slot>{});
    }
  };
  if (t.placement == BranchPlacement::Series)
    with(PlacementOf<BranchPlacement::Series>{});
  else
    with(PlacementOf<BranchPlacement::Shunt>{});
}

// A composite branch's x and tx at each point of the block into out;
// nothing for a plain one.
template <typename Columns, typename Block>
void LadderResponse::WorkOutTerm(const Term& t, int m, Columns& columns, const Block& k,
                                 ImmittanceBlock& out) const {
  if (t.modelled >= 0)
    WorkOutModelled(modelled_[t.modelled], m, columns, k, out);
  else if (t.form == BranchForm::Composite)
    WorkOut(t.direct, std::span(t.arms.data(), t.armCount), t.inverted, m, k, out);
}

LadderResponse::Outputs LadderResponse::Outputs::From(std::size_t first) const {
  return {.points = points != nullptr ? points + first : nullptr,
          .s21 = s21 != nullptr ? s21 + first : nullptr,
          .chains = chains != nullptr ? chains + first : nullptr};
}

namespace {

// The block's response into each output there is.
[[gnu::always_inline]] inline void Store(std::span<const Real> hertz, ChainBlock& k,
                                         ResponsePoint* points, Complex* s21, ChainMatrix* chains) {
  if (points != nullptr)
    StorePoints(hertz, k, points);
  if (s21 != nullptr)
    StoreTransmission(hertz.size(), k, s21);
  if (chains != nullptr)
    StoreChains(hertz.size(), k, chains);
}

}  // namespace

// The chain walk is built for the processors with AVX2 and for any other
// (vector_clones.hpp), everything it calls here inlined into each. The
// branches go two at a time, the chain of each point loaded and stored once
// for both.
FILTR_VECTOR_CLONES [[gnu::flatten]] std::size_t LadderResponse::FillBlock(
    std::span<const Real> hertz, const Outputs& out,
    std::array<std::size_t, kBlockPoints>& unheld) const {
  ChainBlock k;
  ModelledColumns columns;
  const int m = static_cast<int>(hertz.size());
  const Real rl = loadOhms_;
  k.Start(hertz);
  for (int t = 0; t < count_; t += 2) {
    const Term& first = terms_[t];
    WorkOutTerm(first, m, columns, k, k.x[0]);
    if (t + 1 == count_) {
      WithForm<0>(first, [&](auto p1, const auto& f1) { Walk(k, m, rl, p1, f1); });
      break;
    }
    const Term& second = terms_[t + 1];
    WorkOutTerm(second, m, columns, k, k.x[1]);
    WithForm<0>(first, [&](auto p1, const auto& f1) {
      WithForm<1>(second, [&](auto p2, const auto& f2) { Walk(k, m, rl, p1, f1, p2, f2); });
    });
  }
  Finish(k, hertz.size(), sourceOhms_, loadOhms_);
  Store(hertz, k, out.points, out.s21, out.chains);
  const Column& held = ResponseColumns(k).held;
  std::size_t count = 0;
  for (std::size_t i = 0; i < hertz.size(); ++i) {
    if (held[i] == 0)
      unheld[count++] = i;
  }
  return count;
}

void LadderResponse::FillBlockRescaled(std::span<const Real> hertz,
                                       std::span<ResponsePoint> out) const {
  ChainBlock k;
  ModelledColumns columns;
  const int m = static_cast<int>(hertz.size());
  std::array<int, kBlockPoints> exponent{};
  k.Start(hertz);
  for (int t = 0; t < count_; ++t) {
    const Term& term = terms_[t];
    WorkOutTerm(term, m, columns, k, k.x[0]);
    WithForm<0>(term, [&](auto p, const auto& f) { Walk(k, m, loadOhms_, p, f); });
    Rescale(k, m, exponent);
  }
  Finish(k, hertz.size(), sourceOhms_, loadOhms_);
  StorePoints(hertz, k, out.data());
  // S11, S22 and the delay are ratios of the chain's own, which the scale
  // leaves; S21 is 2·√(Rs·RL) over the true denominator.
  for (int i = 0; i < m; ++i) {
    ResponsePoint& p = out[i];
    const int e = exponent[i];
    p.s.s21 = {std::scalbn(p.s.s21.real(), -e), std::scalbn(p.s.s21.imag(), -e)};
    p.s.s12 = p.s.s21;
    for (Complex* entry : {&p.chain.a, &p.chain.b, &p.chain.c, &p.chain.d})
      *entry = {std::scalbn(entry->real(), e), std::scalbn(entry->imag(), e)};
  }
}

void LadderResponse::FillInto(std::span<const Real> hertz, const Outputs& out) const {
  std::array<std::size_t, kBlockPoints> unheld;
  for (std::size_t first = 0; first < hertz.size(); first += kBlockPoints) {
    const std::size_t count = std::min<std::size_t>(kBlockPoints, hertz.size() - first);
    const std::span<const Real> block = hertz.subspan(first, count);
    const std::size_t unheldCount = FillBlock(block, out.From(first), unheld);
    if (unheldCount > 0)
      RefillUnheld(block, out.From(first), std::span(unheld.data(), unheldCount));
  }
}

void LadderResponse::Fill(std::span<const Real> hertz, std::span<ResponsePoint> out) const {
  FillInto(hertz, {.points = out.data()});
}

void LadderResponse::FillTransmission(std::span<const Real> hertz, std::span<Complex> s21) const {
  FillInto(hertz, {.s21 = s21.data()});
}

void LadderResponse::FillChains(std::span<const Real> hertz, std::span<ChainMatrix> chains) const {
  FillInto(hertz, {.chains = chains.data()});
}

void LadderResponse::RefillUnheld(std::span<const Real> hertz, const Outputs& out,
                                  std::span<const std::size_t> unheld) const {
  std::array<Real, kBlockPoints> again;
  for (std::size_t j = 0; j < unheld.size(); ++j)
    again[j] = hertz[unheld[j]];
  std::array<ResponsePoint, kBlockPoints> points;
  FillBlockRescaled(std::span(again.data(), unheld.size()),
                    std::span(points.data(), unheld.size()));
  for (std::size_t j = 0; j < unheld.size(); ++j) {
    const std::size_t i = unheld[j];
    if (out.points != nullptr)
      out.points[i] = points[j];
    if (out.s21 != nullptr)
      out.s21[i] = points[j].s.s21;
    if (out.chains != nullptr)
      out.chains[i] = points[j].chain;
  }
}

ResponsePoint LadderResponse::At(Real hertz) const {
  ResponsePoint p;
  Fill(std::span(&hertz, 1), std::span(&p, 1));
  return p;
}

std::optional<std::size_t> FirstUnheldPoint(std::span<const ResponsePoint> points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!IsHeld(points[i]))
      return i;
  }
  return std::nullopt;
}

std::string UnheldResponseProblem(Real hertz) {
  return Concat("the response at ", SignificantText(hertz / kHertzPerMHz, 10),
                " MHz is beyond what the analysis holds: the ladder's values and this frequency "
                "lie too many decades apart; take frequencies nearer the band");
}

}  // namespace filtr
