#include "analysis/ladder_fit.hpp"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/levenberg_marquardt.hpp"

namespace filtr {

namespace {

// The values move within a fifth and five times the nominal ones; a Q
// between 1 and 1e7 (an ideal nominal part starts at kIdealStartQ).
const Real kLeastRatio = std::log(0.2);
const Real kMostRatio = std::log(5.0);
const Real kLeastQ = 0.0;  // ln 1
const Real kMostQ = std::log(1e7);
constexpr Real kIdealStartQ = 1e4;
constexpr Real kEigenFloor = 1e-12;
// An unknown with more of its weight than this in the directions the data do
// not show has no standard error.
constexpr Real kUnseenWeight = 0.1;

// Where each unknown of the fit lives.
struct Unknowns {
  std::vector<std::pair<int, int>> elements;  // branch, element index
  int inductorQ = -1, capacitorQ = -1;        // their index in x, or −1
  int eachQ = -1;                             // the first part's own Q, or −1
  int strays = -1;                            // the first stray's index, or −1
  std::vector<int> strayElements;             // the element of each stray, in x's order
  std::vector<Real> strayScales;              // farads or henries, per element
  int count = 0;
};

Real StartQ(Real q) {
  return std::isfinite(q) ? q : kIdealStartQ;
}

// A part of Q `q` whose stray (a capacitance across an inductor, an
// inductance in series with a capacitor) makes it resonate with its value.
PartModel StrayModel(Real q, Real value, Real stray) {
  PartModel m;
  m.q = q;
  if (stray > 0)
    m.selfResonanceHertz = 1 / (2 * std::numbers::pi * std::sqrt(value * stray));
  return m;
}

class FitProblem : public LeastSquaresProblem {
 public:
  FitProblem(const LadderNetwork& nominal, const QualityFactors& quality, const FitRequest& request,
             const Unknowns& unknowns)
      : nominal_(nominal), quality_(quality), request_(request), unknowns_(unknowns) {
    for (const TouchstoneSample& s : request.measured.samples) {
      hertz_.push_back(s.hertz);
      usesS21_.push_back(Decibels(s.s.s21) >= request.settings.floorDb);
    }
  }

  LadderNetwork Ladder(const Vector& x) const {
    LadderNetwork n = nominal_;
    for (std::size_t k = 0; k < unknowns_.elements.size(); ++k) {
      const auto [b, e] = unknowns_.elements[k];
      n.branches()[b].elements()[e].value *= std::exp(x[static_cast<Eigen::Index>(k)]);
    }
    return n;
  }

  QualityFactors Quality(const Vector& x) const {
    QualityFactors q = quality_;
    if (unknowns_.inductorQ >= 0)
      q.inductorQ = std::exp(x[unknowns_.inductorQ]);
    if (unknowns_.capacitorQ >= 0)
      q.capacitorQ = std::exp(x[unknowns_.capacitorQ]);
    return q;
  }

  // The kinds' Qs, and with FittedQs::Each every part's own, with its stray
  // where it has one.
  ElementModels Models(const Vector& x) const {
    const QualityFactors kinds = Quality(x);
    ElementModels models(kinds);
    if (unknowns_.eachQ < 0 && unknowns_.strays < 0)
      return models;
    std::vector<Real> strays(unknowns_.elements.size(), 0);
    for (std::size_t j = 0; j < unknowns_.strayElements.size(); ++j) {
      const auto k = static_cast<std::size_t>(unknowns_.strayElements[j]);
      strays[k] = x[unknowns_.strays + static_cast<Eigen::Index>(j)] * unknowns_.strayScales[k];
    }
    for (std::size_t k = 0; k < unknowns_.elements.size(); ++k) {
      const auto [b, e] = unknowns_.elements[k];
      const auto i = static_cast<Eigen::Index>(k);
      const LadderElement& part = nominal_.branches()[b].elements()[e];
      const bool inductor = part.kind == ElementKind::Inductor;
      const Real q = unknowns_.eachQ >= 0 ? std::exp(x[unknowns_.eachQ + i])
                                          : (inductor ? kinds.inductorQ : kinds.capacitorQ);
      models.Set(part.kind, part.number, StrayModel(q, part.value * std::exp(x[i]), strays[k]));
    }
    return models;
  }

  Vector Residuals(const Vector& x) const override {
    const std::vector<SParameters> s =
        LadderSParameters(Ladder(x), Models(x), hertz_, request_.measured.referenceOhms);
    std::vector<Real> r;
    r.reserve(6 * s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      const SParameters& m = request_.measured.samples[i].s;
      const auto add = [&](Complex d) {
        r.push_back(d.real());
        r.push_back(d.imag());
      };
      if (usesS21_[i])
        add(s[i].s21 - m.s21);
      add(s[i].s11 - m.s11);
      add(s[i].s22 - m.s22);
    }
    return AsVector(r);
  }

  std::span<const Real> hertz() const { return hertz_; }
  const std::vector<bool>& usesS21() const { return usesS21_; }

 private:
  const LadderNetwork& nominal_;
  QualityFactors quality_;
  const FitRequest& request_;
  const Unknowns& unknowns_;
  std::vector<Real> hertz_;
  std::vector<bool> usesS21_;
};

// The stray of each element that would resonate it at the highest measured
// frequency.
std::vector<Real> StrayScales(const LadderNetwork& nominal, const Unknowns& u,
                              const FitRequest& request) {
  const Real top = request.measured.samples.empty() ? 1 : request.measured.samples.back().hertz;
  const Real omega = 2 * std::numbers::pi * top;
  std::vector<Real> scales;
  for (const auto& [b, e] : u.elements)
    scales.push_back(1 / (omega * omega * nominal.branches()[b].elements()[e].value));
  return scales;
}

// The unknowns of the values and the Qs, and the strays of `strayElements`.
Unknowns UnknownsOf(const LadderNetwork& nominal, const FitRequest& request,
                    const std::vector<int>& strayElements = {}) {
  Unknowns u;
  const auto branches = nominal.branches();
  for (std::size_t b = 0; b < branches.size(); ++b) {
    if (IsDirectConnection(branches[b]))
      continue;
    const auto elements = branches[b].elements();
    for (std::size_t e = 0; e < elements.size(); ++e) {
      if (elements[e].value > 0 && std::isfinite(elements[e].value))
        u.elements.emplace_back(static_cast<int>(b), static_cast<int>(e));
    }
  }
  u.count = static_cast<int>(u.elements.size());
  const int parts = u.count;
  if (request.settings.q == FittedQs::Each) {
    u.eachQ = u.count;
    u.count += parts;
  }
  if (request.settings.q == FittedQs::Kinds) {
    const bool inductors = std::any_of(u.elements.begin(), u.elements.end(), [&](auto be) {
      return branches[be.first].elements()[be.second].kind == ElementKind::Inductor;
    });
    const bool capacitors = std::any_of(u.elements.begin(), u.elements.end(), [&](auto be) {
      return branches[be.first].elements()[be.second].kind != ElementKind::Inductor;
    });
    if (inductors)
      u.inductorQ = u.count++;
    if (capacitors)
      u.capacitorQ = u.count++;
  }
  if (!strayElements.empty()) {
    u.strays = u.count;
    u.count += static_cast<int>(strayElements.size());
    u.strayElements = strayElements;
    u.strayScales = StrayScales(nominal, u, request);
  }
  return u;
}

// The standard errors of the unknowns, NaN for those the data do not
// determine (in the null space of JᵀJ).
Vector StandardErrors(const Matrix& j, Real cost, int residuals) {
  const Eigen::Index n = j.cols();
  Vector errors = Vector::Constant(n, std::nan(""));
  const int freedom = residuals - static_cast<int>(n);
  if (freedom <= 0)
    return errors;
  const Matrix normal = j.transpose() * j;
  const Eigen::SelfAdjointEigenSolver<Matrix> eigen(normal);
  if (eigen.info() != Eigen::Success)
    return errors;
  const Vector& values = eigen.eigenvalues();
  const Matrix& vectors = eigen.eigenvectors();
  const Real largest = values.maxCoeff();
  const Real s2 = cost / freedom;
  Vector variance = Vector::Zero(n);
  Vector unseen = Vector::Zero(n);  // each unknown's weight in the null space
  for (Eigen::Index k = 0; k < n; ++k) {
    if (values[k] > kEigenFloor * largest) {
      variance += vectors.col(k).cwiseAbs2() / values[k];
    } else {
      unseen += vectors.col(k).cwiseAbs2();
    }
  }
  for (Eigen::Index i = 0; i < n; ++i) {
    if (unseen[i] < kUnseenWeight)
      errors[i] = std::sqrt(s2 * variance[i]);
  }
  return errors;
}

Real ResidualDb(const std::vector<SParameters>& fitted, const FitRequest& request,
                const std::vector<bool>& usesS21) {
  Real sum = 0;
  int count = 0;
  for (std::size_t i = 0; i < fitted.size(); ++i) {
    if (!usesS21[i])
      continue;
    const Real d = Decibels(fitted[i].s21) - Decibels(request.measured.samples[i].s.s21);
    sum += d * d;
    ++count;
  }
  return count > 0 ? std::sqrt(sum / count) : std::nan("");
}

}  // namespace

std::vector<SParameters> LadderSParameters(const LadderNetwork& network,
                                           const QualityFactors& quality,
                                           std::span<const Real> hertz, Real referenceOhms) {
  return LadderSParameters(network, ElementModels(quality), hertz, referenceOhms);
}

std::vector<SParameters> LadderSParameters(const LadderNetwork& network,
                                           const ElementModels& models, std::span<const Real> hertz,
                                           Real referenceOhms) {
  const LadderResponse response(network, models);
  std::vector<ResponsePoint> points(hertz.size());
  response.Fill(hertz, points);
  std::vector<SParameters> s;
  s.reserve(points.size());
  for (const ResponsePoint& p : points)
    s.push_back(SParametersOf(p.chain, referenceOhms, referenceOhms));
  return s;
}

namespace {

// The solve of a problem from the nominal values and Qs and no strays, or
// from `leading`: a solve of the same unknowns less the last strays.
LeastSquaresFit Solve(const FitProblem& problem, const Unknowns& unknowns,
                      const LadderNetwork& nominal, const QualityFactors& quality,
                      const Vector* leading) {
  Vector start = Vector::Zero(unknowns.count);
  LeastSquaresBounds bounds{.lowest = Vector::Constant(unknowns.count, kLeastRatio),
                            .highest = Vector::Constant(unknowns.count, kMostRatio)};
  for (const auto& [index, q] : {std::pair(unknowns.inductorQ, quality.inductorQ),
                                 std::pair(unknowns.capacitorQ, quality.capacitorQ)}) {
    if (index < 0)
      continue;
    start[index] = std::log(StartQ(q));
    bounds.lowest[index] = kLeastQ;
    bounds.highest[index] = kMostQ;
  }
  for (std::size_t k = 0; k < unknowns.elements.size(); ++k) {
    const auto i = static_cast<Eigen::Index>(k);
    if (unknowns.eachQ >= 0) {
      const auto [b, e] = unknowns.elements[k];
      const bool inductor = nominal.branches()[b].elements()[e].kind == ElementKind::Inductor;
      start[unknowns.eachQ + i] =
          std::log(StartQ(inductor ? quality.inductorQ : quality.capacitorQ));
      bounds.lowest[unknowns.eachQ + i] = kLeastQ;
      bounds.highest[unknowns.eachQ + i] = kMostQ;
    }
  }
  for (std::size_t j = 0; j < unknowns.strayElements.size(); ++j) {
    const Eigen::Index i = unknowns.strays + static_cast<Eigen::Index>(j);
    start[i] = 0;
    bounds.lowest[i] = 0;
    bounds.highest[i] = kMostStray;
  }
  if (leading)
    start.head(leading->size()) = *leading;
  LevenbergMarquardtSettings settings;
  settings.maxIterations = 100;
  settings.relativeDecrease = 1e-12;
  return MinimiseLeastSquares(problem, start, settings, bounds);
}

// A fit's problem and its solution.
struct Solution {
  Unknowns unknowns;
  LeastSquaresFit fit;

  Real NoiseVariance() const {
    const auto freedom = fit.r.size() - unknowns.count;
    return freedom > 0 ? fit.cost / static_cast<Real>(freedom) : 0;
  }
};

Solution SolveWith(const LadderNetwork& nominal, const QualityFactors& quality,
                   const FitRequest& request, const std::vector<int>& strays,
                   const Vector* leading) {
  Solution s{.unknowns = UnknownsOf(nominal, request, strays), .fit = {}};
  const FitProblem problem(nominal, quality, request, s.unknowns);
  s.fit = Solve(problem, s.unknowns, nominal, quality, leading);
  return s;
}

// The fewest strays that explain the measurement: while one more lowers the
// sum of squares by over kStrayEvidence noise variances, the part whose stray
// lowers it most gets one.
Solution SolveStrays(const LadderNetwork& nominal, const QualityFactors& quality,
                     const FitRequest& request, Solution best) {
  const int parts = static_cast<int>(best.unknowns.elements.size());
  while (static_cast<int>(best.unknowns.strayElements.size()) < parts) {
    std::optional<Solution> next;
    for (int k = 0; k < parts; ++k) {
      std::vector<int> strays = best.unknowns.strayElements;
      if (std::find(strays.begin(), strays.end(), k) != strays.end())
        continue;
      strays.push_back(k);
      Solution tried = SolveWith(nominal, quality, request, strays, &best.fit.x);
      if (!next || tried.fit.cost < next->fit.cost)
        next = std::move(tried);
    }
    if (!next || best.fit.cost - next->fit.cost <= kStrayEvidence * next->NoiseVariance())
      break;
    best = std::move(*next);
  }
  return best;
}

}  // namespace

LadderFit FitLadder(const LadderNetwork& nominal, const QualityFactors& quality,
                    const FitRequest& request) {
  Solution solution = SolveWith(nominal, quality, request, {}, nullptr);
  if (request.settings.strays)
    solution = SolveStrays(nominal, quality, request, std::move(solution));
  const Unknowns& unknowns = solution.unknowns;
  const LeastSquaresFit& solved = solution.fit;
  const FitProblem problem(nominal, quality, request, unknowns);

  LadderFit fit;
  fit.fitted = problem.Ladder(solved.x);
  fit.iterations = solved.iterations;
  fit.converged =
      solved.stop == LeastSquaresStop::Converged || solved.stop == LeastSquaresStop::ZeroCost ||
      solved.stop == LeastSquaresStop::NoDescent || solved.stop == LeastSquaresStop::Done;
  const Vector r = problem.Residuals(solved.x);
  const Matrix j = problem.Jacobian(solved.x, r);
  const Vector errors = StandardErrors(j, SumOfSquares(r), static_cast<int>(r.size()));
  for (std::size_t k = 0; k < unknowns.elements.size(); ++k) {
    const auto [b, e] = unknowns.elements[k];
    const LadderElement& was = nominal.branches()[b].elements()[e];
    const Real x = solved.x[static_cast<Eigen::Index>(k)];
    const Real error = errors[static_cast<Eigen::Index>(k)];
    FittedElement fitted{.kind = was.kind,
                         .number = was.number,
                         .nominal = was.value,
                         .fitted = was.value * std::exp(x),
                         .deviationPercent = (std::exp(x) - 1) * 100,
                         .standardErrorPercent = error * 100,
                         .determined = std::isfinite(error) && error <= kUndetermined,
                         .q = std::nullopt,
                         .qStandardErrorPercent = std::nullopt,
                         .stray = std::nullopt,
                         .strayStandardError = std::nullopt};
    const auto i = static_cast<Eigen::Index>(k);
    if (unknowns.eachQ >= 0) {
      fitted.q = std::exp(solved.x[unknowns.eachQ + i]);
      fitted.qStandardErrorPercent = errors[unknowns.eachQ + i] * 100;
    }
    if (request.settings.strays)
      fitted.stray = 0;
    for (std::size_t j = 0; j < unknowns.strayElements.size(); ++j) {
      if (unknowns.strayElements[j] != static_cast<int>(k))
        continue;
      const Real scale = unknowns.strayScales[k];
      const Eigen::Index at = unknowns.strays + static_cast<Eigen::Index>(j);
      fitted.stray = solved.x[at] * scale;
      fitted.strayStandardError = errors[at] * scale;
    }
    fit.elements.push_back(fitted);
  }
  const QualityFactors q = problem.Quality(solved.x);
  fit.inductorQ = {.nominal = quality.inductorQ, .fitted = q.inductorQ, .standardErrorPercent = {}};
  fit.capacitorQ = {
      .nominal = quality.capacitorQ, .fitted = q.capacitorQ, .standardErrorPercent = {}};
  if (unknowns.inductorQ >= 0)
    fit.inductorQ.standardErrorPercent = errors[unknowns.inductorQ] * 100;
  if (unknowns.capacitorQ >= 0)
    fit.capacitorQ.standardErrorPercent = errors[unknowns.capacitorQ] * 100;
  const std::vector<SParameters> fitted = LadderSParameters(
      fit.fitted, problem.Models(solved.x), problem.hertz(), request.measured.referenceOhms);
  fit.residualDb = ResidualDb(fitted, request, problem.usesS21());
  fit.points = static_cast<int>(fitted.size());
  fit.belowFloor =
      static_cast<int>(std::count(problem.usesS21().begin(), problem.usesS21().end(), false));
  fit.explains = fit.residualDb <= kExplainedDb;
  return fit;
}

ElementModels FittedModels(const LadderFit& fit) {
  ElementModels models(
      QualityFactors{.inductorQ = fit.inductorQ.fitted, .capacitorQ = fit.capacitorQ.fitted});
  for (const FittedElement& e : fit.elements) {
    if (!e.q && !e.stray)
      continue;
    const Real kind =
        e.kind == ElementKind::Inductor ? fit.inductorQ.fitted : fit.capacitorQ.fitted;
    models.Set(e.kind, e.number, StrayModel(e.q.value_or(kind), e.fitted, e.stray.value_or(0)));
  }
  return models;
}

}  // namespace filtr
