#include "analysis/ladder_response.hpp"

#include <cmath>
#include <numbers>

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

ResponsePoint LadderResponse::At(Real hertz) const {
  const Real w = 2 * std::numbers::pi * hertz;
  const Real perW = 1 / w;
  const Real perW2 = perW * perW;
  const Real rl = loadOhms_;
  // The columns (A, C) and (B, D) of the chain matrix, and the slope over ω
  // of (V1, I1) = (A·RL + B, C·RL + D), the input with the load attached.
  Complex a{1}, b{0}, c{0}, d{1};
  Complex dv{0}, di{0};
  for (int k = 0; k < count_; ++k) {
    const Term& t = terms_[k];
    const Complex x = t.timesOmega * w + t.perOmega * perW;
    const Complex dx = t.timesOmega - t.perOmega * perW2;
    if (t.placement == BranchPlacement::Series) {
      dv += dx * (c * rl + d) + x * di;
      a += x * c;
      b += x * d;
    } else {
      di += dx * (a * rl + b) + x * dv;
      c += x * a;
      d += x * b;
    }
  }
  ResponsePoint p;
  p.hertz = hertz;
  p.chain = ChainMatrix{.a = a, .b = b, .c = c, .d = d};
  p.s = SParametersOf(p.chain, sourceOhms_, rl);
  // S21 is 2·√(Rs·RL) over this denominator, so its delay is the slope of the
  // denominator's phase.
  const Complex denominator = a * rl + b + sourceOhms_ * (c * rl + d);
  const Complex slope = dv + sourceOhms_ * di;
  p.groupDelaySeconds = std::imag(slope / denominator);
  return p;
}

}  // namespace filtr
