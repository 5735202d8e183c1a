#include "analysis/ladder_response.hpp"

#include <algorithm>
#include <cmath>

#include "base/units.hpp"

namespace filtr {

namespace {

// 1/Q, 0 for an ideal element.
Real LossTangent(Real q) {
  return std::isinf(q) ? 0 : 1 / q;
}

// Z = ω·L·(1/QL + j): the inductor with its series resistance ω·L/QL.
Complex InductorPerOmega(Real henries, Real q) {
  return henries * Complex(LossTangent(q), 1);
}

// Y = ω·(|C|/QC + j·C): the capacitor with its conductance ω·|C|/QC.
Complex CapacitorPerOmega(Real farads, Real q) {
  return Complex(std::abs(farads) * LossTangent(q), farads);
}

}  // namespace

LadderResponse::LadderResponse(const LadderNetwork& network, QualityFactors quality)
    : loadOhms_(network.loadOhms), sourceOhms_(network.sourceOhms) {
  for (const LadderBranch& b : network.branches()) {
    if (b.circuit == BranchCircuit::Short)
      continue;
    Term& t = terms_[count_++];
    t.placement = b.placement;
    const bool series = b.placement == BranchPlacement::Series;
    const bool hasL = b.circuit != BranchCircuit::Capacitor;
    const bool hasC = b.circuit != BranchCircuit::Inductor;
    const Complex l = InductorPerOmega(b.henries, quality.inductorQ);
    const Complex c = CapacitorPerOmega(b.farads, quality.capacitorQ);
    // In series the inductor's ω·l and the capacitor's 1/(ω·c) add as
    // impedances; in a shunt the capacitor's ω·c and the inductor's 1/(ω·l)
    // add as admittances.
    if (series) {
      t.timesOmega = hasL ? l : Complex{0};
      t.perOmega = hasC ? 1.0 / c : Complex{0};
    } else {
      t.timesOmega = hasC ? c : Complex{0};
      t.perOmega = hasL ? 1.0 / l : Complex{0};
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

void LadderResponse::FillBlock(std::span<const Real> hertz, std::span<ResponsePoint> out) const {
  Block k;
  const int m = static_cast<int>(hertz.size());
  k.Start(hertz);
  const Real rl = loadOhms_;
  for (int t = 0; t < count_; ++t) {
    const Real pr = terms_[t].timesOmega.real(), pi = terms_[t].timesOmega.imag();
    const Real qr = terms_[t].perOmega.real(), qi = terms_[t].perOmega.imag();
    // x = ω·p + q/ω, the branch's immittance, and dx = p − q/ω², its slope.
    if (terms_[t].placement == BranchPlacement::Series) {
      // V += x·I for both columns; dV += dx·I + x·dI with the loaded input.
      for (int i = 0; i < m; ++i) {
        const Real xr = pr * k.w[i] + qr * k.perW[i], xi = pi * k.w[i] + qi * k.perW[i];
        const Real dxr = pr - qr * k.perW2[i], dxi = pi - qi * k.perW2[i];
        const Real ur = k.cr[i] * rl + k.dr[i], ui = k.ci[i] * rl + k.di[i];
        k.dvr[i] += dxr * ur - dxi * ui + xr * k.dir[i] - xi * k.dii[i];
        k.dvi[i] += dxr * ui + dxi * ur + xr * k.dii[i] + xi * k.dir[i];
        k.ar[i] += xr * k.cr[i] - xi * k.ci[i], k.ai[i] += xr * k.ci[i] + xi * k.cr[i];
        k.br[i] += xr * k.dr[i] - xi * k.di[i], k.bi[i] += xr * k.di[i] + xi * k.dr[i];
      }
    } else {
      // I += x·V for both columns; dI += dx·V + x·dV with the loaded input.
      for (int i = 0; i < m; ++i) {
        const Real xr = pr * k.w[i] + qr * k.perW[i], xi = pi * k.w[i] + qi * k.perW[i];
        const Real dxr = pr - qr * k.perW2[i], dxi = pi - qi * k.perW2[i];
        const Real ur = k.ar[i] * rl + k.br[i], ui = k.ai[i] * rl + k.bi[i];
        k.dir[i] += dxr * ur - dxi * ui + xr * k.dvr[i] - xi * k.dvi[i];
        k.dii[i] += dxr * ui + dxi * ur + xr * k.dvi[i] + xi * k.dvr[i];
        k.cr[i] += xr * k.ar[i] - xi * k.ai[i], k.ci[i] += xr * k.ai[i] + xi * k.ar[i];
        k.dr[i] += xr * k.br[i] - xi * k.bi[i], k.di[i] += xr * k.bi[i] + xi * k.br[i];
      }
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
