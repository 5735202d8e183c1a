#include "synthesis/bandpass_quasi_polynomial.hpp"

#include <cmath>
#include <limits>

#include "base/square.hpp"
#include "base/units.hpp"

namespace filtr {

namespace {

constexpr Real kInfinity = std::numeric_limits<Real>::infinity();

bool IsNarrowBand(const DesignParameters& p) {
  return p.upperEdgeMHz / p.lowerEdgeMHz <= kNarrowBandLimit;
}

// The band edges and the centre with its fractional bandwidth.
void ScaleBand(DesignState& state, bool narrowBand) {
  const DesignParameters& p = state.parameters;
  ScalarResults& res = state.results;
  const Real w1 = kRadPerSecondPerMHz * p.lowerEdgeMHz;
  const Real w2 = kRadPerSecondPerMHz * p.upperEdgeMHz;
  res.lowerOmega = w1;
  res.upperOmega = w2;
  res.bandwidthOmega = w2 - w1;
  if (narrowBand) {
    res.omega = std::sqrt(w1 * w2);
    res.relativeBandwidth = (w2 - w1) / res.omega;
  } else {
    res.omega = (w1 + w2) - std::sqrt(Sqr(w2 - w1) + w1 * w2);
    res.relativeBandwidth = res.omega / w1 - res.omega / w2;
  }
}

}  // namespace

void ScaleBandPassQuasiPolynomial(DesignState& state) {
  const DesignParameters& p = state.parameters;
  const bool narrowBand = IsNarrowBand(p);
  ScaleBand(state, narrowBand);
  ScalarResults& res = state.results;
  ElementTables& t = state.tables;
  const PrototypeValues& g = state.g;
  const int n = state.n();
  const Real r = p.loadOhms;
  const Real w0 = res.omega;
  const Real w = res.relativeBandwidth;
  const Real dw = res.bandwidthOmega;

  // Resonators: Cr[k] in tabE, its inductance in tabB (henries for now).
  for (int k = 1; k <= n; ++k) {
    t.tabE[k] = g[k] / r / dw;
    t.tabB[k] = (1 / Sqr(w0)) / t.tabE[k];
  }

  // Terminations.
  const Real gl = 1 / r;
  res.loadConductance = gl;
  const Real gs = state.termination == Termination::TwoSided ? gl / g[n + 1] : 1 / p.sourceOhms;
  res.sourceConductance = gs;

  // Inverters.
  t.tabG[0] = std::sqrt((gl * w0 * t.tabE[1] * w) / (g[0] * g[1]));
  t.tabG[n] = std::sqrt((gs * w0 * t.tabE[n] * w) / (g[n + 1] * g[n]));
  for (int k = 1; k <= n - 1; ++k) {
    t.tabG[k] = (w * w0) * std::sqrt((t.tabE[k] * t.tabE[k + 1]) / (g[k] * g[k + 1]));
  }

  // Coupling capacitors, and the capacitance that each end coupling, in series
  // with its termination, adds in parallel to its end resonator.
  for (int k = 1; k <= n - 1; ++k)
    t.tabH[k] = t.tabG[k] / w0;
  if (narrowBand) {
    t.tabH[0] = kInfinity;
    t.tabH[n] = kInfinity;
    t.tabF[0] = 0;
    t.tabF[n] = 0;
  } else {
    t.tabH[0] = t.tabG[0] / (w0 * std::sqrt(1 - Sqr(t.tabG[0] / gl)));
    t.tabH[n] = t.tabG[n] / (w0 * std::sqrt(1 - Sqr(t.tabG[n] / gs)));
    t.tabF[0] = t.tabH[0] / (Sqr(w0 * t.tabH[0] / gl) + 1);
    t.tabF[n] = t.tabH[n] / (Sqr(w0 * t.tabH[n] / gs) + 1);
  }

  // Resonator capacitors less what the couplings add to them.
  t.tabA[1] = t.tabE[1] - t.tabF[0] - t.tabH[1];
  t.tabA[n] = t.tabE[n] - t.tabH[n - 1] - t.tabF[n];
  for (int k = 2; k <= n - 1; ++k)
    t.tabA[k] = t.tabE[k] - t.tabH[k - 1] - t.tabH[k];

  // Conversion to nH and pF.
  for (int k = 1; k <= n; ++k) {
    t.tabB[k] *= kNanoPerUnit;
    t.tabA[k] *= kPicoPerUnit;
  }
  for (int k = 0; k <= n; ++k)
    t.tabH[k] *= kPicoPerUnit;
}

}  // namespace filtr
