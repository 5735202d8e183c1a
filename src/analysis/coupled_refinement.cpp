#include "analysis/coupled_refinement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "analysis/band_geometry.hpp"
#include "analysis/ladder_response.hpp"
#include "numeric/levenberg_marquardt.hpp"
#include "synthesis/design_ladder.hpp"
#include "synthesis/general_synthesis.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {

namespace {

const Real kHalfPowerDb = 10 * std::log10(2.0);

constexpr int kMaxIterations = 80;
constexpr Real kSolvedDb = 1e-5;  // the conditions count as met below this
// A fit the self-check agrees with is taken as it is when its conditions are
// met to within this; otherwise the continuation is tried for a closer one.
constexpr Real kMetDb = kCheckToleranceDb / 10;
constexpr Real kStepDerivative = 1e-6;  // of the logarithm, for the Jacobian
constexpr Real kLargestStep = 0.25;     // of any logarithm in one step
constexpr Real kFirstDamping = 1e-3;
constexpr Real kLargestDamping = 1e10;
// An iteration stalls when the sum of squares has not fallen below this
// fraction of its value kStallIterations before.
constexpr int kStallIterations = 10;
constexpr Real kStallRatio = 0.5;
constexpr int kSamplesPerSection = 24;
// How far beyond the band edges the extrema are looked for, on the
// lowpass-equivalent axis: a ripple that has moved out of the band still counts.
constexpr Real kExtremaReach = 1.5;
constexpr int kGoldenSteps = 40;
constexpr int kCheckSamples = 2001;
constexpr Real kSymmetryTolerance = 1e-9;
// The passband points a Butterworth response is fitted at, per section.
constexpr int kFlatPointsPerSection = 3;
constexpr int kBisectionSteps = 64;  // x0 to the last bit
// The continuation: the narrower bands it may start from (each half the
// last), the steps it first takes from there to the asked band, and the
// smallest step, as a fraction of that distance, before it gives up.
constexpr int kStartHalvings = 3;
constexpr int kFirstSteps = 4;
constexpr Real kSmallestStep = 1.0 / 64;
constexpr Real kStepGrowth = 1.5;

// What the refined response is asked: the band, the order and the loss at
// the edges (and of the ripple).
struct Goal {
  BandGeometry band;
  int n = 0;
  bool chebyshev = false;
  Real rippleDb = 0;

  Real EdgeDb() const { return chebyshev ? rippleDb : kHalfPowerDb; }
};

Goal GoalOf(const DesignState& state) {
  return {.band = BandGeometryOf(state),
          .n = state.n(),
          .chebyshev = state.responseKind == ResponseKind::Chebyshev,
          .rippleDb = state.parameters.rippleDb};
}

Real RelativeBandwidth(const BandGeometry& band) {
  return (band.upperHz - band.lowerHz) / band.CentreHz();
}

// The band of the relative width about the same geometric centre.
BandGeometry WithBandwidth(const BandGeometry& band, Real relative) {
  const Real centre = band.CentreHz();
  const Real root = std::sqrt(1 + relative * relative / 4);
  return {.lowerHz = centre * (root - relative / 2), .upperHz = centre * (root + relative / 2)};
}

// The lossless loss of a ladder between its terminations.
class LosslessLoss {
 public:
  explicit LosslessLoss(const LadderNetwork& ladder) : response_(ladder, kLossless) {}
  Real At(Real hertz) const { return LossDb(response_.At(hertz).s.s21); }

  // The loss at each of the frequencies, worked out side by side.
  std::vector<Real> At(std::span<const Real> hertz) const {
    std::vector<ResponsePoint> points(hertz.size());
    response_.Fill(hertz, points);
    std::vector<Real> loss(hertz.size());
    for (std::size_t i = 0; i < hertz.size(); ++i)
      loss[i] = LossDb(points[i].s.s21);
    return loss;
  }

 private:
  LadderResponse response_;
};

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
  std::vector<Real> hertz(count);
  for (int i = 0; i < count; ++i) {
    s.omega[i] = reach * (-1 + 2 * static_cast<Real>(i) / (count - 1));
    hertz[i] = band.HertzAt(s.omega[i]);
  }
  s.loss = loss.At(hertz);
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

void AddEdges(const Goal& goal, Conditions& c) {
  c.probes.push_back({goal.band.lowerHz, goal.EdgeDb()});
  c.probes.push_back({goal.band.upperHz, goal.EdgeDb()});
}

// The Chebyshev conditions at the ideal extrema, for a response whose
// ripples are not all there yet.
Conditions IdealChebyshev(const Goal& goal) {
  const int n = goal.n;
  Conditions c;
  const auto zero = [&](int k) { return -std::cos((2 * k - 1) * std::numbers::pi / (2 * n)); };
  const int reference = (n + 1) / 2;
  c.referenceHertz = goal.band.HertzAt(zero(reference));
  for (int k = 1; k <= n; ++k) {
    if (k != reference)
      c.probes.push_back({goal.band.HertzAt(zero(k)), 0});
  }
  for (int j = 1; j < n; ++j)
    c.probes.push_back({goal.band.HertzAt(-std::cos(j * std::numbers::pi / n)), goal.rippleDb});
  return c;
}

// The Chebyshev conditions at the ladder's own extrema: the minima level with
// the middle one, the maxima and the edges at the ripple.
Conditions LocateChebyshev(const Goal& goal, const LadderNetwork& ladder) {
  const LosslessLoss loss(ladder);
  const int n = goal.n;
  const Samples s = Scan(loss, goal.band, kSamplesPerSection * n + 1, kExtremaReach);
  const std::vector<Real> minima = LocalExtrema(loss, goal.band, s, Extremum::Least);
  const std::vector<Real> maxima = LocalExtrema(loss, goal.band, s, Extremum::Most);
  Conditions c;
  if (static_cast<int>(minima.size()) != n || static_cast<int>(maxima.size()) != n - 1) {
    c = IdealChebyshev(goal);
  } else {
    const int reference = (n - 1) / 2;
    c.referenceHertz = goal.band.HertzAt(minima[reference]);
    for (int k = 0; k < n; ++k) {
      if (k != reference)
        c.probes.push_back({goal.band.HertzAt(minima[k]), 0});
    }
    for (const Real omega : maxima)
      c.probes.push_back({goal.band.HertzAt(omega), goal.rippleDb});
  }
  AddEdges(goal, c);
  return c;
}

// The maximally flat passband of a ladder with n resonators, m transmission
// zeros at 0 Hz and one at infinity (its order 2n + k, k = m + 1 − 2n the
// finite end couplings), on x = (f / f_c)²:
//   1/|S21|² − 1 = ε² · (x0 − x)^(2n) · q(x) / x^m,
// all 2n reflection zeros of the resonators at x0 and q(x) = 1 + a_1·(x − 1) +
// ... + a_k·(x − 1)^k the factor of degree k the end couplings add (x^k, the
// narrow-band shape, at a_i = C(k, i)). x0 and ε put the asked loss on both
// edges.
class FlatShape {
 public:
  FlatShape(const Goal& goal, int m, std::span<const Real> coefficients)
      : n_(goal.n), m_(m), coefficients_(coefficients) {
    const Real low = Normalised(goal.band, goal.band.lowerHz);
    const Real high = Normalised(goal.band, goal.band.upperHz);
    Real a = low;
    Real b = high;
    for (int i = 0; i < kBisectionSteps; ++i) {
      x0_ = (a + b) / 2;
      (G(low) > G(high) ? b : a) = x0_;
    }
    epsilon2_ = (std::pow(10.0, kHalfPowerDb / 10) - 1) / G(low);
  }

  static Real Normalised(const BandGeometry& band, Real hertz) {
    const Real u = hertz / band.CentreHz();
    return u * u;
  }
  Real x0() const { return x0_; }
  // The loss above the least at x; NaN where q is not positive.
  Real Db(Real x) const { return 10 * std::log10(1 + epsilon2_ * G(x)); }

 private:
  Real Q(Real x) const {
    Real q = 0;
    for (auto it = coefficients_.rbegin(); it != coefficients_.rend(); ++it)
      q = (q + *it) * (x - 1);
    q += 1;
    return q > 0 ? q : std::numeric_limits<Real>::quiet_NaN();
  }
  Real G(Real x) const { return std::pow(x0_ - x, 2 * n_) * Q(x) / std::pow(x, m_); }

  int n_ = 0;
  int m_ = 0;
  std::span<const Real> coefficients_;
  Real x0_ = 1;
  Real epsilon2_ = 1;
};

// The Butterworth conditions: the loss at points across the passband (the
// edges among them) that of the flat shape, referred to its x0.
Conditions FlatButterworth(const Goal& goal, const FlatShape& shape) {
  Conditions c;
  c.referenceHertz = goal.band.CentreHz() * std::sqrt(shape.x0());
  const int count = kFlatPointsPerSection * goal.n;
  for (int k = 0; k <= count + 1; ++k) {
    const Real omega = -std::cos(k * std::numbers::pi / (count + 1));
    const Real hertz = k == 0           ? goal.band.lowerHz
                       : k == count + 1 ? goal.band.upperHz
                                        : goal.band.HertzAt(omega);
    c.probes.push_back({hertz, shape.Db(FlatShape::Normalised(goal.band, hertz))});
  }
  return c;
}

// The edge conditions alone, referred to the ladder's least passband loss.
Conditions LocateEdges(const Goal& goal, const LadderNetwork& ladder) {
  const LosslessLoss loss(ladder);
  const Samples s = Scan(loss, goal.band, kSamplesPerSection * goal.n + 1, 1);
  const auto least = std::min_element(s.loss.begin(), s.loss.end()) - s.loss.begin();
  const Real low = s.omega[std::max<std::ptrdiff_t>(least - 1, 0)];
  const Real high = s.omega[std::min<std::ptrdiff_t>(least + 1, s.omega.size() - 1)];
  Conditions c;
  c.referenceHertz = goal.band.HertzAt(GoldenExtremum(loss, goal.band, low, high, Extremum::Least));
  AddEdges(goal, c);
  return c;
}

std::vector<Real> Residuals(const LadderNetwork& ladder, const Conditions& c) {
  std::vector<Real> hertz{c.referenceHertz};
  for (const Probe& p : c.probes)
    hertz.push_back(p.hertz);
  std::vector<Real> r = LosslessLoss(ladder).At(hertz);
  const Real reference = r.front();
  r.erase(r.begin());
  for (std::size_t i = 0; i < r.size(); ++i)
    r[i] -= reference + c.probes[i].targetDb;
  return r;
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

// The transmission zeros at 0 Hz: a shunt inductor or a finite series
// capacitor each.
int ZerosAtDc(const LadderNetwork& ladder) {
  int zeros = 0;
  for (const LadderBranch& b : ladder.branches()) {
    const bool series = b.placement == BranchPlacement::Series;
    zeros += series ? (!IsDirectConnection(b) && HasCapacitor(b)) : HasInductor(b);
  }
  return zeros;
}

// The element unknowns: each a group of elements that share one value.
class Unknowns {
 public:
  explicit Unknowns(const LadderNetwork& designed)
      : designed_(designed), zerosAtDc_(ZerosAtDc(designed)) {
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
      }
    }
  }

  int size() const { return static_cast<int>(groups_.size()); }
  int zerosAtDc() const { return zerosAtDc_; }

  // Whether `other` has the designed ladder's branches and elements, finite
  // where they are finite.
  bool SameTopology(const LadderNetwork& other) const {
    const auto a = designed_.branches();
    const auto b = other.branches();
    if (a.size() != b.size())
      return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].count != b[i].count || a[i].placement != b[i].placement || a[i].join != b[i].join)
        return false;
      for (int e = 0; e < a[i].count; ++e) {
        if (a[i].parts[e].kind != b[i].parts[e].kind ||
            std::isfinite(a[i].parts[e].value) != std::isfinite(b[i].parts[e].value))
          return false;
      }
    }
    return true;
  }

  // The logarithms of the magnitudes of a ladder of the same topology.
  std::vector<Real> LogsOf(const LadderNetwork& ladder) const {
    std::vector<Real> x;
    const auto branches = ladder.branches();
    for (const std::vector<ElementRef>& group : groups_) {
      const ElementRef& ref = group.front();
      x.push_back(std::log(std::abs(branches[ref.branch].parts[ref.element].value)));
    }
    return x;
  }

  // The designed ladder with the values of the first size() entries of x.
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
  int zerosAtDc_ = 0;
  std::array<std::array<int, kMaxBranchElements>, kMaxLadderBranches> group_{};
  std::vector<std::vector<ElementRef>> groups_;
};

// The unknowns of a ladder of the designed topology, a Butterworth shape at
// its narrow-band form.
std::vector<Real> StartOf(const Goal& goal, const Unknowns& unknowns, const LadderNetwork& ladder) {
  std::vector<Real> x = unknowns.LogsOf(ladder);
  if (!goal.chebyshev) {
    const int k = std::max(unknowns.zerosAtDc() + 1 - 2 * goal.n, 0);
    Real binomial = 1;
    for (int i = 1; i <= k; ++i) {
      binomial = binomial * (k - i + 1) / i;
      x.push_back(binomial);
    }
  }
  return x;
}

// The conditions a problem holds its ladder to: the Chebyshev extrema, the
// flat Butterworth shape, or only the asked edges.
enum class Fitting : std::uint8_t { Chebyshev, Flat, Edges };

// What the refinement solves for one goal: the unknowns are the element
// logarithms, then for Butterworth the coefficients a_1..a_k of the flat
// shape's q (which only Fitting::Flat reads).
class Problem {
 public:
  Problem(const Goal& goal, const Unknowns& unknowns, Fitting fitting)
      : goal_(goal), unknowns_(unknowns), fitting_(fitting) {}

  const Goal& goal() const { return goal_; }

  LadderNetwork LadderAt(const std::vector<Real>& x) const { return unknowns_.Apply(x); }

  // The conditions at x, the extrema located on its ladder.
  Conditions Locate(const std::vector<Real>& x) const {
    switch (fitting_) {
      case Fitting::Chebyshev:
        return LocateChebyshev(goal_, LadderAt(x));
      case Fitting::Edges:
        return LocateEdges(goal_, LadderAt(x));
      case Fitting::Flat:
        break;
    }
    const std::span<const Real> coefficients(x.begin() + unknowns_.size(), x.end());
    return FlatButterworth(goal_, FlatShape(goal_, unknowns_.zerosAtDc(), coefficients));
  }

  // The residuals of x's ladder to conditions located at x or near it (the
  // extrema held where they were).
  std::vector<Real> Residuals(const std::vector<Real>& x, const Conditions& located) const {
    return filtr::Residuals(LadderAt(x), located);
  }

  // Whether the unknown moves the conditions themselves: a coefficient of the
  // flat shape.
  bool MovesConditions(int unknown) const {
    return fitting_ == Fitting::Flat && unknown >= unknowns_.size();
  }

 private:
  Goal goal_;
  const Unknowns& unknowns_;
  Fitting fitting_ = Fitting::Chebyshev;
};

// The self-check of CheckRefined for a goal.
RefinedCheck CheckAt(const Goal& goal, const LadderNetwork& ladder) {
  const LosslessLoss loss(ladder);
  const Samples s = Scan(loss, goal.band, kCheckSamples, 1);
  const auto leastAt = std::min_element(s.loss.begin(), s.loss.end()) - s.loss.begin();
  const Real least = s.loss[leastAt];
  const Real most = *std::max_element(s.loss.begin(), s.loss.end());
  RefinedCheck check;
  check.expectedSpreadDb = goal.EdgeDb();
  check.foundSpreadDb = most - least;
  check.edges[0] = {goal.band.lowerHz, goal.EdgeDb(), s.loss.front() - least};
  check.edges[1] = {goal.band.upperHz, goal.EdgeDb(), s.loss.back() - least};
  if (!goal.chebyshev) {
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

// Where a solve ended: the unknowns, their residuals and whether the ladder
// meets its goal by the self-check.
struct Fit {
  std::vector<Real> x;
  std::vector<Real> r;
  int iterations = 0;
  bool agrees = false;

  // Whether the self-check agrees and the conditions are met well inside
  // its tolerance.
  bool Met() const { return agrees && Worst(r) <= kMetDb; }
};

// A refinement's conditions as least squares: the residuals at the
// conditions that x locates; done when they are met or the solve stalls.
class Conditioned final : public LeastSquaresProblem {
 public:
  explicit Conditioned(const Problem& problem) : problem_(problem) {}

  Vector Residuals(const Vector& x) const override {
    const std::vector<Real> values = AsValues(x);
    return AsVector(problem_.Residuals(values, problem_.Locate(values)));
  }

  // The condition frequencies held, but the targets of the flat shape moved
  // with its coefficients.
  Matrix Jacobian(const Vector& x, const Vector& r) const override {
    const std::vector<Real> values = AsValues(x);
    const Conditions c = problem_.Locate(values);
    Matrix jacobian(r.size(), x.size());
    std::vector<Real> moved = values;
    for (int j = 0; j < static_cast<int>(x.size()); ++j) {
      moved[j] = values[j] + kStepDerivative;
      const std::vector<Real> shifted =
          problem_.Residuals(moved, problem_.MovesConditions(j) ? problem_.Locate(moved) : c);
      moved[j] = values[j];
      jacobian.col(j) = (AsVector(shifted) - r) / kStepDerivative;
    }
    return jacobian;
  }

  bool Done(const Vector& r, std::span<const Real> costs) const override {
    return r.size() == 0 || r.cwiseAbs().maxCoeff() <= kSolvedDb || Stalled(costs);
  }

 private:
  // Whether the sum of squares has not fallen below kStallRatio of its value
  // kStallIterations before.
  static bool Stalled(std::span<const Real> costs) {
    const std::size_t count = costs.size();
    return count > kStallIterations &&
           costs.back() > kStallRatio * costs[count - 1 - kStallIterations];
  }

  const Problem& problem_;
};

// The damped Gauss–Newton iteration, (JᵀJ + λ·I)·δ = −Jᵀr with λ from a
// thousandth of JᵀJ's mean diagonal, each step at most kLargestStep in any
// unknown.
constexpr LevenbergMarquardtSettings kRefinementSolve{
    .scale = DampingScale::Identity,
    .firstDamping = kFirstDamping,
    .raise = 4,
    .lower = 3,
    .leastDamping = std::numeric_limits<Real>::min(),
    .mostDamping = kLargestDamping,
    .attempts = std::numeric_limits<int>::max(),
    .bound = StepBound::WholeStep,
    .largestStep = kLargestStep,
    .maxIterations = kMaxIterations,
    .relativeDecrease = 0,
};

// The iteration from x, until the conditions are met, no step lowers the sum
// of squares, it stalls or kMaxIterations.
Fit Solve(const Problem& problem, std::vector<Real> x) {
  const LeastSquaresFit fit =
      MinimiseLeastSquares(Conditioned(problem), AsVector(x), kRefinementSolve);
  const bool agrees = std::isfinite(fit.cost) &&
                      CheckAt(problem.goal(), problem.LadderAt(AsValues(fit.x))).Agrees();
  return {
      .x = AsValues(fit.x), .r = AsValues(fit.r), .iterations = fit.iterations, .agrees = agrees};
}

// The refinement of one goal from x: a Chebyshev response by its extrema; a
// Butterworth one fitted to the flat shape, then, where that shape is not
// met exactly, its edges met from there (the shape kept by the small step).
Fit Refine(const Goal& goal, const Unknowns& unknowns, std::vector<Real> x) {
  if (goal.chebyshev)
    return Solve(Problem(goal, unknowns, Fitting::Chebyshev), std::move(x));
  Fit flat = Solve(Problem(goal, unknowns, Fitting::Flat), std::move(x));
  if (Worst(flat.r) <= kSolvedDb)
    return flat;
  Fit edges = Solve(Problem(goal, unknowns, Fitting::Edges), flat.x);
  Fit& kept = edges.agrees ? edges : flat;
  kept.iterations = flat.iterations + edges.iterations;
  return std::move(kept);
}

// The continuation for a wide band the refinement does not meet from the
// designed ladder: the design of a narrower band (half the asked width, or a
// quarter, ...) refined first, then the band widened step by step, each
// refinement started where the last two points extrapolate to (or from the
// last one). A step whose band is not met is retried at half the width; the
// next one after a met band is wider. Every band has the asked geometric
// centre.
class Continuation {
 public:
  Continuation(const DesignState& state, const Unknowns& unknowns)
      : state_(state), unknowns_(unknowns), asked_(GoalOf(state)) {}

  // The fit that meets the asked band, if the continuation gets there (or,
  // failing that, the first one there the self-check agrees with); its
  // iterations those of all the bands on the way.
  std::optional<Fit> Run() {
    std::optional<Fit> fit = Start();
    std::optional<Fit> agreeing;
    const Real asked = RelativeBandwidth(asked_.band);
    const Real distance = asked - last_.width;
    Real step = distance / kFirstSteps;
    while (fit && last_.width < asked && step >= kSmallestStep * distance) {
      const Real width = std::min(last_.width + step, asked);
      Fit next = Advance(width);
      if (!next.Met()) {
        if (width == asked && next.agrees && !agreeing)
          agreeing = std::move(next);
        step /= 2;
        continue;
      }
      before_ = std::move(last_);
      last_ = {width, next.x};
      fit = std::move(next);
      step *= kStepGrowth;
    }
    if (!fit || last_.width < asked)
      fit = std::move(agreeing);
    if (fit)
      fit->iterations = iterations_;
    return fit;
  }

  // The iterations of all the bands tried.
  int iterations() const { return iterations_; }

 private:
  struct Point {
    Real width = 0;
    std::vector<Real> x;
  };

  // The fit of the band of the width, started from the extrapolation of the
  // last points or, where that misses, from the last point as it is.
  Fit Advance(Real width) {
    const Goal goal = AtWidth(width);
    Fit fit = Refine(goal, unknowns_, Predicted(width));
    iterations_ += fit.iterations;
    if (fit.Met() || before_.x.empty())
      return fit;
    Fit held = Refine(goal, unknowns_, last_.x);
    iterations_ += held.iterations;
    return held.Met() ? held : fit;
  }

  Goal AtWidth(Real width) const {
    Goal goal = asked_;
    goal.band = WithBandwidth(asked_.band, width);
    return goal;
  }

  // The design of the band: its ladder, if of the designed topology.
  std::optional<LadderNetwork> DesignAt(const BandGeometry& band) const {
    DesignState narrower = state_;
    narrower.parameters.lowerEdgeMHz = band.lowerHz / kHertzPerMHz;
    narrower.parameters.upperEdgeMHz = band.upperHz / kHertzPerMHz;
    Synthesize(narrower);
    LadderNetwork ladder = LadderNetworkOf(narrower, Variant::One);
    if (!unknowns_.SameTopology(ladder))
      return std::nullopt;
    return ladder;
  }

  // The fit of the widest narrower band whose own design the refinement
  // meets, that band the last point.
  std::optional<Fit> Start() {
    Real width = RelativeBandwidth(asked_.band);
    for (int i = 0; i < kStartHalvings; ++i) {
      width /= 2;
      const Goal goal = AtWidth(width);
      const std::optional<LadderNetwork> design = DesignAt(goal.band);
      if (!design)
        return std::nullopt;
      Fit fit = Refine(goal, unknowns_, StartOf(goal, unknowns_, *design));
      iterations_ += fit.iterations;
      if (fit.Met()) {
        last_ = {width, fit.x};
        return fit;
      }
    }
    return std::nullopt;
  }

  // The last two points extrapolated linearly to the width, or the last one.
  std::vector<Real> Predicted(Real width) const {
    std::vector<Real> x = last_.x;
    if (before_.x.empty())
      return x;
    const Real t = (width - last_.width) / (last_.width - before_.width);
    for (std::size_t j = 0; j < x.size(); ++j)
      x[j] += t * (last_.x[j] - before_.x[j]);
    return x;
  }

  const DesignState& state_;
  const Unknowns& unknowns_;
  Goal asked_;
  Point before_;
  Point last_;
  int iterations_ = 0;
};

}  // namespace

bool CanRefine(const DesignState& state) {
  return state.filterKind == FilterKind::BandPassQuasiPolynomial && !UsesGeneralSynthesis(state);
}

CoupledRefinement RefineCoupledResonators(const DesignState& state, const LadderNetwork& designed) {
  const Unknowns unknowns(designed);
  const Goal goal = GoalOf(state);
  Fit fit = Refine(goal, unknowns, StartOf(goal, unknowns, designed));
  if (!fit.Met()) {
    Continuation continuation(state, unknowns);
    std::optional<Fit> continued = continuation.Run();
    const int iterations = fit.iterations + continuation.iterations();
    if (continued && (continued->Met() || !fit.agrees))
      fit = std::move(*continued);
    fit.iterations = iterations;
  }
  CoupledRefinement result;
  result.ladder = unknowns.Apply(fit.x);
  result.iterations = fit.iterations;
  result.worstConditionDb = Worst(fit.r);
  result.status = fit.agrees ? RefinementStatus::Converged : RefinementStatus::DidNotConverge;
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
  return CheckAt(GoalOf(state), ladder);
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
