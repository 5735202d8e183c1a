#include "analysis/sensitivity.hpp"

#include "analysis/ladder_response.hpp"

namespace filtr {

namespace {

constexpr Real kPercent = 100;

std::optional<Real> PercentChange(std::optional<Real> before, std::optional<Real> after) {
  if (!before || !after)
    return std::nullopt;
  return kPercent * (*after - *before) / *before;
}

ElementSensitivity ChangeOf(const LadderElement& e, const ResponseFigures& nominal,
                            const ResponseFigures& changed) {
  ElementSensitivity s;
  s.kind = e.kind;
  s.number = e.number;
  s.referenceLossDb = changed.reference.lossDb - nominal.reference.lossDb;
  s.passbandSpreadDb = changed.passbandSpreadDb - nominal.passbandSpreadDb;
  s.lowerHalfPowerPercent = PercentChange(nominal.lowerHalfPowerHertz, changed.lowerHalfPowerHertz);
  s.upperHalfPowerPercent = PercentChange(nominal.upperHalfPowerHertz, changed.upperHalfPowerHertz);
  s.stopbandCount = nominal.stopbandCount;
  for (int i = 0; i < nominal.stopbandCount; ++i)
    s.stopbandDb[i] = changed.stopband[i].lossDb - nominal.stopband[i].lossDb;
  return s;
}

}  // namespace

Sensitivity MeasureSensitivity(const DesignState& state, const LadderNetwork& network,
                               const ElementModels& models) {
  const ResponseFigures nominal = MeasureFigures(state, LadderResponse(network, models));
  Sensitivity sensitivity;
  const auto branches = network.branches();
  for (std::size_t b = 0; b < branches.size(); ++b) {
    if (IsDirectConnection(branches[b]))
      continue;
    for (int k = 0; k < branches[b].count; ++k) {
      LadderNetwork changed = network;
      LadderElement& e = changed.branches()[b].parts[k];
      e.value *= 1 + kSensitivityStepPercent / kPercent;
      const ResponseFigures figures = MeasureFigures(state, LadderResponse(changed, models));
      sensitivity.Add(ChangeOf(branches[b].parts[k], nominal, figures));
    }
  }
  return sensitivity;
}

}  // namespace filtr
