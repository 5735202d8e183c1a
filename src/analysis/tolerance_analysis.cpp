#include "analysis/tolerance_analysis.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <system_error>
#include <thread>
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
      const Real image = band.lowerHz * band.upperHz / edge;
      const BandSide side =
          state.filterKind == FilterKind::BandStop ? BandSide::Outside : BandSide::Inside;
      return {.lowHz = std::min(edge, image), .highHz = std::max(edge, image), .side = side};
    }
  }
}

namespace {

// The greatest loss on the sweep's points in the band and at its edges.
Real GreatestLoss(const LadderResponse& response, std::span<const ResponsePoint> points,
                  std::span<const Real> loss, const Passband& band) {
  Real most = -std::numeric_limits<Real>::infinity();
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (band.Contains(points[i].hertz))
      most = std::max(most, loss[i]);
  }
  for (const Real edge : {band.lowHz, band.highHz}) {
    if (edge > 0 && std::isfinite(edge))
      most = std::max(most, LossDb(response.At(edge).s.s21));
  }
  return most;
}

// The frequency between two sweep points where the loss crosses the level,
// linear in both.
Real Interpolated(const ResponsePoint& a, Real lossA, const ResponsePoint& b, Real lossB,
                  Real level) {
  const Real t = (level - lossA) / (lossB - lossA);
  return a.hertz + t * (b.hertz - a.hertz);
}

// Measures one ladder after another on the same frequencies, allocating
// nothing per ladder.
class TrialMeter {
 public:
  TrialMeter(const DesignState& state, const LadderNetwork& nominal, const ElementModels& models,
             const ToleranceSpec& trialPlan)
      : kind_(state.filterKind), passband_(PassbandOf(state)), mask_(trialPlan.mask) {
    if (mask_)
      maskPassband_ = MaskPassbandOf(state, *mask_);
    SweepPlan plan = DefaultSweep(state);
    plan.points = trialPlan.sweepPoints;
    table_.emplace(plan);
    loss_.resize(static_cast<std::size_t>(plan.points));
    // The stopband points of the exact figures, measured once.
    const ResponseFigures exact = MeasureFigures(state, LadderResponse(nominal, models));
    stopband_ = exact.stopband;
    stopbandCount_ = exact.stopbandCount;
  }

  SweptFigures Measure(const LadderResponse& response) {
    table_->Compute(response);
    const auto points = table_->points();
    for (std::size_t i = 0; i < points.size(); ++i)
      loss_[i] = LossDb(points[i].s.s21);
    SweptFigures f;
    MeasurePassband(response, f);
    MeasureHalfPower(points, f);
    f.stopbandCount = stopbandCount_;
    for (int i = 0; i < stopbandCount_; ++i)
      f.stopband[i] = {stopband_[i].hertz, LossDb(response.At(stopband_[i].hertz).s.s21)};
    if (mask_) {
      f.maskStopbandDb = LossDb(response.At(mask_->stopbandHertz).s.s21);
      f.maskPassbandLossDb = mask_->passbandEdgeHertz
                                 ? GreatestLoss(response, points, loss_, maskPassband_)
                                 : f.passbandLossDb;
    }
    return f;
  }

 private:
  void MeasurePassband(const LadderResponse& response, SweptFigures& f) {
    Real least = std::numeric_limits<Real>::infinity();
    Real most = -least;
    const auto take = [&](Real loss) {
      least = std::min(least, loss);
      most = std::max(most, loss);
    };
    const auto points = table_->points();
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (passband_.Contains(points[i].hertz))
        take(loss_[i]);
    }
    for (const Real edge : {passband_.lowHz, passband_.highHz}) {
      if (edge > 0 && std::isfinite(edge))
        take(LossDb(response.At(edge).s.s21));
    }
    f.passbandLossDb = most;
    f.rippleDb = most - least;
    level_ = least + kHalfPowerDb;
  }

  // A bandstop's: the crossings next to the band's centre on either side.
  void MeasureBandStopHalfPower(std::span<const ResponsePoint> points, SweptFigures& f) const {
    const Real centre = std::sqrt(passband_.lowHz * passband_.highHz);
    std::size_t middle = 0;
    while (middle < points.size() && points[middle].hertz < centre)
      ++middle;
    for (std::size_t i = middle; i-- > 0;) {
      if (loss_[i] <= level_) {
        if (i + 1 < points.size())
          f.lowerHalfPowerHertz =
              Interpolated(points[i + 1], loss_[i + 1], points[i], loss_[i], level_);
        break;
      }
    }
    for (std::size_t i = middle; i < points.size(); ++i) {
      if (loss_[i] <= level_) {
        if (i > 0)
          f.upperHalfPowerHertz =
              Interpolated(points[i - 1], loss_[i - 1], points[i], loss_[i], level_);
        break;
      }
    }
  }

  // The outermost crossings of the half-power level on the sweep.
  void MeasureHalfPower(std::span<const ResponsePoint> points, SweptFigures& f) const {
    if (kind_ == FilterKind::BandStop) {
      MeasureBandStopHalfPower(points, f);
      return;
    }
    const auto inside = [&](std::size_t i) { return loss_[i] <= level_; };
    const std::size_t count = points.size();
    std::size_t first = count;
    std::size_t last = count;
    for (std::size_t i = 0; i < count; ++i) {
      if (inside(i)) {
        first = first == count ? i : first;
        last = i;
      }
    }
    if (first == count)
      return;
    if (first > 0 && kind_ != FilterKind::LowPass) {
      f.lowerHalfPowerHertz =
          Interpolated(points[first - 1], loss_[first - 1], points[first], loss_[first], level_);
    }
    if (last + 1 < count && kind_ != FilterKind::HighPass) {
      f.upperHalfPowerHertz =
          Interpolated(points[last], loss_[last], points[last + 1], loss_[last + 1], level_);
    }
  }

  FilterKind kind_;
  Passband passband_;
  std::optional<ResponseMask> mask_;
  Passband maskPassband_;
  std::optional<ResponseTable> table_;
  std::vector<Real> loss_;
  std::array<FrequencyLoss, 4> stopband_{};
  int stopbandCount_ = 0;
  Real level_ = 0;
};

// The nominal ladder with each element's value times its factor; a direct
// connection stays one.
LadderNetwork Deviated(const LadderNetwork& nominal, std::span<const Real> factors) {
  LadderNetwork drawn;
  drawn.loadOhms = nominal.loadOhms;
  drawn.sourceOhms = nominal.sourceOhms;
  std::size_t next = 0;
  for (LadderBranch branch : nominal.branches()) {
    if (!IsDirectConnection(branch)) {
      for (LadderElement& e : branch.elements())
        e.value *= factors[next++];
    }
    drawn.Add(branch);
  }
  return drawn;
}

bool MeetsMask(const SweptFigures& f, const ResponseMask& mask) {
  return f.maskPassbandLossDb <= mask.maxPassbandLossDb && f.maskStopbandDb &&
         *f.maskStopbandDb >= mask.minStopbandDb;
}

// The figures of every trial, one column each.
struct TrialColumns {
  std::vector<Real> passbandLoss, ripple, lowerHalfPower, upperHalfPower, maskStopband;
  std::array<std::vector<Real>, 4> stopband;
  int met = 0;
};

std::optional<Percentiles> SpreadOf(std::vector<Real>& values) {
  if (values.empty())
    return std::nullopt;
  return PercentilesOf(values);
}

}  // namespace

Percentiles PercentilesOf(std::span<Real> values) {
  std::sort(values.begin(), values.end());
  const auto at = [&](Real fraction) {
    const Real position = fraction * static_cast<Real>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (position - static_cast<Real>(below)) * (values[above] - values[below]);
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

namespace {

// The trials drawn and analysed at a time: the draws of a chunk are made
// first, in order, and then its trials analysed side by side.
constexpr int kChunkTrials = 2048;

int ThreadCount(const ToleranceSpec& trialPlan) {
  const int wanted = trialPlan.threads > 0 ? trialPlan.threads : UsableCores();
  return std::clamp(wanted, 1, std::max(1, std::min(trialPlan.trials, kChunkTrials)));
}

// Analyses drawn ladders on as many threads as there are meters, each trial
// into its own slot.
class ChunkMeter {
 public:
  ChunkMeter(const LadderNetwork& nominal, const ElementModels& models, const TrialMeter& meter,
             int threads)
      : nominal_(nominal), models_(models), meters_(static_cast<std::size_t>(threads), meter) {}

  // The figures of each trial, whose `elements` factors follow one another
  // in `factors`. A thread the system refuses leaves its share to the others.
  void Measure(std::span<const Real> factors, std::size_t elements,
               std::span<SweptFigures> figures) {
    std::atomic<std::size_t> next{0};
    const auto work = [&](TrialMeter& meter) {
      for (std::size_t t; (t = next.fetch_add(1, std::memory_order_relaxed)) < figures.size();) {
        const LadderNetwork drawn = Deviated(nominal_, factors.subspan(t * elements, elements));
        figures[t] = meter.Measure(LadderResponse(drawn, models_));
      }
    };
    std::vector<std::jthread> helpers;
    for (std::size_t h = 1; h < meters_.size(); ++h) {
      try {
        helpers.emplace_back(work, std::ref(meters_[h]));
      } catch (const std::system_error&) {
        break;
      }
    }
    work(meters_.front());
  }

 private:
  const LadderNetwork& nominal_;
  ElementModels models_;
  std::vector<TrialMeter> meters_;
};

void Gather(const SweptFigures& f, const ToleranceSpec& trialPlan, TrialColumns& c) {
  c.passbandLoss.push_back(f.passbandLossDb);
  c.ripple.push_back(f.rippleDb);
  if (f.lowerHalfPowerHertz)
    c.lowerHalfPower.push_back(*f.lowerHalfPowerHertz);
  if (f.upperHalfPowerHertz)
    c.upperHalfPower.push_back(*f.upperHalfPowerHertz);
  for (int i = 0; i < f.stopbandCount; ++i)
    c.stopband[i].push_back(f.stopband[i].lossDb);
  if (f.maskStopbandDb)
    c.maskStopband.push_back(*f.maskStopbandDb);
  if (trialPlan.mask && MeetsMask(f, *trialPlan.mask))
    ++c.met;
}

}  // namespace

ToleranceResult AnalyseTolerance(const DesignState& state, const LadderNetwork& network,
                                 const ElementModels& models, const ToleranceSpec& trialPlan) {
  TrialMeter meter(state, network, models, trialPlan);
  ToleranceResult result;
  result.trials = trialPlan.trials;
  result.nominal = meter.Measure(LadderResponse(network, models));
  ToleranceDeviations deviations(trialPlan);
  ChunkMeter chunks(network, models, meter, ThreadCount(trialPlan));
  const auto elements = static_cast<std::size_t>(ToleranceElementCount(network));
  std::vector<Real> factors;
  std::vector<SweptFigures> figures;
  TrialColumns c;
  ProgressStep progress("tolerance trials", static_cast<std::uint64_t>(trialPlan.trials));
  for (int first = 0; first < trialPlan.trials; first += kChunkTrials) {
    const auto count = static_cast<std::size_t>(std::min(kChunkTrials, trialPlan.trials - first));
    factors.resize(count * elements);
    figures.resize(count);
    for (std::size_t t = 0; t < count; ++t)
      deviations.Draw(std::span(factors).subspan(t * elements, elements));
    chunks.Measure(factors, elements, figures);
    for (const SweptFigures& f : figures)
      Gather(f, trialPlan, c);
    progress.Advance(count);
  }
  result.passbandLossDb = PercentilesOf(c.passbandLoss);
  result.rippleDb = PercentilesOf(c.ripple);
  result.lowerHalfPowerHertz = SpreadOf(c.lowerHalfPower);
  result.upperHalfPowerHertz = SpreadOf(c.upperHalfPower);
  result.stopbandCount = result.nominal.stopbandCount;
  for (int i = 0; i < result.stopbandCount; ++i)
    result.stopbandDb[i] = PercentilesOf(c.stopband[i]);
  result.maskStopbandDb = SpreadOf(c.maskStopband);
  if (trialPlan.mask)
    result.yieldPercent = kPercent * c.met / trialPlan.trials;
  return result;
}

}  // namespace filtr
