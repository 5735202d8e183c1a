#include "analysis/ladder_response.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The element's impedance (`impedance`) or admittance as ω·p + q/ω.
LadderResponse::Sum ElementSum(const LadderElement& e, bool impedance, QualityFactors quality) {
  LadderResponse::Sum sum;
  if (e.kind == ElementKind::Inductor) {
    const Complex l = InductorPerOmega(e.value, quality.inductorQ);
    (impedance ? sum.timesOmega : sum.perOmega) = impedance ? l : 1.0 / l;
  } else if (!std::isinf(e.value)) {
    const Complex c = CapacitorPerOmega(e.value, quality.capacitorQ);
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

LadderResponse::LadderResponse(const LadderNetwork& network, QualityFactors quality)
    : loadOhms_(network.loadOhms), sourceOhms_(network.sourceOhms) {
  for (const LadderBranch& b : network.branches()) {
    if (IsDirectConnection(b))
      continue;
    Term& t = terms_[count_++];
    t.placement = b.placement;
    const bool outerImpedance = b.join == ArmJoin::Series;
    t.inverted = outerImpedance != (b.placement == BranchPlacement::Series);
    const int arms = b.ArmCount();
    for (int a = 0; a < arms; ++a) {
      int members = 0;
      Sum inner;  // the arm's immittance in the other sense
      const LadderElement* single = nullptr;
      for (const LadderElement& e : b.elements()) {
        if (e.arm != a)
          continue;
        ++members;
        single = &e;
        AddTo(inner, ElementSum(e, !outerImpedance, quality));
      }
      if (members == 1)
        AddTo(t.direct, ElementSum(*single, outerImpedance, quality));
      else if (members > 1)
        t.arms[t.armCount++] = inner;
    }
  }
}

// The chain of a block of frequencies, in separate real and imaginary parts
// so that the loops over the points vectorise: the columns (A, C) and (B, D)
// of the chain matrix, and the slope over ω of (V1, I1) = (A·RL + B, C·RL + D),
// the input with the load attached.
struct LadderResponse::Block {
  static constexpr int kPoints = 64;
  std::array<Real, kPoints> w, perW, perW2;
  std::array<Real, kPoints> ar, ai, br, bi, cr, ci, dr, di;
  std::array<Real, kPoints> dvr, dvi, dir, dii;
  std::array<Real, kPoints> xr, xi, dxr, dxi;  // the branch at hand and its slope

  // The identity matrix and no slope at each frequency.
  void Start(std::span<const Real> hertz) {
    for (std::size_t i = 0; i < hertz.size(); ++i) {
      w[i] = kRadPerSecondPerHertz * hertz[i];
      perW[i] = 1 / w[i];
      perW2[i] = perW[i] * perW[i];
      ar[i] = 1, ai[i] = 0, br[i] = 0, bi[i] = 0;
      cr[i] = 0, ci[i] = 0, dr[i] = 1, di[i] = 0;
      dvr[i] = 0, dvi[i] = 0, dir[i] = 0, dii[i] = 0;
    }
  }
};

// x = ω·p + q/ω of the branch in its placement's sense, and dx = p − q/ω², its
// slope over ω, at each point of the block.
void LadderResponse::Immittance(const Term& t, int m, Block& k) {
  const Real pr = t.direct.timesOmega.real(), pi = t.direct.timesOmega.imag();
  const Real qr = t.direct.perOmega.real(), qi = t.direct.perOmega.imag();
  for (int i = 0; i < m; ++i) {
    k.xr[i] = pr * k.w[i] + qr * k.perW[i], k.xi[i] = pi * k.w[i] + qi * k.perW[i];
    k.dxr[i] = pr - qr * k.perW2[i], k.dxi[i] = pi - qi * k.perW2[i];
  }
  if (t.armCount == 0 && !t.inverted)
    return;
  for (int i = 0; i < m; ++i) {
    Complex x(k.xr[i], k.xi[i]);
    Complex dx(k.dxr[i], k.dxi[i]);
    // 1/y of each arm, whose slope is −y′/y².
    for (int a = 0; a < t.armCount; ++a) {
      const Sum& arm = t.arms[a];
      const Complex y = arm.timesOmega * k.w[i] + arm.perOmega * k.perW[i];
      const Complex dy = arm.timesOmega - arm.perOmega * k.perW2[i];
      const Complex r = 1.0 / y;
      x += r;
      dx -= dy * r * r;
    }
    if (t.inverted) {
      const Complex r = 1.0 / x;
      dx = -dx * r * r;
      x = r;
    }
    k.xr[i] = x.real(), k.xi[i] = x.imag(), k.dxr[i] = dx.real(), k.dxi[i] = dx.imag();
  }
}

// The branch x (impedance in series, admittance in shunt) of each point, as
// `branch` gives it, into the chain: V += x·I (series) or I += x·V (shunt)
// for both columns, and the slopes with the loaded input along.
template <typename Branch>
void LadderResponse::Apply(BranchPlacement placement, int m, Real rl, Block& k, Branch branch) {
  if (placement == BranchPlacement::Series) {
    for (int i = 0; i < m; ++i) {
      Real xr, xi, dxr, dxi;
      branch(i, xr, xi, dxr, dxi);
      const Real ur = k.cr[i] * rl + k.dr[i], ui = k.ci[i] * rl + k.di[i];
      k.dvr[i] += dxr * ur - dxi * ui + xr * k.dir[i] - xi * k.dii[i];
      k.dvi[i] += dxr * ui + dxi * ur + xr * k.dii[i] + xi * k.dir[i];
      k.ar[i] += xr * k.cr[i] - xi * k.ci[i], k.ai[i] += xr * k.ci[i] + xi * k.cr[i];
      k.br[i] += xr * k.dr[i] - xi * k.di[i], k.bi[i] += xr * k.di[i] + xi * k.dr[i];
    }
  } else {
    for (int i = 0; i < m; ++i) {
      Real xr, xi, dxr, dxi;
      branch(i, xr, xi, dxr, dxi);
      const Real ur = k.ar[i] * rl + k.br[i], ui = k.ai[i] * rl + k.bi[i];
      k.dir[i] += dxr * ur - dxi * ui + xr * k.dvr[i] - xi * k.dvi[i];
      k.dii[i] += dxr * ui + dxi * ur + xr * k.dvi[i] + xi * k.dvr[i];
      k.cr[i] += xr * k.ar[i] - xi * k.ai[i], k.ci[i] += xr * k.ai[i] + xi * k.ar[i];
      k.dr[i] += xr * k.br[i] - xi * k.bi[i], k.di[i] += xr * k.bi[i] + xi * k.br[i];
    }
  }
}

void LadderResponse::FillBlock(std::span<const Real> hertz, std::span<ResponsePoint> out) const {
  Block k;
  const int m = static_cast<int>(hertz.size());
  k.Start(hertz);
  const Real rl = loadOhms_;
  for (int t = 0; t < count_; ++t) {
    const Term& term = terms_[t];
    if (term.armCount == 0 && !term.inverted) {
      // ω·p + q/ω and its slope p − q/ω², worked out in the loop itself.
      const Real pr = term.direct.timesOmega.real(), pi = term.direct.timesOmega.imag();
      const Real qr = term.direct.perOmega.real(), qi = term.direct.perOmega.imag();
      Apply(term.placement, m, rl, k, [&](int i, Real& xr, Real& xi, Real& dxr, Real& dxi) {
        xr = pr * k.w[i] + qr * k.perW[i], xi = pi * k.w[i] + qi * k.perW[i];
        dxr = pr - qr * k.perW2[i], dxi = pi - qi * k.perW2[i];
      });
    } else {
      Immittance(term, m, k);
      Apply(term.placement, m, rl, k, [&](int i, Real& xr, Real& xi, Real& dxr, Real& dxi) {
        xr = k.xr[i], xi = k.xi[i], dxr = k.dxr[i], dxi = k.dxi[i];
      });
    }
  }
  for (int i = 0; i < m; ++i) {
    ResponsePoint& p = out[i];
    p.hertz = hertz[i];
    p.chain = ChainMatrix{.a = {k.ar[i], k.ai[i]},
                          .b = {k.br[i], k.bi[i]},
                          .c = {k.cr[i], k.ci[i]},
                          .d = {k.dr[i], k.di[i]}};
    p.s = SParametersOf(p.chain, sourceOhms_, rl);
    // S21 is 2·√(Rs·RL) over this denominator, so its delay is the slope of
    // the denominator's phase.
    const Complex denominator =
        p.chain.a * rl + p.chain.b + sourceOhms_ * (p.chain.c * rl + p.chain.d);
    const Complex slope = Complex(k.dvr[i], k.dvi[i]) + sourceOhms_ * Complex(k.dir[i], k.dii[i]);
    p.groupDelaySeconds = std::imag(slope / denominator);
  }
}

void LadderResponse::Fill(std::span<const Real> hertz, std::span<ResponsePoint> out) const {
  for (std::size_t first = 0; first < hertz.size(); first += Block::kPoints) {
    const std::size_t count = std::min<std::size_t>(Block::kPoints, hertz.size() - first);
    FillBlock(hertz.subspan(first, count), out.subspan(first, count));
  }
}

ResponsePoint LadderResponse::At(Real hertz) const {
  ResponsePoint p;
  Fill(std::span(&hertz, 1), std::span(&p, 1));
  return p;
}

}  // namespace filtr
