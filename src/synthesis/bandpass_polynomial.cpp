#include "synthesis/bandpass_polynomial.hpp"

#include <cmath>

#include "base/units.hpp"

namespace filtr {

void ScaleBandPassPolynomial(DesignState& state) {
  const DesignParameters& p = state.parameters;
  ScalarResults& res = state.results;
  ElementTables& t = state.tables;
  const Real r = p.loadOhms;
  const int n = state.n();

  const Real w1 = kRadPerSecondPerMHz * p.lowerEdgeMHz;
  const Real w2 = kRadPerSecondPerMHz * p.upperEdgeMHz;
  const Real dw = w2 - w1;
  res.lowerOmega = w1;
  res.upperOmega = w2;
  res.bandwidthOmega = dw;
  res.relativeBandwidth = (2 * dw) / (w1 + w2);
  res.loadResistance = state.g[0] * r;
  res.sourceResistance = state.g[n + 1] * r;
  const Real w0 = std::sqrt(w1 * w2);
  res.omega = w0;

  for (int k = 1; k <= n; ++k) {
    const Real g = state.g[k];
    const Real seriesL = g * r / dw * kNanoPerUnit;
    const Real seriesC = dw / (w0 * w0) / g / r * kPicoPerUnit;
    const Real shuntL = dw / (w0 * w0) / g * r * kNanoPerUnit;
    const Real shuntC = g / r / dw * kPicoPerUnit;
    const bool odd = k % 2 == 1;
    t.tabB[k] = odd ? seriesL : shuntL;
    t.tabA[k] = odd ? seriesC : shuntC;
    t.tabD[k] = odd ? shuntL : seriesL;
    t.tabC[k] = odd ? shuntC : seriesC;
  }
}

}  // namespace filtr
