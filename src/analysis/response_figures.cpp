#include "analysis/response_figures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/band_geometry.hpp"
#include "base/units.hpp"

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

struct Span {
  Real lowHz = 0;
  Real highHz = 0;
};

Real LossAt(const LadderResponse& response, Real hertz) {
  return LossDb(response.At(hertz).s.s21);
}

Real CutoffHz(const DesignState& state) {
  return state.parameters.cutoffMHz * kHertzPerMHz;
}

// The designed passband, reaching far down (lowpass) or up (highpass).
Span Passband(const DesignState& state) {
  switch (state.filterKind) {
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

// Calls visit(index, loss) for the samples of a span in ascending order,
// evaluating them a chunk at a time so that the points run side by side.
template <typename Visit>
void ScanLoss(const LadderResponse& response, Span span, int samples, Visit visit) {
  constexpr int kChunk = 64;
  std::array<Real, kChunk> hertz;
  std::array<ResponsePoint, kChunk> points;
  for (int first = 0; first < samples; first += kChunk) {
    const int count = std::min(kChunk, samples - first);
    for (int i = 0; i < count; ++i)
      hertz[i] = Geometric(span, first + i, samples);
    response.Fill(std::span(hertz).first(count), std::span(points).first(count));
    for (int i = 0; i < count; ++i)
      visit(first + i, LossDb(points[i].s.s21));
  }
}

struct LossRange {
  Real least = 0;
  Real most = 0;
};

LossRange PassbandLoss(const DesignState& state, const LadderResponse& response) {
  const Span band = Passband(state);
  constexpr Real kInfinity = std::numeric_limits<Real>::infinity();
  LossRange range{.least = kInfinity, .most = -kInfinity};
  ScanLoss(response, band, kPassbandSamples, [&](int, Real loss) {
    range.least = std::min(range.least, loss);
    range.most = std::max(range.most, loss);
  });
  return range;
}

// The frequency between `inside` (loss below the level) and `outside` where
// the loss crosses the level, halving the interval on a log scale.
Real Crossing(const LadderResponse& response, Real level, Real inside, Real outside) {
  for (int i = 0; i < kBisections; ++i) {
    const Real middle = std::sqrt(inside * outside);
    if (LossAt(response, middle) <= level) {
      inside = middle;
    } else {
      outside = middle;
    }
  }
  return std::sqrt(inside * outside);
}

// The outermost crossings of the half-power level over the search span.
void FindHalfPower(const DesignState& state, const LadderResponse& response, Real level,
                   ResponseFigures& figures) {
  const Span span = SearchSpan(state);
  int first = -1;
  int last = -1;
  ScanLoss(response, span, kSearchSamples, [&](int i, Real loss) {
    if (loss <= level) {
      first = first < 0 ? i : first;
      last = i;
    }
  });
  const auto at = [&](int i) { return Geometric(span, i, kSearchSamples); };
  if (first > 0 && state.filterKind != FilterKind::LowPass)
    figures.lowerHalfPowerHertz = Crossing(response, level, at(first), at(first - 1));
  if (last >= 0 && last + 1 < kSearchSamples && state.filterKind != FilterKind::HighPass)
    figures.upperHalfPowerHertz = Crossing(response, level, at(last), at(last + 1));
}

void AddStopbandPoint(ResponseFigures& figures, const LadderResponse& response, Real hertz) {
  figures.stopband[figures.stopbandCount++] = {hertz, LossAt(response, hertz)};
}

void MeasureStopband(const DesignState& state, const LadderResponse& response,
                     ResponseFigures& figures) {
  switch (state.filterKind) {
    case FilterKind::LowPass:
      for (const Real k : kStopbandCutoffs)
        AddStopbandPoint(figures, response, CutoffHz(state) * k);
      break;
    case FilterKind::HighPass:
      for (auto k = kStopbandCutoffs.rbegin(); k != kStopbandCutoffs.rend(); ++k)
        AddStopbandPoint(figures, response, CutoffHz(state) / *k);
      break;
    default: {
      const BandGeometry band = BandGeometryOf(state);
      for (auto k = kStopbandCutoffs.rbegin(); k != kStopbandCutoffs.rend(); ++k)
        AddStopbandPoint(figures, response, band.HertzAt(-*k));
      for (const Real k : kStopbandCutoffs)
        AddStopbandPoint(figures, response, band.HertzAt(k));
      break;
    }
  }
}

Real ReferenceHertz(const DesignState& state) {
  switch (state.filterKind) {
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
  ResponseFigures figures;
  const Real reference = ReferenceHertz(state);
  figures.reference = {reference, LossAt(response, reference)};
  figures.estimateDb = state.results.approxLossDb;
  const LossRange passband = PassbandLoss(state, response);
  figures.passbandRippleDb = passband.most - passband.least;
  FindHalfPower(state, response, passband.least + kHalfPowerDb, figures);
  MeasureStopband(state, response, figures);
  return figures;
}

bool ResponseCheck::Agrees() const {
  for (int i = 0; i < edgeCount; ++i) {
    if (!(std::abs(edges[i].foundDb - edges[i].expectedDb) <= kCheckToleranceDb))
      return false;
  }
  return !expectedRippleDb || std::abs(foundRippleDb - *expectedRippleDb) <= kCheckToleranceDb;
}

ResponseCheck CheckResponse(const DesignState& state, const LadderNetwork& network) {
  const LadderResponse response(network, kLossless);
  const LossRange passband = PassbandLoss(state, response);
  const bool chebyshev = state.responseKind == ResponseKind::Chebyshev;
  const Real expected = chebyshev ? state.parameters.rippleDb : kHalfPowerDb;
  ResponseCheck check;
  const auto addEdge = [&](Real hertz) {
    check.edges[check.edgeCount++] = {hertz, expected, LossAt(response, hertz) - passband.least};
  };
  if (IsBandPass(state.filterKind)) {
    const BandGeometry band = BandGeometryOf(state);
    addEdge(band.lowerHz);
    addEdge(band.upperHz);
  } else {
    addEdge(CutoffHz(state));
  }
  if (chebyshev)
    check.expectedRippleDb = state.parameters.rippleDb;
  check.foundRippleDb = passband.most - passband.least;
  return check;
}

}  // namespace filtr
