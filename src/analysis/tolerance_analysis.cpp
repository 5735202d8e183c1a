#include "analysis/tolerance_analysis.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "analysis/band_geometry.hpp"
#include "analysis/frequency_sweep.hpp"
#include "base/progress.hpp"
#include "base/units.hpp"
#include "base/usable_cores.hpp"

namespace filtr {

namespace {

// 10·log10(2): the loss of half the power.
const Real kHalfPowerDb = 10 * std::log10(2.0);
constexpr Real kPercent = 100;

// The 53 bits of a double's mantissa: the top bits of a draw, scaled to [0, 1).
constexpr int kDrawShift = 64 - 53;
constexpr Real kDrawScale = 0x1.0p-53;

// Edges left unset keep the defaults of Passband, 0 Hz below and infinity above, and the measuring
// code skips those two values as edges.
Passband PassbandOf(const DesignState& state) {
  const Real cutoff = state.parameters.cutoffMHz * kHertzPerMHz;
  switch (state.filterKind) {
    case FilterKind::LowPass:
      return {.highHz = cutoff};
    case FilterKind::HighPass:
      return {.lowHz = cutoff};
    case FilterKind::BandStop: {
      const BandGeometry band = BandGeometryOf(state);
      return {.lowHz = band.lowerHz, .highHz = band.upperHz, .side = BandSide::Outside};
    }
    default: {
      const BandGeometry band = BandGeometryOf(state);
      return {.lowHz = band.lowerHz, .highHz = band.upperHz};
    }
  }
}

}  // namespace

Passband MaskPassbandOf(const DesignState& state, const ResponseMask& mask) {
  if (!mask.passbandEdgeHertz)
    return PassbandOf(state);
  const Real edge = *mask.passbandEdgeHertz;
  switch (state.filterKind) {
    case FilterKind::LowPass:
      return {.highHz = edge};
    case FilterKind::HighPass:
      return {.lowHz = edge};
    default: {
      const BandGeometry band = BandGeometryOf(state);
      // The edge and its image multiply to the square of the geometric band centre. With a band
      // from 80 to 125 and an edge at 90, the image is 10000 / 90, about 111.1. Taking the smaller
      // and the larger afterwards lets the mask name either the lower or the upper edge.
      const Real image = band.lowerHz * band.upperHz / edge;
      const BandSide side =
          state.filterKind == FilterKind::BandStop ? BandSide::Outside : BandSide::Inside;
      return {.lowHz = std::min(edge, image), .highHz = std::max(edge, image), .side = side};
    }
  }
}

namespace {

// The margin of the screen below: a point whose |S21|² lies further than
// this share from a bound is on the same side of it in dB, whatever the
// roundings of its loss (a few units in the last place of at most some
// 3000 dB, some 1e-12 dB, against the margin's 4e-9 dB).
constexpr Real kScreenMargin = 1e-9;
// The |S21|² the screen takes (losses within ±2800 dB): well within a
// double's normal range, so that its roundings are relative ones.
constexpr Real kLeastScreenedPower = 1e-280;
constexpr Real kMostScreenedPower = 1e280;

Real PowerOf(Complex s) {
  return s.real() * s.real() + s.imag() * s.imag();
}

// The frequency between two sweep points where the loss crosses the level,
// linear in both.
Real Interpolated(Real hertzA, Real lossA, Real hertzB, Real lossB, Real level) {
  const Real t = (level - lossA) / (lossB - lossA);
  return hertzA + t * (hertzB - hertzA);
}

// The least and the greatest loss of a set of points.
struct LossRange {
  Real least = std::numeric_limits<Real>::infinity();
  Real most = -std::numeric_limits<Real>::infinity();

  void Take(Real loss) {
    least = std::min(least, loss);
    most = std::max(most, loss);
  }
};

// Measures one ladder after another on the same frequencies, allocating
// nothing per ladder: the sweep's points and after them the single
// frequencies of the figures (the passbands' edges, the stopband points, the
// mask's frequency), all in one fill of their S21 alone.
//
// The figures are those of the loss in dB of every point, but few points
// have it worked out: a point is judged by its |S21|² against the bounds it
// is compared with (the passband's least and greatest |S21|², the half-power
// level as a |S21|²), and its loss is taken only where it lies within
// kScreenMargin of a bound or a figure is its loss itself. Each figure is
// bit for bit the one of the loss of every point: the points left out would
// not have changed it. A sweep with a point beyond the screen's |S21|² (or
// none) takes the loss of every point.
class TrialMeter {
 public:
  TrialMeter(const DesignState& state, const LadderNetwork& nominal, const ElementModels& models,
             const ToleranceSpec& trialPlan)
      : kind_(state.filterKind), mask_(trialPlan.mask) {
    SweepPlan plan = DefaultSweep(state);
    plan.points = trialPlan.sweepPoints;
    sweepPoints_ = static_cast<std::size_t>(plan.points);
    for (int i = 0; i < plan.points; ++i)
      hertz_.push_back(SweepHertz(plan, i));
    const Passband passband = PassbandOf(state);
    passband_ = BandOf(passband);
    bandCentre_ = std::sqrt(passband.lowHz * passband.highHz);
    // The stopband points of the exact figures, measured once.
    const ResponseFigures exact = MeasureFigures(state, LadderResponse(nominal, models));
    stopbandCount_ = exact.stopbandCount;
    for (int i = 0; i < stopbandCount_; ++i)
      stopband_[i] = Probe(exact.stopband[i].hertz);
    if (mask_) {
      maskStopband_ = Probe(mask_->stopbandHertz);
      if (mask_->passbandEdgeHertz)
        maskPassband_ = BandOf(MaskPassbandOf(state, *mask_));
    }
    s21_.resize(hertz_.size());
    power_.resize(sweepPoints_);
  }

  SweptFigures Measure(const LadderResponse& response) {
    response.FillTransmission(hertz_, s21_);
    screened_ = true;
    for (std::size_t i = 0; i < sweepPoints_; ++i) {
      const Real p = PowerOf(s21_[i]);
      power_[i] = p;
      screened_ = screened_ && p >= kLeastScreenedPower && p <= kMostScreenedPower;
    }
    SweptFigures f;
    const LossRange passband = RangeOf(passband_);
    f.passbandLossDb = passband.most;
    f.rippleDb = passband.most - passband.least;
    SetLevel(passband.least + kHalfPowerDb);
    MeasureHalfPower(f);
    f.stopbandCount = stopbandCount_;
    for (int i = 0; i < stopbandCount_; ++i)
      f.stopband[i] = {hertz_[stopband_[i]], Loss(stopband_[i])};
    if (mask_) {
      f.maskStopbandDb = Loss(maskStopband_);
      f.maskPassbandLossDb =
          mask_->passbandEdgeHertz ? RangeOf(maskPassband_).most : f.passbandLossDb;
    }
    return f;
  }

 private:
  // The sweep's points in a passband and the probes at its edges.
  struct Band {
    std::vector<std::size_t> inside;
    std::vector<std::size_t> edges;
  };

  std::size_t Probe(Real hertz) {
    hertz_.push_back(hertz);
    return hertz_.size() - 1;
  }

  Band BandOf(const Passband& passband) {
    Band band;
    for (std::size_t i = 0; i < sweepPoints_; ++i) {
      if (passband.Contains(hertz_[i]))
        band.inside.push_back(i);
    }
    for (const Real edge : {passband.lowHz, passband.highHz}) {
      if (edge > 0 && std::isfinite(edge))
        band.edges.push_back(Probe(edge));
    }
    return band;
  }

  Real Loss(std::size_t i) const { return LossDb(s21_[i]); }

  // The least and greatest loss over the band's points and at its edges: of
  // the points, those whose |S21|² is within the margin of the band's
  // greatest or least.
  LossRange RangeOf(const Band& band) const {
    LossRange range;
    for (const std::size_t e : band.edges)
      range.Take(Loss(e));
    Real least = std::numeric_limits<Real>::infinity();
    Real most = 0;
    for (const std::size_t i : band.inside) {
      least = std::min(least, power_[i]);
      most = std::max(most, power_[i]);
    }
    const Real mostLossBound = least * (1 + kScreenMargin);
    const Real leastLossBound = most * (1 - kScreenMargin);
    for (const std::size_t i : band.inside) {
      if (!screened_ || power_[i] <= mostLossBound || power_[i] >= leastLossBound)
        range.Take(Loss(i));
    }
    return range;
  }

  // The half-power level, in dB and as the |S21|² either side of which a
  // point is within it or beyond it without its loss.
  void SetLevel(Real levelDb) {
    level_ = levelDb;
    const Real power = std::pow(Real(10), -levelDb / 10);
    levelScreened_ = screened_ && power >= kLeastScreenedPower && power <= kMostScreenedPower;
    withinPower_ = power * (1 + kScreenMargin);
    beyondPower_ = power * (1 - kScreenMargin);
  }

  // Whether the loss of sweep point i is at most the half-power level.
  bool WithinLevel(std::size_t i) const {
    if (levelScreened_ && power_[i] >= withinPower_)
      return true;
    if (levelScreened_ && power_[i] <= beyondPower_)
      return false;
    return Loss(i) <= level_;
  }

  // The frequency between sweep points a and b where the loss crosses the
  // level.
  Real Crossing(std::size_t a, std::size_t b) const {
    return Interpolated(hertz_[a], Loss(a), hertz_[b], Loss(b), level_);
  }

  // A bandstop's: the crossings next to the band's centre on either side.
  void MeasureBandStopHalfPower(SweptFigures& f) const {
    std::size_t middle = 0;
    while (middle < sweepPoints_ && hertz_[middle] < bandCentre_)
      ++middle;
    for (std::size_t i = middle; i-- > 0;) {
      if (WithinLevel(i)) {
        if (i + 1 < sweepPoints_)
          f.lowerHalfPowerHertz = Crossing(i + 1, i);
        break;
      }
    }
    for (std::size_t i = middle; i < sweepPoints_; ++i) {
      if (WithinLevel(i)) {
        if (i > 0)
          f.upperHalfPowerHertz = Crossing(i - 1, i);
        break;
      }
    }
  }

  // The outermost crossings of the half-power level on the sweep.
  void MeasureHalfPower(SweptFigures& f) const {
    if (kind_ == FilterKind::BandStop) {
      MeasureBandStopHalfPower(f);
      return;
    }
    const std::size_t count = sweepPoints_;
    std::size_t first = 0;
    while (first < count && !WithinLevel(first))
      ++first;
    if (first == count)
      return;
    std::size_t last = count - 1;
    while (!WithinLevel(last))
      --last;
    if (first > 0 && kind_ != FilterKind::LowPass)
      f.lowerHalfPowerHertz = Crossing(first - 1, first);
    if (last + 1 < count && kind_ != FilterKind::HighPass)
      f.upperHalfPowerHertz = Crossing(last, last + 1);
  }

  FilterKind kind_;
  std::optional<ResponseMask> mask_;
  std::vector<Real> hertz_;  // the sweep's points, then the probes
  std::size_t sweepPoints_ = 0;
  Band passband_;
  Real bandCentre_ = 0;  // of a bandstop
  Band maskPassband_;
  std::array<std::size_t, 4> stopband_{};
  int stopbandCount_ = 0;
  std::size_t maskStopband_ = 0;
  std::vector<Complex> s21_;  // of the sweep's points and the probes
  std::vector<Real> power_;   // |S21|² of the sweep's points
  bool screened_ = false;     // every point's |S21|² one the screen takes
  Real level_ = 0;
  bool levelScreened_ = false;
  Real withinPower_ = 0;
  Real beyondPower_ = 0;
};

// Both limits are inclusive, and a ladder without a stopband figure fails.
bool MeetsMask(const SweptFigures& f, const ResponseMask& mask) {
  return f.maskPassbandLossDb <= mask.maxPassbandLossDb && f.maskStopbandDb &&
         *f.maskStopbandDb >= mask.minStopbandDb;
}

}  // namespace

// Each value in its sorted place as it is needed, without a sort: the one
// below the fraction's position by selection among those not below the
// last, the one above it as the least of those after it.
Percentiles PercentilesOf(std::span<Real> values) {
  const auto begin = values.begin();
  auto from = begin;
  const auto at = [&](Real fraction) {
    const Real position = fraction * static_cast<Real>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    std::nth_element(from, begin + below, values.end());
    from = begin + below;
    const Real low = values[below];
    const Real high = above == below ? low : *std::min_element(begin + above, values.end());
    return low + (position - static_cast<Real>(below)) * (high - low);
  };
  return {.p5 = at(0.05), .p50 = at(0.5), .p95 = at(0.95)};
}

ToleranceDeviations::ToleranceDeviations(const ToleranceSpec& trialPlan)
    : uniform_(trialPlan.percent / kPercent),
      percents_(trialPlan.elementPercent),
      engine_(trialPlan.seed) {}

void ToleranceDeviations::Draw(std::span<Real> factors) {
  for (std::size_t e = 0; e < factors.size(); ++e) {
    const Real unit = static_cast<Real>(engine_() >> kDrawShift) * kDrawScale;
    const Real spread = e < percents_.size() ? percents_[e] / kPercent : uniform_;
    factors[e] = 1 + spread * (2 * unit - 1);
  }
}

int ToleranceElementCount(const LadderNetwork& network) {
  int count = 0;
  for (const LadderBranch& b : network.branches())
    count += IsDirectConnection(b) ? 0 : b.count;
  return count;
}

std::size_t Deviate(const LadderNetwork& nominal, std::span<const Real> factors,
                    LadderNetwork& drawn) {
  std::size_t next = 0;
  const auto from = nominal.branches();
  const auto to = drawn.branches();
  for (std::size_t b = 0; b < from.size(); ++b) {
    if (IsDirectConnection(from[b]))
      continue;
    for (int e = 0; e < from[b].count; ++e)
      to[b].parts[e].value = from[b].parts[e].value * factors[next++];
  }
  return next;
}

namespace {

// The trials a thread draws and then analyses at a time: enough that the
// draws' lock is seldom waited for, few enough that each thread has several
// blocks.
constexpr int kMostBlockTrials = 256;
constexpr int kBlocksPerThread = 8;
// From this many trials on, the percentiles are selected on every thread
// too, a figure at a time; below it a thread's start would cost more.
constexpr int kThreadedSpreadTrials = 10'000;

// Runs work(0) on the calling thread and work(1) to work(threads − 1) on
// helpers, and returns when all are done. The work takes its shares in turn,
// so that a thread the system refuses leaves its share to the others.
void OnThreads(int threads, const std::function<void(int)>& work) {
  std::vector<std::jthread> helpers;
  for (int h = 1; h < threads; ++h) {
    try {
      helpers.emplace_back(work, h);
    } catch (const std::system_error&) {
      break;
    }
  }
  work(0);
}

// The figures of every trial, a column each, a trial's in its row (with
// whether it has it, where a trial may have none: a half-power frequency off
// the sweep). The rows are left unwritten until each trial writes its own,
// on the thread that analyses it.
enum Figure : std::size_t {
  kPassbandLoss,
  kRipple,
  kLowerHalfPower,
  kUpperHalfPower,
  kMaskStopband,
  kStopband,  // kStopband + i: stopband point i
};
constexpr std::size_t kFigures = kStopband + std::tuple_size_v<decltype(SweptFigures::stopband)>;

class TrialColumns {
 public:
  // The columns of the figures the nominal ladder has: its stopband points,
  // its mask's.
  TrialColumns(std::size_t trials, const SweptFigures& nominal) : trials_(trials) {
    for (const Figure c : {kPassbandLoss, kRipple, kLowerHalfPower, kUpperHalfPower})
      values_[c] = std::make_unique_for_overwrite<Real[]>(trials);
    for (const Figure c : {kLowerHalfPower, kUpperHalfPower})
      present_[c] = std::make_unique_for_overwrite<bool[]>(trials);
    if (nominal.maskStopbandDb)
      values_[kMaskStopband] = std::make_unique_for_overwrite<Real[]>(trials);
    for (int i = 0; i < nominal.stopbandCount; ++i)
      values_[kStopband + i] = std::make_unique_for_overwrite<Real[]>(trials);
  }

  void Record(std::size_t trial, const SweptFigures& f) {
    values_[kPassbandLoss][trial] = f.passbandLossDb;
    values_[kRipple][trial] = f.rippleDb;
    Put(kLowerHalfPower, trial, f.lowerHalfPowerHertz);
    Put(kUpperHalfPower, trial, f.upperHalfPowerHertz);
    if (f.maskStopbandDb)
      values_[kMaskStopband][trial] = *f.maskStopbandDb;
    for (int i = 0; i < f.stopbandCount; ++i)
      values_[kStopband + i][trial] = f.stopband[i].lossDb;
  }

  // The percentiles of each figure over the trials that have it, on as many
  // threads, a figure at a time; reorders the rows.
  std::array<std::optional<Percentiles>, kFigures> Spreads(int threads) {
    std::array<std::optional<Percentiles>, kFigures> spreads;
    std::atomic<std::size_t> next{0};
    OnThreads(std::min(threads, static_cast<int>(kFigures)), [&](int) {
      for (std::size_t c; (c = next.fetch_add(1, std::memory_order_relaxed)) < kFigures;) {
        const std::size_t count = present_[c] ? Compact(c) : trials_;
        if (values_[c] && count > 0)
          spreads[c] = PercentilesOf(std::span(values_[c].get(), count));
      }
    });
    return spreads;
  }

 private:
  void Put(Figure c, std::size_t trial, const std::optional<Real>& value) {
    present_[c][trial] = value.has_value();
    values_[c][trial] = value.value_or(0);
  }

  // The column's values that are there moved to its front, in the order of
  // the trials; their count.
  std::size_t Compact(std::size_t c) {
    std::size_t count = 0;
    for (std::size_t t = 0; t < trials_; ++t) {
      if (present_[c][t])
        values_[c][count++] = values_[c][t];
    }
    return count;
  }

  std::size_t trials_;
  std::array<std::unique_ptr<Real[]>, kFigures> values_;
  std::array<std::unique_ptr<bool[]>, kFigures> present_;
};

// What one thread analyses its trials with, apart from the others' (a cache
// line of its own for what it writes).
struct alignas(64) TrialWorker {
  TrialWorker(const TrialMeter& nominalMeter, const LadderNetwork& nominal,
              const ElementModels& models)
      : meter(nominalMeter), drawn(nominal), response(nominal, models) {}

  TrialMeter meter;
  LadderNetwork drawn;      // the nominal ladder, then each trial's
  LadderResponse response;  // drawn's, revalued for each trial
  int met = 0;              // of its trials, those that meet the mask
};

// The blocks of a plan's trials, taken in turn: each drawn when it is taken,
// under the lock, so that the trials draw in their order whichever thread
// takes them.
class TrialBlocks {
 public:
  TrialBlocks(const ToleranceSpec& trialPlan, std::size_t elements, int threads)
      : trials_(static_cast<std::size_t>(trialPlan.trials)),
        elements_(elements),
        blockTrials_(static_cast<std::size_t>(
            std::clamp(trialPlan.trials / (threads * kBlocksPerThread), 1, kMostBlockTrials))),
        deviations_(trialPlan) {}

  std::size_t blockTrials() const { return blockTrials_; }

  // The next block's first trial and its factors, drawn in order; its count
  // of trials, 0 when none is left.
  std::size_t Take(std::span<Real> factors, std::size_t& first) {
    const std::lock_guard lock(drawing_);
    first = nextTrial_;
    const std::size_t count = std::min(blockTrials_, trials_ - first);
    nextTrial_ += count;
    for (std::size_t t = 0; t < count; ++t)
      deviations_.Draw(factors.subspan(t * elements_, elements_));
    return count;
  }

  // The trials done, `count` more of them among them.
  std::uint64_t Done(std::size_t count) {
    return done_.fetch_add(count, std::memory_order_relaxed) + count;
  }

 private:
  std::size_t trials_;
  std::size_t elements_;
  std::size_t blockTrials_;
  std::atomic<std::uint64_t> done_{0};
  std::mutex drawing_;
  ToleranceDeviations deviations_;  // guarded by drawing_
  std::size_t nextTrial_ = 0;       // guarded by drawing_
};

}  // namespace

int TrialThreadCount(const ToleranceSpec& trialPlan) {
  const int wanted = trialPlan.threads > 0 ? trialPlan.threads : UsableCores();
  return std::clamp(wanted, 1, std::max(1, trialPlan.trials));
}

void RunTrials(const ToleranceSpec& trialPlan, std::size_t elements, const TrialAnalysis& analyse,
               ProgressStep* progress) {
  const int threads = TrialThreadCount(trialPlan);
  TrialBlocks blocks(trialPlan, elements, threads);
  OnThreads(threads, [&](int thread) {
    std::vector<Real> factors(blocks.blockTrials() * elements);
    std::uint64_t shown = 0;
    for (std::size_t first = 0, count; (count = blocks.Take(factors, first)) > 0;) {
      for (std::size_t t = 0; t < count; ++t)
        analyse(thread, first + t, std::span<const Real>(factors).subspan(t * elements, elements));
      const std::uint64_t done = blocks.Done(count);
      if (thread == 0 && progress) {
        progress->Advance(done - shown);
        shown = done;
      }
    }
  });
  if (progress)
    progress->Advance(static_cast<std::uint64_t>(trialPlan.trials));
}

ToleranceResult AnalyseTolerance(const DesignState& state, const LadderNetwork& network,
                                 const ElementModels& models, const ToleranceSpec& trialPlan) {
  TrialMeter meter(state, network, models, trialPlan);
  ToleranceResult result;
  result.trials = trialPlan.trials;
  result.nominal = meter.Measure(LadderResponse(network, models));
  const int threads = TrialThreadCount(trialPlan);
  TrialColumns columns(static_cast<std::size_t>(trialPlan.trials), result.nominal);
  // Each made by its thread, on that thread's own heap.
  std::vector<std::optional<TrialWorker>> workers(static_cast<std::size_t>(threads));
  const std::optional<ResponseMask>& mask = trialPlan.mask;
  ProgressStep progress("tolerance trials", static_cast<std::uint64_t>(trialPlan.trials));
  RunTrials(
      trialPlan, static_cast<std::size_t>(ToleranceElementCount(network)),
      [&](int thread, std::size_t trial, std::span<const Real> factors) {
        std::optional<TrialWorker>& own = workers[static_cast<std::size_t>(thread)];
        TrialWorker& w = own ? *own : own.emplace(meter, network, models);
        Deviate(network, factors, w.drawn);
        w.response.Revalue(w.drawn, models);
        const SweptFigures f = w.meter.Measure(w.response);
        columns.Record(trial, f);
        w.met += mask && MeetsMask(f, *mask) ? 1 : 0;
      },
      &progress);
  const auto spreads = columns.Spreads(trialPlan.trials >= kThreadedSpreadTrials ? threads : 1);
  result.passbandLossDb = *spreads[kPassbandLoss];
  result.rippleDb = *spreads[kRipple];
  result.lowerHalfPowerHertz = spreads[kLowerHalfPower];
  result.upperHalfPowerHertz = spreads[kUpperHalfPower];
  result.stopbandCount = result.nominal.stopbandCount;
  for (int i = 0; i < result.stopbandCount; ++i)
    result.stopbandDb[i] = *spreads[kStopband + i];
  result.maskStopbandDb = spreads[kMaskStopband];
  if (trialPlan.mask) {
    int met = 0;
    for (const std::optional<TrialWorker>& w : workers)
      met += w ? w->met : 0;
    result.yieldPercent = kPercent * met / trialPlan.trials;
  }
  return result;
}

}  // namespace filtr
