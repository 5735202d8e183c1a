#include "analysis/ladder_fit.hpp"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>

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
  int count = 0;
};

Real StartQ(Real q) {
  return std::isfinite(q) ? q : kIdealStartQ;
}

class FitProblem : public LeastSquaresProblem {
 public:
  FitProblem(const LadderNetwork& nominal, const QualityFactors& quality, const FitRequest& request,
             const Unknowns& unknowns)
      : nominal_(nominal), quality_(quality), request_(request), unknowns_(unknowns) {
    for (const TouchstoneSample& s : request.measured.samples) {
      hertz_.push_back(s.hertz);
      usesS21_.push_back(Decibels(s.s.s21) >= request.floorDb);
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

  // The kinds' Qs, and with FittedQs::Each every part's own.
  ElementModels Models(const Vector& x) const {
    ElementModels models(Quality(x));
    if (unknowns_.eachQ < 0)
      return models;
    for (std::size_t k = 0; k < unknowns_.elements.size(); ++k) {
      const auto [b, e] = unknowns_.elements[k];
      const LadderElement& part = nominal_.branches()[b].elements()[e];
      PartModel m;
      m.q = std::exp(x[unknowns_.eachQ + static_cast<Eigen::Index>(k)]);
      models.Set(part.kind, part.number, m);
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

Unknowns UnknownsOf(const LadderNetwork& nominal, const FitRequest& request) {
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
  if (request.q == FittedQs::Each) {
    u.eachQ = u.count;
    u.count += parts;
  }
  if (request.q == FittedQs::Kinds) {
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

LadderFit FitLadder(const LadderNetwork& nominal, const QualityFactors& quality,
                    const FitRequest& request) {
  const Unknowns unknowns = UnknownsOf(nominal, request);
  const FitProblem problem(nominal, quality, request, unknowns);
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
  LevenbergMarquardtSettings settings;
  settings.maxIterations = 100;
  settings.relativeDecrease = 1e-12;
  const LeastSquaresFit solved = MinimiseLeastSquares(problem, start, settings, bounds);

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
                         .qStandardErrorPercent = std::nullopt};
    const auto i = static_cast<Eigen::Index>(k);
    if (unknowns.eachQ >= 0) {
      fitted.q = std::exp(solved.x[unknowns.eachQ + i]);
      fitted.qStandardErrorPercent = errors[unknowns.eachQ + i] * 100;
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
    if (!e.q)
      continue;
    PartModel m;
    m.q = *e.q;
    models.Set(e.kind, e.number, m);
  }
  return models;
}

}  // namespace filtr
