#include "analysis/response_figures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/band_geometry.hpp"
#include "base/units.hpp"
#include "synthesis/frequency_transformation.hpp"
#include "synthesis/general_synthesis.hpp"
#include "synthesis/response_table.hpp"

namespace filtr {

namespace {

// 10·log10(2): the loss of half the power.
const Real kHalfPowerDb = 10 * std::log10(2.0);

// How far the lowpass passband reaches down, and the highpass up, in cutoffs.
constexpr Real kPassbandReach = 1000;
// How far beyond the cutoff the half-power search looks, in cutoffs, and in
// lowpass-equivalent bandwidths for the bandpass kinds.
constexpr Real kSearchReach = 100;
constexpr Real kBandSearchReach = 30;
constexpr int kPassbandSamples = 2001;
constexpr int kSearchSamples = 4001;
constexpr int kBisections = 60;

// The reference frequency of a lowpass, and of a highpass, in cutoffs.
constexpr Real kLowPassReference = 0.1;
constexpr Real kHighPassReference = 10;

constexpr std::array<Real, 2> kStopbandCutoffs = {2, 3};

using Span = FrequencySpan;

// The loss of a point as the source of a check sees it: against the
// available power from the network's source resistance, or the ratio of an
// ideal source's voltage (V1/V2) or current (I1·RL/V2) to the load's.
Real DrivenLoss(const ResponsePoint& p, Real loadOhms, CheckSource source) {
  switch (source) {
    case CheckSource::IdealCurrent:
      return Decibels(p.chain.c * loadOhms + p.chain.d);
    case CheckSource::IdealVoltage:
      return Decibels(p.chain.a + p.chain.b / loadOhms);
    case CheckSource::Terminations:
      break;
  }
  return LossDb(p.s.s21);
}

// A response and the source it is driven from.
struct Driven {
  const LadderResponse& response;
  CheckSource source = CheckSource::Terminations;

  Real LossOf(const ResponsePoint& p) const { return DrivenLoss(p, response.loadOhms(), source); }
  Real LossAt(Real hertz) const { return LossOf(response.At(hertz)); }

  // The part of a span where the response is known (a measured part's range).
  Span Known(Span span) const {
    return {std::max(span.lowHz, response.lowestHertz()),
            std::min(span.highHz, response.highestHertz())};
  }
};

Real CutoffHz(const DesignState& state) {
  return state.parameters.cutoffMHz * kHertzPerMHz;
}

// How far a bandstop's passbands reach below and above the band, in
// lowpass-equivalent bandwidths (Ω = 1/k at its stopband points).
constexpr Real kBandStopReach = 0.02;

// The designed passband, reaching far down (lowpass) or up (highpass); the
// lower of a bandstop's two.
Span Passband(const DesignState& state) {
  switch (state.filterKind) {
    case FilterKind::BandStop: {
      const BandGeometry band = BandGeometryOf(state);
      return {band.HertzAt(-1 / kBandStopReach), band.lowerHz};
    }
    case FilterKind::LowPass:
      return {CutoffHz(state) / kPassbandReach, CutoffHz(state)};
    case FilterKind::HighPass:
      return {CutoffHz(state), CutoffHz(state) * kPassbandReach};
    default: {
      const BandGeometry band = BandGeometryOf(state);
      return {band.lowerHz, band.upperHz};
    }
  }
}

// A bandstop's upper passband.
Span UpperPassband(const DesignState& state) {
  const BandGeometry band = BandGeometryOf(state);
  return {band.upperHz, band.HertzAt(1 / kBandStopReach)};
}

}  // namespace

std::vector<FrequencySpan> DesignedPassbands(const DesignState& state) {
  if (state.filterKind == FilterKind::BandStop)
    return {Passband(state), UpperPassband(state)};
  return {Passband(state)};
}

namespace {

Span SearchSpan(const DesignState& state) {
  switch (state.filterKind) {
    case FilterKind::LowPass:
      return {CutoffHz(state) / kPassbandReach, CutoffHz(state) * kSearchReach};
    case FilterKind::HighPass:
      return {CutoffHz(state) / kSearchReach, CutoffHz(state) * kPassbandReach};
    default: {
      const BandGeometry band = BandGeometryOf(state);
      return {band.HertzAt(-kBandSearchReach), band.HertzAt(kBandSearchReach)};
    }
  }
}

Real Geometric(Span span, int index, int samples) {
  const Real t = static_cast<Real>(index) / (samples - 1);
  return span.lowHz * std::pow(span.highHz / span.lowHz, t);
}

// Calls visit(index, loss, point) for the samples of a span in ascending
// order, evaluating them a chunk at a time so that the points run side by
// side.
template <typename Visit>
void ScanLoss(const Driven& driven, Span span, int samples, Visit visit) {
  constexpr int kChunk = 64;
  std::array<Real, kChunk> hertz;
  std::array<ResponsePoint, kChunk> points;
  for (int first = 0; first < samples; first += kChunk) {
    const int count = std::min(kChunk, samples - first);
    for (int i = 0; i < count; ++i)
      hertz[i] = Geometric(span, first + i, samples);
    driven.response.Fill(std::span(hertz).first(count), std::span(points).first(count));
    for (int i = 0; i < count; ++i)
      visit(first + i, driven.LossOf(points[i]), points[i]);
  }
}

struct LossRange {
  Real least = 0;
  Real most = 0;
  Real leastReturnLossDb = 0;  // at the source end
};

LossRange PassbandLoss(const DesignState& state, const Driven& driven) {
  constexpr Real kInfinity = std::numeric_limits<Real>::infinity();
  LossRange range{.least = kInfinity, .most = -kInfinity, .leastReturnLossDb = kInfinity};
  const auto scan = [&](Span band) {
    band = driven.Known(band);
    if (!(band.lowHz < band.highHz))
      return;
    ScanLoss(driven, band, kPassbandSamples, [&](int, Real loss, const ResponsePoint& p) {
      range.least = std::min(range.least, loss);
      range.most = std::max(range.most, loss);
      range.leastReturnLossDb = std::min(range.leastReturnLossDb, LossDb(p.s.s11));
    });
  };
  scan(Passband(state));
  if (state.filterKind == FilterKind::BandStop)
    scan(UpperPassband(state));
  return range;
}

// The frequency between `inside` (loss below the level) and `outside` where
// the loss crosses the level, halving the interval on a log scale.
Real Crossing(const Driven& driven, Real level, Real inside, Real outside) {
  for (int i = 0; i < kBisections; ++i) {
    const Real middle = std::sqrt(inside * outside);
    if (driven.LossAt(middle) <= level) {
      inside = middle;
    } else {
      outside = middle;
    }
  }
  return std::sqrt(inside * outside);
}

// A bandstop's half-power frequencies: where the loss leaves the level on
// either side of the band, searched from the band's centre outwards.
void FindBandStopHalfPower(const DesignState& state, const Driven& driven, Real level,
                           ResponseFigures& figures) {
  const BandGeometry band = BandGeometryOf(state);
  const Real centre = band.CentreHz();
  const Span lower = driven.Known({Passband(state).lowHz, centre});
  const Span upper = driven.Known({centre, UpperPassband(state).highHz});
  if (!(lower.lowHz < lower.highHz && upper.lowHz < upper.highHz))
    return;
  int last = -1;
  ScanLoss(driven, lower, kSearchSamples, [&](int i, Real loss, const ResponsePoint&) {
    if (loss <= level)
      last = i;
  });
  if (last >= 0 && last + 1 < kSearchSamples) {
    figures.lowerHalfPowerHertz = Crossing(driven, level, Geometric(lower, last, kSearchSamples),
                                           Geometric(lower, last + 1, kSearchSamples));
  }
  int first = -1;
  ScanLoss(driven, upper, kSearchSamples, [&](int i, Real loss, const ResponsePoint&) {
    if (loss <= level && first < 0)
      first = i;
  });
  if (first > 0) {
    figures.upperHalfPowerHertz = Crossing(driven, level, Geometric(upper, first, kSearchSamples),
                                           Geometric(upper, first - 1, kSearchSamples));
  }
}

// The outermost crossings of the half-power level over the search span.
void FindHalfPower(const DesignState& state, const Driven& driven, Real level,
                   ResponseFigures& figures) {
  if (state.filterKind == FilterKind::BandStop) {
    FindBandStopHalfPower(state, driven, level, figures);
    return;
  }
  const Span span = driven.Known(SearchSpan(state));
  if (!(span.lowHz < span.highHz))
    return;
  int first = -1;
  int last = -1;
  ScanLoss(driven, span, kSearchSamples, [&](int i, Real loss, const ResponsePoint&) {
    if (loss <= level) {
      first = first < 0 ? i : first;
      last = i;
    }
  });
  const auto at = [&](int i) { return Geometric(span, i, kSearchSamples); };
  if (first > 0 && state.filterKind != FilterKind::LowPass)
    figures.lowerHalfPowerHertz = Crossing(driven, level, at(first), at(first - 1));
  if (last >= 0 && last + 1 < kSearchSamples && state.filterKind != FilterKind::HighPass)
    figures.upperHalfPowerHertz = Crossing(driven, level, at(last), at(last + 1));
}

// A stopband point: its frequency and its lowpass-equivalent frequency.
struct StopbandPoint {
  Real hertz = 0;
  Real omega = 0;
};

// The stopband points in ascending frequency, the count returned.
int StopbandPoints(const DesignState& state, std::array<StopbandPoint, 4>& points) {
  int count = 0;
  switch (state.filterKind) {
    case FilterKind::LowPass:
      for (const Real k : kStopbandCutoffs)
        points[count++] = {CutoffHz(state) * k, k};
      break;
    case FilterKind::HighPass:
      for (auto k = kStopbandCutoffs.rbegin(); k != kStopbandCutoffs.rend(); ++k)
        points[count++] = {CutoffHz(state) / *k, *k};
      break;
    case FilterKind::BandStop: {
      // Inside the band, where Ω = b/(f/f0 − f0/f) is ±2 and ±3.
      const BandGeometry band = BandGeometryOf(state);
      for (const Real k : kStopbandCutoffs)
        points[count++] = {band.HertzAt(-1 / k), k};
      for (auto k = kStopbandCutoffs.rbegin(); k != kStopbandCutoffs.rend(); ++k)
        points[count++] = {band.HertzAt(1 / *k), *k};
      break;
    }
    default: {
      const BandGeometry band = BandGeometryOf(state);
      for (auto k = kStopbandCutoffs.rbegin(); k != kStopbandCutoffs.rend(); ++k)
        points[count++] = {band.HertzAt(-*k), *k};
      for (const Real k : kStopbandCutoffs)
        points[count++] = {band.HertzAt(k), k};
      break;
    }
  }
  return count;
}

// A lowpass' attenuation at the harmonics of its cutoff, as a transmitter's
// harmonic filter is judged; NaN outside a measured part's range.
void MeasureHarmonics(const DesignState& state, const Driven& driven, ResponseFigures& figures) {
  if (state.filterKind != FilterKind::LowPass)
    return;
  for (int h = 2; h < 2 + static_cast<int>(figures.harmonics.size()); ++h) {
    const Real hertz = h * CutoffHz(state);
    const Span known = driven.Known({hertz, hertz});
    const bool inside = known.lowHz <= hertz && hertz <= known.highHz;
    figures.harmonics[figures.harmonicCount++] = {hertz,
                                                  inside ? driven.LossAt(hertz) : std::nan("")};
  }
}

void MeasureStopband(const DesignState& state, const Driven& driven, ResponseFigures& figures) {
  std::array<StopbandPoint, 4> points{};
  figures.stopbandCount = StopbandPoints(state, points);
  for (int i = 0; i < figures.stopbandCount; ++i)
    figures.stopband[i] = {points[i].hertz, driven.LossAt(points[i].hertz)};
}

// The asked response's loss at lowpass-equivalent frequency omega > 1:
// 10·log10(1 + Ω^2n) for Butterworth, 10·log10(1 + ε²·T_n(Ω)²) with the
// entered ripple 10·log10(1 + ε²) for Chebyshev.
Real AskedStopbandDb(const DesignState& state, Real omega) {
  if (UsesGeneralSynthesis(state)) {
    const std::optional<TransferFunction> t = PrototypeTransferOf(state);
    return t ? static_cast<Real>(t->LossDbAt(omega)) : std::nan("");
  }
  const int n = state.n();
  if (state.responseKind == ResponseKind::Butterworth)
    return 10 * std::log10(1 + std::pow(omega, 2 * n));
  const Real epsilon2 = std::pow(10.0, state.parameters.rippleDb / 10) - 1;
  const Real chebyshev = std::cosh(n * std::acosh(omega));
  return 10 * std::log10(1 + epsilon2 * chebyshev * chebyshev);
}

Real ReferenceHertz(const DesignState& state) {
  switch (state.filterKind) {
    case FilterKind::BandStop:
      // Where a lowpass has its reference: a tenth of the lower edge.
      return state.parameters.lowerEdgeMHz * kHertzPerMHz * kLowPassReference;
    case FilterKind::LowPass:
      return CutoffHz(state) * kLowPassReference;
    case FilterKind::HighPass:
      return CutoffHz(state) * kHighPassReference;
    default:
      return state.results.omega / kRadPerSecondPerHertz;
  }
}

}  // namespace

ResponseFigures MeasureFigures(const DesignState& state, const LadderResponse& response) {
  const Driven driven{.response = response};
  ResponseFigures figures;
  const Real reference = ReferenceHertz(state);
  figures.reference = {reference, driven.LossAt(reference)};
  figures.knownLowHz = response.lowestHertz();
  figures.knownHighHz = response.highestHertz();
  const LossRange passband = PassbandLoss(state, driven);
  const bool scanned = passband.most >= passband.least;
  figures.passbandSpreadDb = scanned ? passband.most - passband.least : std::nan("");
  figures.passbandLossDb = scanned ? passband.most : std::nan("");
  figures.worstReturnLossDb = scanned ? passband.leastReturnLossDb : std::nan("");
  FindHalfPower(state, driven, passband.least + kHalfPowerDb, figures);
  MeasureStopband(state, driven, figures);
  MeasureHarmonics(state, driven, figures);
  return figures;
}

void MeasureMaskPoint(ResponseFigures& figures, const LadderResponse& response, Real hertz) {
  const Driven driven{.response = response};
  const bool inside = response.lowestHertz() <= hertz && hertz <= response.highestHertz();
  figures.atMask = FrequencyLoss{hertz, inside ? driven.LossAt(hertz) : std::nan("")};
}

namespace {

bool Within(std::span<const EdgeCheck> checks) {
  return std::all_of(checks.begin(), checks.end(), [](const EdgeCheck& c) {
    return std::abs(c.foundDb - c.expectedDb) <= kCheckToleranceDb;
  });
}

}  // namespace

// How deep into the stopband the comparison with the transfer function goes,
// and how many lowpass-equivalent frequencies it takes on each side.
constexpr Real kDeepestComparedDb = 80;
constexpr int kComparedPoints = 400;
constexpr Real kLowestComparedOmega = 0.01;
constexpr Real kComparedReach = 20;

// The largest difference between the lossless ladder's loss and the transfer
// function's, over the frequencies where that is at most 80 dB.
Real TransferDeviationDb(const DesignState& state, const TransferFunction& t,
                         const Driven& driven) {
  const Real reach = kComparedReach * std::max<Real>(1, static_cast<Real>(t.stopbandOmega));
  Real worst = 0;
  const int sides = HasBandEdges(state.filterKind) ? 2 : 1;
  for (int i = 0; i < kComparedPoints; ++i) {
    const Real omega = kLowestComparedOmega *
                       std::pow(reach / kLowestComparedOmega, Real(i) / (kComparedPoints - 1));
    const Real asked = static_cast<Real>(t.LossDbAt(omega));
    if (!(asked <= kDeepestComparedDb))
      continue;
    for (int side = 0; side < sides; ++side) {
      const Real found = driven.LossAt(HertzOfPrototypeOmega(
          state, omega, side == 1 ? FrequencySide::Upper : FrequencySide::Lower));
      worst = std::max(worst, std::abs(found - asked));
    }
  }
  return worst;
}

bool ResponseCheck::Agrees() const {
  if (transferDeviationDb && !(*transferDeviationDb <= kCheckToleranceDb))
    return false;
  if (!Within(std::span(edges).first(edgeCount)) ||
      !Within(std::span(stopband).first(stopbandCount)))
    return false;
  return !expectedRippleDb || std::abs(foundRippleDb - *expectedRippleDb) <= kCheckToleranceDb;
}

ResponseCheck CheckResponse(const DesignState& state, const LadderNetwork& network,
                            CheckSource source) {
  const LadderResponse response(network, kLossless);
  const Driven driven{.response = response, .source = source};
  const LossRange passband = PassbandLoss(state, driven);
  const bool rippleEdge = ResponseRowOf(state.responseKind).cutoff == NativeCutoff::RippleEdge &&
                          state.response.cutoffAt == CutoffAt::ResponseEdge;
  const bool chebyshev = rippleEdge;
  const Real expected = chebyshev ? state.parameters.rippleDb : kHalfPowerDb;
  ResponseCheck check;
  check.source = source;
  const auto addEdge = [&](Real hertz) {
    check.edges[check.edgeCount++] = {hertz, expected, driven.LossAt(hertz) - passband.least};
  };
  if (HasBandEdges(state.filterKind)) {
    const BandGeometry band = BandGeometryOf(state);
    addEdge(band.lowerHz);
    addEdge(band.upperHz);
  } else {
    addEdge(CutoffHz(state));
  }
  if (chebyshev)
    check.expectedRippleDb = state.parameters.rippleDb;
  check.foundRippleDb = passband.most - passband.least;
  std::array<StopbandPoint, 4> points{};
  check.stopbandCount = StopbandPoints(state, points);
  for (int i = 0; i < check.stopbandCount; ++i) {
    check.stopband[i] = {points[i].hertz, AskedStopbandDb(state, points[i].omega),
                         driven.LossAt(points[i].hertz) - passband.least};
  }
  if (UsesGeneralSynthesis(state) && source == CheckSource::Terminations) {
    if (const std::optional<TransferFunction> t = PrototypeTransferOf(state))
      check.transferDeviationDb = TransferDeviationDb(state, *t, driven);
  }
  return check;
}

}  // namespace filtr
