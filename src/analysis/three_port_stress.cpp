#include "analysis/three_port_stress.hpp"

#include <cmath>
#include <numbers>

namespace filtr {

namespace {

std::vector<Real> Samples(std::span<const FrequencySpan> spans) {
  std::vector<Real> hertz;
  for (const FrequencySpan& span : spans) {
    if (span.lowHz == span.highHz) {
      hertz.push_back(span.lowHz);
      continue;
    }
    for (int i = 0; i < kThreePortStressSamples; ++i)
      hertz.push_back(span.lowHz *
                      std::pow(span.highHz / span.lowHz, Real(i) / (kThreePortStressSamples - 1)));
  }
  return hertz;
}

}  // namespace

std::vector<ElementStress> ThreePortArmStress(const ThreePortResponse& response,
                                              const LadderNetwork& ladder,
                                              const ElementModels& models, Real availableWatts,
                                              std::span<const FrequencySpan> spans) {
  const Real r = response.ohms();
  const LadderResponse alone(ladder, models);
  std::vector<ElementStress> worst;
  for (const Real hertz : Samples(spans)) {
    const ThreePortS s = response.At(hertz);
    const ChainMatrix& m = alone.At(hertz).chain;
    const Complex zin = (m.a * r + m.b) / (m.c * r + m.d);
    const Complex scale = (1.0 + s.s11) * (r + zin) / (2.0 * zin);
    const std::vector<ElementPhasor> phasors =
        ElementPhasors(ladder, models, availableWatts, hertz, Complex(0));
    if (worst.empty()) {
      for (const ElementPhasor& p : phasors)
        worst.push_back({.kind = p.kind, .number = p.number, .peakVolts = {}, .rmsAmps = {}});
    }
    for (std::size_t k = 0; k < phasors.size(); ++k) {
      const Real volts = std::numbers::sqrt2 * std::abs(phasors[k].volts * scale);
      const Real amps = std::abs(phasors[k].amps * scale);
      if (std::isfinite(volts) && volts > worst[k].peakVolts.value)
        worst[k].peakVolts = {.value = volts, .hertz = hertz, .loadPhaseDegrees = 0};
      if (std::isfinite(amps) && amps > worst[k].rmsAmps.value)
        worst[k].rmsAmps = {.value = amps, .hertz = hertz, .loadPhaseDegrees = 0};
    }
  }
  return worst;
}

}  // namespace filtr
