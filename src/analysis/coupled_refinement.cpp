#include "analysis/coupled_refinement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "analysis/band_geometry.hpp"
#include "analysis/ladder_response.hpp"
#include "synthesis/general_synthesis.hpp"

namespace filtr {

namespace {

const Real kHalfPowerDb = 10 * std::log10(2.0);

constexpr int kMaxIterations = 80;
constexpr Real kSolvedDb = 1e-5;        // the conditions count as met below this
constexpr Real kStepDerivative = 1e-6;  // of the logarithm, for the Jacobian
constexpr Real kLargestStep = 0.25;     // of any logarithm in one step
constexpr Real kFirstDamping = 1e-3;
constexpr Real kLargestDamping = 1e10;
constexpr int kSamplesPerSection = 24;
// How far beyond the band edges the extrema are looked for, on the
// lowpass-equivalent axis: a ripple that has moved out of the band still counts.
constexpr Real kExtremaReach = 1.5;
constexpr int kGoldenSteps = 40;
constexpr int kCheckSamples = 2001;
constexpr Real kSymmetryTolerance = 1e-9;

// The lossless loss of a ladder between its terminations.
class LosslessLoss {
 public:
  explicit LosslessLoss(const LadderNetwork& ladder) : response_(ladder, kLossless) {}
  Real At(Real hertz) const { return LossDb(response_.At(hertz).s.s21); }

 private:
  LadderResponse response_;
};

Real AskedEdgeDb(const DesignState& state) {
  return state.responseKind == ResponseKind::Chebyshev ? state.parameters.rippleDb : kHalfPowerDb;
}

enum class Extremum : std::uint8_t { Least, Most };

// The Ω in [low, high] where the loss is least (or most), by golden section.
Real GoldenExtremum(const LosslessLoss& loss, const BandGeometry& band, Real low, Real high,
                    Extremum kind) {
  const Real sign = kind == Extremum::Least ? 1 : -1;
  const auto f = [&](Real omega) { return sign * loss.At(band.HertzAt(omega)); };
  const Real ratio = (std::sqrt(5.0) - 1) / 2;
  Real a = low;
  Real b = high;
  Real c = b - ratio * (b - a);
  Real d = a + ratio * (b - a);
  Real fc = f(c);
  Real fd = f(d);
  for (int i = 0; i < kGoldenSteps; ++i) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = f(d);
    }
  }
  return (a + b) / 2;
}

// One condition: the loss at `hertz` less the loss at the reference
// frequency should be `targetDb`.
struct Probe {
  Real hertz = 0;
  Real targetDb = 0;
};

struct Conditions {
  Real referenceHertz = 0;
  std::vector<Probe> probes;
};

struct Samples {
  std::vector<Real> omega;
  std::vector<Real> loss;
};

// The loss at `count` lowpass-equivalent frequencies from −reach to reach.
Samples Scan(const LosslessLoss& loss, const BandGeometry& band, int count, Real reach) {
  Samples s;
  s.omega.resize(count);
  s.loss.resize(count);
  for (int i = 0; i < count; ++i) {
    s.omega[i] = reach * (-1 + 2 * static_cast<Real>(i) / (count - 1));
    s.loss[i] = loss.At(band.HertzAt(s.omega[i]));
  }
  return s;
}

// The interior local extrema of the samples, refined, in ascending Ω.
std::vector<Real> LocalExtrema(const LosslessLoss& loss, const BandGeometry& band, const Samples& s,
                               Extremum kind) {
  std::vector<Real> found;
  const Real sign = kind == Extremum::Least ? 1 : -1;
  for (std::size_t i = 1; i + 1 < s.loss.size(); ++i) {
    if (sign * s.loss[i] < sign * s.loss[i - 1] && sign * s.loss[i] <= sign * s.loss[i + 1])
      found.push_back(GoldenExtremum(loss, band, s.omega[i - 1], s.omega[i + 1], kind));
  }
  return found;
}

// The Chebyshev conditions at the ideal extrema, for a response whose
// ripples are not all there yet.
Conditions IdealChebyshev(const DesignState& state, const BandGeometry& band) {
  const int n = state.n();
  const Real ripple = state.parameters.rippleDb;
  Conditions c;
  const auto zero = [&](int k) { return -std::cos((2 * k - 1) * std::numbers::pi / (2 * n)); };
  const int reference = (n + 1) / 2;
  c.referenceHertz = band.HertzAt(zero(reference));
  for (int k = 1; k <= n; ++k) {
    if (k != reference)
      c.probes.push_back({band.HertzAt(zero(k)), 0});
  }
  for (int j = 1; j < n; ++j)
    c.probes.push_back({band.HertzAt(-std::cos(j * std::numbers::pi / n)), ripple});
  return c;
}

Conditions Locate(const DesignState& state, const LadderNetwork& ladder) {
  const BandGeometry band = BandGeometryOf(state);
  const LosslessLoss loss(ladder);
  const int n = state.n();
  const Samples s = Scan(loss, band, kSamplesPerSection * n + 1, kExtremaReach);
  Conditions c;
  if (state.responseKind == ResponseKind::Chebyshev) {
    const std::vector<Real> minima = LocalExtrema(loss, band, s, Extremum::Least);
    const std::vector<Real> maxima = LocalExtrema(loss, band, s, Extremum::Most);
    if (static_cast<int>(minima.size()) != n || static_cast<int>(maxima.size()) != n - 1) {
      c = IdealChebyshev(state, band);
    } else {
      const int reference = (n - 1) / 2;
      c.referenceHertz = band.HertzAt(minima[reference]);
      for (int k = 0; k < n; ++k) {
        if (k != reference)
          c.probes.push_back({band.HertzAt(minima[k]), 0});
      }
      for (const Real omega : maxima)
        c.probes.push_back({band.HertzAt(omega), state.parameters.rippleDb});
    }
  } else {
    const auto least = std::min_element(s.loss.begin(), s.loss.end()) - s.loss.begin();
    const Real low = s.omega[std::max<std::ptrdiff_t>(least - 1, 0)];
    const Real high = s.omega[std::min<std::ptrdiff_t>(least + 1, s.omega.size() - 1)];
    c.referenceHertz = band.HertzAt(GoldenExtremum(loss, band, low, high, Extremum::Least));
  }
  c.probes.push_back({band.lowerHz, AskedEdgeDb(state)});
  c.probes.push_back({band.upperHz, AskedEdgeDb(state)});
  return c;
}

std::vector<Real> Residuals(const LadderNetwork& ladder, const Conditions& c) {
  const LosslessLoss loss(ladder);
  const Real reference = loss.At(c.referenceHertz);
  std::vector<Real> r;
  r.reserve(c.probes.size());
  for (const Probe& p : c.probes)
    r.push_back(loss.At(p.hertz) - reference - p.targetDb);
  return r;
}

Real SumOfSquares(const std::vector<Real>& r) {
  Real sum = 0;
  for (const Real x : r)
    sum += x * x;
  return sum;
}

Real Worst(const std::vector<Real>& r) {
  Real worst = 0;
  for (const Real x : r)
    worst = std::max(worst, std::abs(x));
  return worst;
}

struct ElementRef {
  int branch = 0;
  int element = 0;
};

// The unknowns: each a group of elements that share one value.
class Unknowns {
 public:
  Unknowns(const LadderNetwork& designed) : designed_(designed) {
    const auto branches = designed.branches();
    const int count = static_cast<int>(branches.size());
    const bool symmetric = IsSymmetric(designed);
    for (int b = 0; b < count; ++b) {
      const auto elements = branches[b].elements();
      for (int e = 0; e < static_cast<int>(elements.size()); ++e) {
        if (!std::isfinite(elements[e].value))
          continue;
        const int mirror = count - 1 - b;
        if (symmetric && mirror < b) {
          groups_[group_[mirror][e]].push_back({b, e});
          group_[b][e] = group_[mirror][e];
          continue;
        }
        group_[b][e] = static_cast<int>(groups_.size());
        groups_.push_back({{b, e}});
        start_.push_back(std::log(std::abs(elements[e].value)));
      }
    }
  }

  int size() const { return static_cast<int>(groups_.size()); }
  const std::vector<Real>& start() const { return start_; }

  LadderNetwork Apply(const std::vector<Real>& x) const {
    LadderNetwork ladder = designed_;
    auto branches = ladder.branches();
    for (int j = 0; j < size(); ++j) {
      for (const ElementRef& ref : groups_[j])
        branches[ref.branch].elements()[ref.element].value = std::exp(x[j]);
    }
    return ladder;
  }

 private:
  static bool Close(Real a, Real b) {
    return std::abs(a - b) <= kSymmetryTolerance * std::max(std::abs(a), std::abs(b));
  }
  static bool IsSymmetric(const LadderNetwork& ladder) {
    if (!Close(ladder.loadOhms, ladder.sourceOhms))
      return false;
    const auto branches = ladder.branches();
    const std::size_t count = branches.size();
    for (std::size_t b = 0; b < count; ++b) {
      const LadderBranch& one = branches[b];
      const LadderBranch& other = branches[count - 1 - b];
      if (one.count != other.count)
        return false;
      for (int e = 0; e < one.count; ++e) {
        const Real u = one.parts[e].value;
        const Real v = other.parts[e].value;
        if (std::isinf(u) != std::isinf(v) || (std::isfinite(u) && !Close(u, v)))
          return false;
      }
    }
    return true;
  }

  const LadderNetwork& designed_;
  std::array<std::array<int, kMaxBranchElements>, kMaxLadderBranches> group_{};
  std::vector<std::vector<ElementRef>> groups_;
  std::vector<Real> start_;
};

// The Jacobian of the residuals at fixed condition frequencies, row-major.
std::vector<Real> Jacobian(const Unknowns& u, const std::vector<Real>& x, const Conditions& c,
                           const std::vector<Real>& r) {
  const int m = static_cast<int>(r.size());
  const int p = u.size();
  std::vector<Real> jacobian(static_cast<std::size_t>(m) * p);
  std::vector<Real> moved = x;
  for (int j = 0; j < p; ++j) {
    moved[j] = x[j] + kStepDerivative;
    const std::vector<Real> shifted = Residuals(u.Apply(moved), c);
    moved[j] = x[j];
    for (int i = 0; i < m; ++i)
      jacobian[static_cast<std::size_t>(i) * p + j] = (shifted[i] - r[i]) / kStepDerivative;
  }
  return jacobian;
}

// Solves the symmetric positive definite system a·y = b in place (Cholesky).
void SolvePositiveDefinite(std::vector<Real>& a, std::vector<Real>& b, int p) {
  for (int j = 0; j < p; ++j) {
    Real d = a[j * p + j];
    for (int k = 0; k < j; ++k)
      d -= a[j * p + k] * a[j * p + k];
    d = std::sqrt(std::max(d, std::numeric_limits<Real>::min()));
    a[j * p + j] = d;
    for (int i = j + 1; i < p; ++i) {
      Real s = a[i * p + j];
      for (int k = 0; k < j; ++k)
        s -= a[i * p + k] * a[j * p + k];
      a[i * p + j] = s / d;
    }
  }
  for (int i = 0; i < p; ++i) {
    for (int k = 0; k < i; ++k)
      b[i] -= a[i * p + k] * b[k];
    b[i] /= a[i * p + i];
  }
  for (int i = p - 1; i >= 0; --i) {
    for (int k = i + 1; k < p; ++k)
      b[i] -= a[k * p + i] * b[k];
    b[i] /= a[i * p + i];
  }
}

// The damped Gauss–Newton step: (JᵀJ + λ·I)·δ = −Jᵀr, at most kLargestStep
// in any unknown.
std::vector<Real> Step(const std::vector<Real>& jacobian, const std::vector<Real>& r, int p,
                       Real damping) {
  const int m = static_cast<int>(r.size());
  std::vector<Real> normal(static_cast<std::size_t>(p) * p, 0);
  std::vector<Real> step(p, 0);
  for (int i = 0; i < m; ++i) {
    const Real* row = &jacobian[static_cast<std::size_t>(i) * p];
    for (int j = 0; j < p; ++j) {
      step[j] -= row[j] * r[i];
      for (int k = 0; k <= j; ++k)
        normal[j * p + k] += row[j] * row[k];
    }
  }
  for (int j = 0; j < p; ++j) {
    for (int k = 0; k < j; ++k)
      normal[k * p + j] = normal[j * p + k];
    normal[j * p + j] += damping;
  }
  SolvePositiveDefinite(normal, step, p);
  Real largest = 0;
  for (const Real d : step)
    largest = std::max(largest, std::abs(d));
  if (largest > kLargestStep) {
    for (Real& d : step)
      d *= kLargestStep / largest;
  }
  return step;
}

Real MeanDiagonal(const std::vector<Real>& jacobian, int p) {
  Real sum = 0;
  for (const Real v : jacobian)
    sum += v * v;
  return sum / std::max(p, 1);
}

}  // namespace

bool CanRefine(const DesignState& state) {
  return state.filterKind == FilterKind::BandPassQuasiPolynomial && !UsesGeneralSynthesis(state);
}

CoupledRefinement RefineCoupledResonators(const DesignState& state, const LadderNetwork& designed) {
  const Unknowns unknowns(designed);
  const int p = unknowns.size();
  std::vector<Real> x = unknowns.start();
  CoupledRefinement result;
  result.ladder = unknowns.Apply(x);
  std::vector<Real> r = Residuals(result.ladder, Locate(state, result.ladder));
  Real cost = SumOfSquares(r);
  Real damping = -1;
  int iteration = 0;
  for (; iteration < kMaxIterations && Worst(r) > kSolvedDb; ++iteration) {
    const Conditions c = Locate(state, result.ladder);
    const std::vector<Real> jacobian = Jacobian(unknowns, x, c, r);
    if (damping < 0)
      damping = kFirstDamping * MeanDiagonal(jacobian, p);
    bool improved = false;
    while (!improved && damping < kLargestDamping) {
      const std::vector<Real> step = Step(jacobian, r, p, damping);
      std::vector<Real> trial = x;
      for (int j = 0; j < p; ++j)
        trial[j] += step[j];
      const LadderNetwork ladder = unknowns.Apply(trial);
      const std::vector<Real> tried = Residuals(ladder, Locate(state, ladder));
      const Real tryCost = SumOfSquares(tried);
      if (std::isfinite(tryCost) && tryCost < cost) {
        x = trial;
        r = tried;
        cost = tryCost;
        result.ladder = ladder;
        damping = std::max(damping / 3, std::numeric_limits<Real>::min());
        improved = true;
      } else {
        damping *= 4;
      }
    }
    if (!improved)
      break;
  }
  result.iterations = iteration;
  result.worstConditionDb = Worst(r);
  result.status = CheckRefined(state, result.ladder).Agrees() ? RefinementStatus::Converged
                                                              : RefinementStatus::DidNotConverge;
  return result;
}

bool RefinedCheck::Agrees() const {
  for (const EdgeCheck& e : edges) {
    if (!(std::abs(e.foundDb - e.expectedDb) <= kCheckToleranceDb))
      return false;
  }
  return std::abs(foundSpreadDb - expectedSpreadDb) <= kCheckToleranceDb &&
         nonMonotoneDb <= kCheckToleranceDb;
}

RefinedCheck CheckRefined(const DesignState& state, const LadderNetwork& ladder) {
  const BandGeometry band = BandGeometryOf(state);
  const LosslessLoss loss(ladder);
  const Samples s = Scan(loss, band, kCheckSamples, 1);
  const auto leastAt = std::min_element(s.loss.begin(), s.loss.end()) - s.loss.begin();
  const Real least = s.loss[leastAt];
  const Real most = *std::max_element(s.loss.begin(), s.loss.end());
  RefinedCheck check;
  check.expectedSpreadDb = AskedEdgeDb(state);
  check.foundSpreadDb = most - least;
  check.edges[0] = {band.lowerHz, AskedEdgeDb(state), s.loss.front() - least};
  check.edges[1] = {band.upperHz, AskedEdgeDb(state), s.loss.back() - least};
  if (state.responseKind != ResponseKind::Chebyshev) {
    Real highest = least;
    for (std::ptrdiff_t i = leastAt; i < static_cast<std::ptrdiff_t>(s.loss.size()); ++i) {
      highest = std::max(highest, s.loss[i]);
      check.nonMonotoneDb = std::max(check.nonMonotoneDb, highest - s.loss[i]);
    }
    highest = least;
    for (std::ptrdiff_t i = leastAt; i >= 0; --i) {
      highest = std::max(highest, s.loss[i]);
      check.nonMonotoneDb = std::max(check.nonMonotoneDb, highest - s.loss[i]);
    }
  }
  return check;
}

RefinedVariant RefineVariant(const DesignState& state, const LadderNetwork& designed,
                             const ElementModels& models) {
  RefinedVariant v;
  v.refinement = RefineCoupledResonators(state, designed);
  v.figures = MeasureFigures(state, LadderResponse(v.refinement.ladder, models));
  v.check = CheckRefined(state, v.refinement.ladder);
  return v;
}

}  // namespace filtr
