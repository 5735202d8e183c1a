#include "analysis/inductor_choice.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/part_ratings.hpp"
#include "base/units.hpp"

namespace filtr {

namespace {

// Whole turns within this of the value are taken before those further off.
constexpr Real kCloseErrorPercent = 5;

constexpr std::array<Real, 12> kAirFormsMm = {3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40};

// How far the frequency lies from the middle of the mix' range, in decades;
// nothing when the mix has no range that holds it.
std::optional<Real> DistanceFromRange(const CoreMix& mix, Real mhz) {
  if (mix.family != CoreFamily::IronPowder || !(mix.lowMHz > 0 && mix.lowMHz < mix.highMHz))
    return std::nullopt;
  if (mhz < mix.lowMHz || mhz > mix.highMHz)
    return std::nullopt;
  return std::abs(std::log10(mhz / std::sqrt(mix.lowMHz * mix.highMHz)));
}

// The cores of the table that can take the duty, the mix nearest first and
// then by size; a calibrated core in place of the table's.
std::vector<ToroidCore> Candidates(Real mhz, std::span<const ToroidCore> calibrated) {
  std::vector<std::pair<Real, ToroidCore>> ranked;
  for (const ToroidCore& core : ToroidCores()) {
    const std::optional<Real> distance = DistanceFromRange(*core.mix, mhz);
    if (!distance)
      continue;
    ToroidCore chosen = core;
    for (const ToroidCore& own : calibrated)
      if (own.Name() == core.Name())
        chosen = own;
    ranked.emplace_back(*distance, chosen);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first)
      return a.first < b.first;
    return a.second.size->outerMm < b.second.size->outerMm;
  });
  std::vector<ToroidCore> cores;
  for (const auto& [distance, core] : ranked)
    cores.push_back(core);
  return cores;
}

bool CarriesTheCurrent(const MagnetWire& wire, const InductorDuty& duty) {
  if (!duty.rmsAmps)
    return true;
  const std::optional<MagnetWire> least = LeastWireFor(*duty.rmsAmps);
  return least && wire.awg <= least->awg;
}

bool Suits(const ToroidWinding& w, const InductorDuty& duty) {
  if (!w.wire || w.wound.turns < kFewTurns || !CarriesTheCurrent(*w.wire, duty))
    return false;
  if (!duty.peakVolts || !(duty.peakVoltsHertz > 0))
    return true;
  const Real gauss = PeakFluxGauss(*duty.peakVolts, duty.peakVoltsHertz, w.wound.turns,
                                   SectionSquareMm(*w.core.size));
  return gauss <= IronPowderFluxLimitGauss(duty.peakVoltsHertz);
}

}  // namespace

std::span<const Real> AirFormsMm() {
  return kAirFormsMm;
}

InductorChoice ChooseInductor(const InductorDuty& duty, std::span<const ToroidCore> calibrated) {
  const std::vector<ToroidCore> cores = Candidates(duty.hertz / kHertzPerMHz, calibrated);
  std::vector<ToroidWinding> windings;
  for (const ToroidCore& core : cores)
    windings.push_back(WindOnToroid(core, duty.henries));
  for (const Real error : {kCloseErrorPercent, std::numeric_limits<Real>::infinity()}) {
    for (const ToroidWinding& w : windings) {
      if (std::abs(w.errorPercent) <= error && Suits(w, duty))
        return {.toroid = w, .air = std::nullopt};
    }
  }
  for (const Real formMm : kAirFormsMm) {
    const AirCoil coil = WindAirCoil(duty.henries, formMm);
    if (coil.fit == AirCoilFit::Spaced && CarriesTheCurrent(coil.wire, duty))
      return {.toroid = std::nullopt, .air = coil};
  }
  for (const ToroidWinding& w : windings) {
    if (w.wire)
      return {.toroid = w, .air = std::nullopt};
  }
  return {};
}

}  // namespace filtr
