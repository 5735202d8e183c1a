#include "analysis/standard_design.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "analysis/band_geometry.hpp"
#include "analysis/ladder_response.hpp"
#include "analysis/response_figures.hpp"
#include "analysis/tolerance_analysis.hpp"
#include "base/progress.hpp"
#include "base/units.hpp"
#include "numeric/levenberg_marquardt.hpp"

namespace filtr {

namespace {

// The points of each passband span the free parts are solved at, and the
// points the deviation is first sampled at before its peaks are refined.
constexpr int kPassbandPoints = 128;
constexpr int kJudgedPoints = 2048;
constexpr int kRefinedPeaks = 8;
constexpr int kGoldenSteps = 40;
constexpr Real kPassbandReach = 100;  // lowpass from cutoff/100, highpass to 100·cutoff
constexpr int kMostIterations = 40;
constexpr std::size_t kExhaustiveParts = 7;
constexpr std::size_t kDescentPasses = 3;

// A span of a passband, its ends in Hz.
struct Span {
  Real low = 0;
  Real high = 0;
};

// The spans of the designed passband: a lowpass' and a highpass' over two
// decades, a band's between its edges, both of a bandstop's.
std::vector<Span> PassbandSpans(const DesignState& state) {
  const Real cutoff = state.parameters.cutoffMHz * kHertzPerMHz;
  const BandGeometry band = BandGeometryOf(state);
  switch (state.filterKind) {
    case FilterKind::LowPass:
      return {{cutoff / kPassbandReach, cutoff}};
    case FilterKind::HighPass:
      return {{cutoff, cutoff * kPassbandReach}};
    case FilterKind::BandStop:
      return {{band.lowerHz / kPassbandReach, band.lowerHz},
              {band.upperHz, band.upperHz * kPassbandReach}};
    default:
      return {{band.lowerHz, band.upperHz}};
  }
}

// `count` points spaced logarithmically over each span.
std::vector<Real> PointsOver(const std::vector<Span>& spans, int count) {
  std::vector<Real> hertz;
  for (const Span& s : spans) {
    for (int i = 0; i < count; ++i)
      hertz.push_back(s.low * std::pow(s.high / s.low, Real(i) / (count - 1)));
  }
  return hertz;
}

// The frequencies the free parts are solved at.
std::vector<Real> CriterionHertz(const DesignState& state, const ResponseFigures& figures) {
  std::vector<Real> hertz = PointsOver(PassbandSpans(state), kPassbandPoints);
  for (int i = 0; i < figures.stopbandCount; ++i)
    hertz.push_back(figures.stopband[i].hertz);
  return hertz;
}

// The largest value of `g` (a function of a list of frequencies) over a
// span: sampled densely, then each of the highest local maxima refined by a
// golden-section search in log f between its neighbouring samples, so that a
// peak between two samples is not missed.
template <typename G>
Real LargestOver(const Span& span, const G& g) {
  const std::vector<Real> hertz = PointsOver({span}, kJudgedPoints);
  const std::vector<Real> values = g(hertz);
  std::vector<std::size_t> peaks;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (std::isnan(values[i]))
      return std::numeric_limits<Real>::infinity();
    const bool left = i == 0 || values[i] >= values[i - 1];
    const bool right = i + 1 == values.size() || values[i] >= values[i + 1];
    if (left && right)
      peaks.push_back(i);
  }
  std::sort(peaks.begin(), peaks.end(),
            [&values](std::size_t a, std::size_t b) { return values[a] > values[b]; });
  if (peaks.size() > kRefinedPeaks)
    peaks.resize(kRefinedPeaks);
  Real largest = -std::numeric_limits<Real>::infinity();
  const auto at = [&g](Real logHertz) { return g(std::vector<Real>{std::exp(logHertz)}).front(); };
  for (const std::size_t i : peaks) {
    largest = std::max(largest, values[i]);
    Real a = std::log(hertz[i == 0 ? 0 : i - 1]);
    Real b = std::log(hertz[std::min(i + 1, hertz.size() - 1)]);
    const Real ratio = (std::sqrt(Real(5)) - 1) / 2;
    Real c = b - ratio * (b - a), d = a + ratio * (b - a);
    Real gc = at(c), gd = at(d);
    for (int step = 0; step < kGoldenSteps; ++step) {
      if (gc >= gd) {
        b = d, d = c, gd = gc;
        c = b - ratio * (b - a), gc = at(c);
      } else {
        a = c, c = d, gc = gd;
        d = a + ratio * (b - a), gd = at(d);
      }
    }
    largest = std::max({largest, gc, gd});
  }
  return std::isnan(largest) ? std::numeric_limits<Real>::infinity() : largest;
}

std::vector<Real> LossesAt(const LadderNetwork& ladder, const ElementModels& q,
                           const std::vector<Real>& hertz) {
  std::vector<ResponsePoint> points(hertz.size());
  LadderResponse(ladder, q).Fill(hertz, points);
  std::vector<Real> loss(hertz.size());
  for (std::size_t i = 0; i < hertz.size(); ++i)
    loss[i] = LossDb(points[i].s.s21);
  return loss;
}

// The elements of a ladder in branch order, by where they are.
struct Place {
  int branch = 0;
  int part = 0;
};

std::vector<Place> PlacesOf(const LadderNetwork& ladder) {
  std::vector<Place> places;
  const auto branches = ladder.branches();
  for (std::size_t b = 0; b < branches.size(); ++b) {
    if (IsDirectConnection(branches[b]))
      continue;
    for (int k = 0; k < branches[b].count; ++k)
      places.push_back({static_cast<int>(b), k});
  }
  return places;
}

Real& ValueAt(LadderNetwork& ladder, Place p) {
  return ladder.branches()[p.branch].parts[p.part].value;
}

Real ValueAt(const LadderNetwork& ladder, Place p) {
  return ladder.branches()[p.branch].parts[p.part].value;
}

bool IsFixed(ElementKind kind, FixedParts fixed) {
  switch (fixed) {
    case FixedParts::All:
      return true;
    case FixedParts::Capacitors:
      return IsCapacitor(kind);
    case FixedParts::Inductors:
      return kind == ElementKind::Inductor;
  }
  return true;
}

// The unit the series are snapped in: nH and pF, so that no value is too
// small for the decade arithmetic.
Real UnitsPer(ElementKind kind) {
  return IsCapacitor(kind) ? kPicoPerUnit : kNanoPerUnit;
}

// The standard values just below and just above a positive value.
std::pair<Real, Real> Neighbours(Real value, StandardSeries series) {
  const Real decade = std::pow(Real(10), std::floor(std::log10(value)));
  const auto mantissas = SeriesMantissas(series);
  Real below = mantissas.back() * decade / 10;
  Real above = 10 * decade;
  for (const Real m : mantissas) {
    const Real v = m * decade;
    if (v <= value * (1 + 1e-12))
      below = v;
    if (v >= value * (1 - 1e-12)) {
      above = v;
      break;
    }
  }
  return {below, above};
}

class Criterion {
 public:
  Criterion(const DesignState& state, const LadderNetwork& ideal, const ElementModels& q,
            const std::optional<ResponseMask>& mask = std::nullopt)
      : models_(q),
        ideal_(ideal),
        spans_(PassbandSpans(state)),
        hertz_(CriterionHertz(state, MeasureFigures(state, LadderResponse(ideal, q)))),
        idealLoss_(LossesAt(ideal, q, hertz_)),
        stopband_(hertz_.begin() + static_cast<std::ptrdiff_t>(spans_.size() * kPassbandPoints),
                  hertz_.end()),
        idealStopband_(LossesAt(ideal, q, stopband_)),
        mask_(mask),
        maskSpans_(mask ? MaskSpans(state, *mask) : std::vector<Span>()) {}

  // The differences from the ideal losses at the points the free parts are
  // solved at.
  std::vector<Real> Residuals(const LadderNetwork& ladder) const {
    std::vector<Real> r = LossesAt(ladder, models_, hertz_);
    for (std::size_t i = 0; i < r.size(); ++i)
      r[i] -= idealLoss_[i];
    return r;
  }

  // The worst difference from the ideal losses over the passband and at the
  // stopband points; with a mask, the worst excess over it (the passband
  // loss above its most, the stopband attenuation below its least), negative
  // when the mask is met by that margin.
  Real Deviation(const LadderNetwork& ladder) const {
    return mask_ ? MaskExcess(ladder) : IdealDeviation(ladder);
  }

 private:
  // A mask's passband spans: those of MaskPassbandOf, an edge at zero or
  // infinity two decades from the other.
  static std::vector<Span> MaskSpans(const DesignState& state, const ResponseMask& mask) {
    const Passband band = MaskPassbandOf(state, mask);
    if (band.side == BandSide::Outside)
      return {{band.lowHz / kPassbandReach, band.lowHz},
              {band.highHz, band.highHz * kPassbandReach}};
    if (band.lowHz <= 0)
      return {{band.highHz / kPassbandReach, band.highHz}};
    if (!std::isfinite(band.highHz))
      return {{band.lowHz, band.lowHz * kPassbandReach}};
    return {{band.lowHz, band.highHz}};
  }

  Real IdealDeviation(const LadderNetwork& ladder) const {
    const auto difference = [&](const std::vector<Real>& hertz) {
      std::vector<Real> d = LossesAt(ladder, models_, hertz);
      const std::vector<Real> ideal = LossesAt(ideal_, models_, hertz);
      for (std::size_t i = 0; i < d.size(); ++i)
        d[i] = std::abs(d[i] - ideal[i]);
      return d;
    };
    Real worst = 0;
    for (const Span& span : spans_)
      worst = std::max(worst, LargestOver(span, difference));
    const std::vector<Real> stopband = LossesAt(ladder, models_, stopband_);
    for (std::size_t i = 0; i < stopband.size(); ++i)
      worst = std::max(worst, std::abs(stopband[i] - idealStopband_[i]));
    return std::isnan(worst) ? std::numeric_limits<Real>::infinity() : worst;
  }

  Real MaskExcess(const LadderNetwork& ladder) const {
    const auto loss = [&](const std::vector<Real>& hertz) {
      return LossesAt(ladder, models_, hertz);
    };
    Real worst = -std::numeric_limits<Real>::infinity();
    for (const Span& span : maskSpans_)
      worst = std::max(worst, LargestOver(span, loss) - mask_->maxPassbandLossDb);
    worst = std::max(worst, mask_->minStopbandDb - loss({mask_->stopbandHertz}).front());
    return std::isnan(worst) ? std::numeric_limits<Real>::infinity() : worst;
  }

  ElementModels models_;
  LadderNetwork ideal_;
  std::vector<Span> spans_;
  std::vector<Real> hertz_;
  std::vector<Real> idealLoss_;
  std::vector<Real> stopband_;
  std::vector<Real> idealStopband_;
  std::optional<ResponseMask> mask_;
  std::vector<Span> maskSpans_;
};

// The free elements' values as unknowns: x_j the logarithm of element j's
// value over its value in the start ladder.
class FreeValues final : public LeastSquaresProblem {
 public:
  FreeValues(const LadderNetwork& start, const std::vector<Place>& free, const Criterion& c)
      : start_(start), free_(free), criterion_(c) {}

  LadderNetwork LadderAt(const Vector& x) const {
    LadderNetwork ladder = start_;
    for (std::size_t j = 0; j < free_.size(); ++j)
      ValueAt(ladder, free_[j]) *= std::exp(x[static_cast<Eigen::Index>(j)]);
    return ladder;
  }

  Vector Residuals(const Vector& x) const override {
    return AsVector(criterion_.Residuals(LadderAt(x)));
  }

 private:
  const LadderNetwork& start_;
  const std::vector<Place>& free_;
  const Criterion& criterion_;
};

// Levenberg–Marquardt with Marquardt's scaling, a step at most a factor e
// in any value.
constexpr LevenbergMarquardtSettings kFreeValueSolve{
    .scale = DampingScale::Diagonal,
    .firstDamping = 1e-3,
    .raise = 10,
    .lower = 10,
    .leastDamping = 1e-9,
    .attempts = 8,
    .bound = StepBound::EachUnknown,
    .largestStep = 1,
    .maxIterations = kMostIterations,
    .relativeDecrease = 1e-12,
};

// The free elements solved so that the ladder's losses come back to the
// ideal ones.
void SolveFree(LadderNetwork& ladder, const std::vector<Place>& free, const Criterion& c) {
  if (free.empty())
    return;
  const FreeValues problem(ladder, free, c);
  const LeastSquaresFit fit = MinimiseLeastSquares(
      problem, Vector::Zero(static_cast<Eigen::Index>(free.size())), kFreeValueSolve);
  ladder = problem.LadderAt(fit.x);
}

struct StandardParts {
  std::vector<Place> fixed;
  std::vector<Place> free;
};

StandardParts Split(const LadderNetwork& ideal, FixedParts fixed) {
  StandardParts parts;
  for (const Place p : PlacesOf(ideal)) {
    const LadderElement& e = ideal.branches()[p.branch].parts[p.part];
    (IsFixed(e.kind, fixed) && e.value > 0 ? parts.fixed : parts.free).push_back(p);
  }
  return parts;
}

LadderNetwork Snapped(const LadderNetwork& ideal, const std::vector<Place>& places,
                      StandardSeries series) {
  LadderNetwork ladder = ideal;
  for (const Place p : places) {
    const LadderElement& e = ideal.branches()[p.branch].parts[p.part];
    const Real units = UnitsPer(e.kind);
    const SnappedValue snapped = SnapToSeries(e.value * units, series);
    ValueAt(ladder, p) = snapped.standard / units;
  }
  return ladder;
}

// Which neighbour each fixed part takes: above[j] the one above for part j.
// One flag per part, so that a ladder of any number of fixed parts (up to 40
// and more) has each part chosen on its own.
using NeighbourChoice = std::vector<bool>;

// The fixed parts at the chosen neighbours, the free ones solved.
DeviatedLadder WithNeighbours(const LadderNetwork& ideal, const StandardParts& parts,
                              const std::vector<std::pair<Real, Real>>& choices,
                              const NeighbourChoice& above, const Criterion& c) {
  LadderNetwork ladder = ideal;
  for (std::size_t j = 0; j < parts.fixed.size(); ++j)
    ValueAt(ladder, parts.fixed[j]) = above[j] ? choices[j].second : choices[j].first;
  SolveFree(ladder, parts.free, c);
  return {.network = ladder, .deviationDb = c.Deviation(ladder)};
}

DeviatedLadder Optimised(const LadderNetwork& ideal, const StandardParts& parts,
                         StandardSeries series, const Criterion& c, const DeviatedLadder& start) {
  std::vector<std::pair<Real, Real>> choices;
  NeighbourChoice nearest(parts.fixed.size(), false);
  for (std::size_t j = 0; j < parts.fixed.size(); ++j) {
    const Place p = parts.fixed[j];
    const Real units = UnitsPer(ideal.branches()[p.branch].parts[p.part].kind);
    const Real value = ValueAt(ideal, p) * units;
    const auto [below, above] = Neighbours(value, series);
    choices.push_back({below / units, above / units});
    if (std::abs(ValueAt(start.network, p) * units - above) <
        std::abs(ValueAt(start.network, p) * units - below))
      nearest[j] = true;
  }
  DeviatedLadder best = start;
  const std::size_t k = parts.fixed.size();
  if (k <= kExhaustiveParts) {
    // Every choice, counted as a binary number of k digits.
    NeighbourChoice above(k, false);
    ProgressStep progress("neighbour search", std::uint64_t{1} << k);
    for (std::uint32_t count = 0; count < (std::uint32_t{1} << k); ++count) {
      progress.Advance();
      for (std::size_t j = 0; j < k; ++j)
        above[j] = (count >> j & 1u) != 0;
      DeviatedLadder candidate = WithNeighbours(ideal, parts, choices, above, c);
      if (candidate.deviationDb < best.deviationDb)
        best = candidate;
    }
    return best;
  }
  NeighbourChoice above = nearest;
  ProgressStep progress("neighbour search", k * kDescentPasses);
  for (std::size_t pass = 0; pass < kDescentPasses; ++pass) {
    bool changed = false;
    for (std::size_t j = 0; j < k; ++j) {
      progress.Advance();
      NeighbourChoice flipped = above;
      flipped[j] = !flipped[j];
      DeviatedLadder candidate = WithNeighbours(ideal, parts, choices, flipped, c);
      if (candidate.deviationDb < best.deviationDb) {
        best = candidate, above = std::move(flipped), changed = true;
      }
    }
    if (!changed)
      break;
  }
  return best;
}

}  // namespace

struct ResponseDeviation::Impl {
  Criterion criterion;
};

ResponseDeviation::ResponseDeviation(const DesignState& state, const LadderNetwork& ideal,
                                     const ElementModels& models,
                                     const std::optional<ResponseMask>& mask)
    : impl_(std::make_unique<Impl>(Impl{Criterion(state, ideal, models, mask)})) {}

ResponseDeviation::~ResponseDeviation() = default;

Real ResponseDeviation::Of(const LadderNetwork& ladder) const {
  return impl_->criterion.Deviation(ladder);
}

DeviatedLadder SolveFreeParts(const DesignState& state, const LadderNetwork& ideal,
                              const LadderNetwork& start, const ElementModels& models,
                              FixedParts fixed) {
  const Criterion criterion(state, ideal, models);
  LadderNetwork solved = start;
  SolveFree(solved, Split(ideal, fixed).free, criterion);
  return {.network = solved, .deviationDb = criterion.Deviation(solved)};
}

StandardDesign DesignWithStandardParts(const DesignState& state, const LadderNetwork& ideal,
                                       const ElementModels& models, StandardSeries series,
                                       FixedParts fixed, StandardSearch search,
                                       const std::optional<ResponseMask>& mask) {
  const Criterion criterion(state, ideal, models, mask);
  StandardDesign design;
  design.criterion = mask ? DeviationCriterion::Mask : DeviationCriterion::IdealResponse;
  design.fixed = fixed;
  const LadderNetwork snapped = Snapped(ideal, PlacesOf(ideal), series);
  design.snapped = {.network = snapped, .deviationDb = criterion.Deviation(snapped)};
  const StandardParts parts = Split(ideal, fixed);
  LadderNetwork solved = Snapped(ideal, parts.fixed, series);
  SolveFree(solved, parts.free, criterion);
  design.solved = {.network = solved, .deviationDb = criterion.Deviation(solved)};
  if (search == StandardSearch::Neighbours) {
    const DeviatedLadder& start =
        design.solved.deviationDb <= design.snapped.deviationDb ? design.solved : design.snapped;
    design.optimised = Optimised(ideal, parts, series, criterion, start);
  }
  return design;
}

}  // namespace filtr
