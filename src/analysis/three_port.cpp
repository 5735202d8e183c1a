#include "analysis/three_port.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace filtr {

namespace {

constexpr int kFigurePoints = 2001;
constexpr int kBisections = 100;

Complex InputImpedance(const ChainMatrix& m, Complex load) {
  return (m.a * load + m.b) / (m.c * load + m.d);
}

// The far voltage of a chain whose input is at `input` volts, loaded by
// `load` at its far end.
Complex FarVoltage(const ChainMatrix& m, Complex input, Complex load) {
  return input * load / (m.a * load + m.b);
}

// The chain walked from its far end: [D B; C A] of a reciprocal one.
ChainMatrix Reversed(const ChainMatrix& m) {
  return {.a = m.d, .b = m.b, .c = m.c, .d = m.a};
}

// Driven at an arm's far port, the other arm and the common port's R in
// parallel at its common end: S of that port, and the other arm's far
// voltage.
std::pair<Complex, Complex> FromFarPort(const ChainMatrix& driven, const ChainMatrix& other,
                                        Real r) {
  const Complex common = 1.0 / (1.0 / r + 1.0 / InputImpedance(other, r));
  const ChainMatrix back = Reversed(driven);
  const Complex z = InputImpedance(back, common);
  const Complex reflection = (z - r) / (z + r);
  const Complex node = FarVoltage(back, 1.0 + reflection, common);
  return {reflection, FarVoltage(other, node, r)};
}

ThreePortS FromChains(const ChainMatrix& low, const ChainMatrix& high, Real r) {
  const Complex y = 1.0 / InputImpedance(low, r) + 1.0 / InputImpedance(high, r);
  ThreePortS s;
  s.s11 = (1.0 - r * y) / (1.0 + r * y);
  s.s21 = FarVoltage(low, 1.0 + s.s11, r);
  s.s31 = FarVoltage(high, 1.0 + s.s11, r);
  const auto [s22, s32] = FromFarPort(low, high, r);
  s.s22 = s22;
  s.s32 = s32;
  s.s33 = FromFarPort(high, low, r).first;
  return s;
}

}  // namespace

ThreePortResponse::ThreePortResponse(const LadderNetwork& low, const ElementModels& lowModels,
                                     const LadderNetwork& high, const ElementModels& highModels,
                                     Real ohms)
    : low_(low, lowModels), high_(high, highModels), ohms_(ohms) {}

void ThreePortResponse::Revalue(const LadderNetwork& low, const ElementModels& lowModels,
                                const LadderNetwork& high, const ElementModels& highModels) {
  low_.Revalue(low, lowModels);
  high_.Revalue(high, highModels);
}

ThreePortS ThreePortResponse::At(Real hertz) const {
  ChainMatrix low, high;
  low_.FillChains(std::span(&hertz, 1), std::span(&low, 1));
  high_.FillChains(std::span(&hertz, 1), std::span(&high, 1));
  return FromChains(low, high, ohms_);
}

std::vector<ThreePortS> ThreePortResponse::At(std::span<const Real> hertz) const {
  std::vector<ChainMatrix> low(hertz.size()), high(hertz.size());
  low_.FillChains(hertz, low);
  high_.FillChains(hertz, high);
  std::vector<ThreePortS> out;
  out.reserve(hertz.size());
  for (std::size_t i = 0; i < hertz.size(); ++i)
    out.push_back(FromChains(low[i], high[i], ohms_));
  return out;
}

Real CrossoverOf(const ThreePortResponse& response, Real designedHertz, int bisections) {
  Real lo = std::log(designedHertz / 10), hi = std::log(designedHertz * 10);
  for (int i = 0; i < bisections; ++i) {
    const Real mid = (lo + hi) / 2;
    const ThreePortS s = response.At(std::exp(mid));
    (std::abs(s.s21) > std::abs(s.s31) ? lo : hi) = mid;
  }
  return std::exp((lo + hi) / 2);
}

std::vector<Real> FigureBandHertz(Real crossoverHertz, int points) {
  std::vector<Real> hertz(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i)
    hertz[static_cast<std::size_t>(i)] =
        crossoverHertz * kFigureBandLowest *
        std::pow(kFigureBandHighest / kFigureBandLowest, Real(i) / (points - 1));
  return hertz;
}

ThreePortFigures ThreePortFiguresOf(const DiplexerDesign& design,
                                    const DiplexerParameters& parameters,
                                    const ThreePortResponse& response) {
  ThreePortFigures f;
  const Real fc = parameters.crossoverHertz;
  f.crossoverHertz = CrossoverOf(response, fc, kBisections);
  f.crossoverLossDb = -Decibels(response.At(f.crossoverHertz).s21);
  f.lowAtOctaveDb = -Decibels(response.At(2 * fc).s21);
  f.highAtOctaveDb = -Decibels(response.At(fc / 2).s31);
  // Over the band: the common port's worst return loss with the models, and
  // each arm's lossless transfer against its prototype.
  const std::vector<Real> hertz = FigureBandHertz(fc, kFigurePoints);
  const std::vector<ThreePortS> s = response.At(hertz);
  f.worstReturnLossDb = std::numeric_limits<Real>::infinity();
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Real rl = -Decibels(s[i].s11);
    if (rl < f.worstReturnLossDb) {
      f.worstReturnLossDb = rl;
      f.worstReturnLossHertz = hertz[i];
    }
  }
  const ElementModels lossless(QualityFactors{.inductorQ = kIdealQ, .capacitorQ = kIdealQ});
  const LadderResponse low(design.low, lossless), high(design.high, lossless);
  const Real r = response.ohms();
  const Real lowEdge = fc / design.halfPowerRatio, highEdge = fc * design.halfPowerRatio;
  for (const Real h : hertz) {
    const Real lowDb = Decibels(FarVoltage(low.At(h).chain, 1.0, r));
    const Real highDb = Decibels(FarVoltage(high.At(h).chain, 1.0, r));
    const Real lowWanted = 10 * std::log10(PrototypePowerTransfer(parameters, h / lowEdge));
    const Real highWanted = 10 * std::log10(PrototypePowerTransfer(parameters, highEdge / h));
    f.prototypeDeviationDb = std::max(
        {f.prototypeDeviationDb, std::abs(lowDb - lowWanted), std::abs(highDb - highWanted)});
  }
  return f;
}

}  // namespace filtr
