#include "analysis/self_resonance_check.hpp"

#include <cmath>

namespace filtr {

std::optional<Real> MeasuredSelfResonance(const MeasuredPart& part) {
  const std::vector<ImpedanceSample>& samples = part.samples();
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const Real x0 = samples[i - 1].ohms.imag(), x1 = samples[i].ohms.imag();
    if ((x0 > 0) == (x1 > 0) || x0 == x1)
      continue;
    const Real f0 = samples[i - 1].hertz, f1 = samples[i].hertz;
    return f0 + (f1 - f0) * x0 / (x0 - x1);
  }
  return std::nullopt;
}

namespace {

std::optional<Real> SelfResonanceOf(const PartModel& m) {
  if (m.measured)
    return MeasuredSelfResonance(*m.measured);
  if (std::isinf(m.selfResonanceHertz))
    return std::nullopt;
  return m.selfResonanceHertz;
}

}  // namespace

std::optional<SelfResonanceCheck> CheckSelfResonances(const LadderNetwork& network,
                                                      const ElementModels& models,
                                                      Real highestStopbandHertz) {
  SelfResonanceCheck check{.highestStopbandHertz = highestStopbandHertz, .parts = {}};
  for (const LadderBranch& b : network.branches()) {
    if (IsDirectConnection(b))
      continue;
    for (const LadderElement& e : b.elements()) {
      if (const std::optional<Real> hertz = SelfResonanceOf(models.Of(e))) {
        check.parts.push_back({.kind = e.kind,
                               .number = e.number,
                               .selfResonanceHertz = *hertz,
                               .above = *hertz > highestStopbandHertz});
      }
    }
  }
  if (check.parts.empty())
    return std::nullopt;
  return check;
}

}  // namespace filtr
