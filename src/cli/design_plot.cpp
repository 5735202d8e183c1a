#include "cli/design_plot.hpp"

#include <cmath>
#include <deque>

#include "analysis/band_geometry.hpp"
#include "base/concat.hpp"
#include "base/units.hpp"
#include "outputs/summary_texts.hpp"
#include "plot/terminal_plot.hpp"

namespace filtr {

namespace {

// The plot and the sweeps its curves point into.
struct PlotData {
  std::deque<ResponseTable> tables;  // stable addresses as curves are added
  ResponsePlot plot;

  void Add(CurveKind kind, const LadderNetwork& network, const ElementModels& models,
           std::string label) {
    ResponseTable& table = tables.emplace_back(plot.plan);
    table.Compute(LadderResponse(network, models));
    plot.curves.push_back({.kind = kind,
                           .points = table.points(),
                           .label = std::move(label),
                           .s21Legend = {},
                           .s11Legend = {},
                           .s11Shown = true});
  }
};

void MarkEdges(const DesignState& state, ResponsePlot& plot) {
  if (HasBandEdges(state.filterKind)) {
    const BandGeometry band = BandGeometryOf(state);
    plot.markerHertz = {band.lowerHz, band.upperHz};
    plot.markerCount = 2;
  } else {
    plot.markerHertz[0] = state.parameters.cutoffMHz * kHertzPerMHz;
    plot.markerCount = 1;
  }
}

bool Lossy(const PartModels& models) {
  const QualityFactors q = models.quality();
  return std::isfinite(q.inductorQ) || std::isfinite(q.capacitorQ) || !models.IsPlain();
}

// The name of the standard-part curve: "series E12", ", solved" or
// ", optimised" after it.
std::string StandardCurveName(const texts::CurveNames& names, const ExportedLadder& ladder) {
  std::string name = Concat(names.standard, SeriesName(*ladder.series));
  if (ladder.values == LadderValues::Solved)
    name += names.solved;
  else if (ladder.values == LadderValues::Optimised)
    name += names.optimised;
  return name;
}

void Fill(PlotData& data, const DesignRun& run, const PlotRequest& request) {
  data.plot.plan = request.plan;
  data.plot.delay = request.delay;
  MarkEdges(run.state, data.plot);
  const VariantAnalysis& v = run.VariantOf(request.variant);
  const texts::CurveNames& names = texts::CurveNamesOf(request.language);
  data.Add(CurveKind::Ideal, v.network, kLossless, std::string(names.ideal));
  const ExportedLadder built = LadderToBuild(run, request.variant);
  if (built.series)
    data.Add(CurveKind::Standard, *built.network, kLossless, StandardCurveName(names, built));
  const ExportedLadder shown = ChosenLadder(run, request.variant, request.ladder);
  if (Lossy(run.analysis.models()) || shown.models != nullptr) {
    data.Add(CurveKind::Lossy, *shown.network, ModelsOf(shown, run.analysis),
             std::string(names.lossy));
  }
}

// A fit's curves and the points they point into.
struct FitPlotData {
  std::deque<std::vector<ResponsePoint>> points;
  ResponsePlot plot;

  void Add(CurveKind kind, std::vector<ResponsePoint> curve, std::string_view label) {
    const std::vector<ResponsePoint>& kept = points.emplace_back(std::move(curve));
    plot.curves.push_back({.kind = kind,
                           .points = kept,
                           .label = std::string(label),
                           .s21Legend = {},
                           .s11Legend = {},
                           .s11Shown = true});
  }
};

constexpr int kFitPlotPoints = 401;

std::vector<ResponsePoint> PointsOf(const LadderNetwork& network, const ElementModels& models,
                                    std::span<const Real> hertz, Real referenceOhms) {
  const std::vector<SParameters> s = LadderSParameters(network, models, hertz, referenceOhms);
  std::vector<ResponsePoint> points(hertz.size());
  for (std::size_t i = 0; i < hertz.size(); ++i) {
    points[i].hertz = hertz[i];
    points[i].s = s[i];
  }
  return points;
}

void FillFit(FitPlotData& data, const FitRun& f, SummaryLanguage language) {
  const auto& samples = f.measured.samples;
  data.plot.plan = SweepPlan{.startMHz = samples.front().hertz / kHertzPerMHz,
                             .stopMHz = samples.back().hertz / kHertzPerMHz,
                             .points = kFitPlotPoints};
  MarkEdges(f.run.state, data.plot);
  std::vector<Real> hertz;
  for (int i = 0; i < kFitPlotPoints; ++i)
    hertz.push_back(samples.front().hertz +
                    (samples.back().hertz - samples.front().hertz) * i / (kFitPlotPoints - 1));
  const texts::CurveNames& names = texts::CurveNamesOf(language);
  std::vector<ResponsePoint> measured;
  for (const TouchstoneSample& s : samples)
    measured.push_back({.hertz = s.hertz, .chain = {}, .s = s.s, .groupDelaySeconds = 0});
  const Real r0 = f.measured.referenceOhms;
  data.Add(CurveKind::Measured, std::move(measured), names.measured);
  data.Add(CurveKind::Ideal,
           PointsOf(*f.nominal.network, ElementModels(f.run.analysis.quality()), hertz, r0),
           names.nominal);
  data.Add(CurveKind::Lossy, PointsOf(f.fit.fitted, FittedModels(f.fit), hertz, r0), names.fitted);
}

}  // namespace

OsStatus WriteFitPlotPng(const FitRun& fit, SummaryLanguage language,
                         const std::filesystem::path& path) {
  FitPlotData data;
  FillFit(data, fit, language);
  return WriteResponsePlotPng(data.plot, path);
}

std::string FitPlotText(const FitRun& fit, SummaryLanguage language) {
  FitPlotData data;
  FillFit(data, fit, language);
  return TerminalPlot(data.plot);
}

namespace {

// A three-port's transmissions, each as a curve's |S21|, and the common
// port's reflection as the first curve's |S11|; an absorptive filter's
// through and absorbed transmissions.
struct ThreePortPlotData {
  std::deque<std::vector<ResponsePoint>> points;
  ResponsePlot plot;

  void Add(CurveKind kind, const ThreePortRun& run, Complex ThreePortS::*through,
           std::string_view s21, std::string_view s11 = {}) {
    std::vector<ResponsePoint>& kept = points.emplace_back();
    for (std::size_t i = 0; i < run.sweep.size(); ++i) {
      kept.push_back({.hertz = run.hertz[i],
                      .chain = {},
                      .s = {.s11 = run.sweep[i].s11,
                            .s21 = run.sweep[i].*through,
                            .s12 = run.sweep[i].*through,
                            .s22 = {}},
                      .groupDelaySeconds = 0});
    }
    plot.curves.push_back({.kind = kind,
                           .points = kept,
                           .label = {},
                           .s21Legend = std::string(s21),
                           .s11Legend = std::string(s11),
                           .s11Shown = !s11.empty()});
  }
};

void FillThreePort(ThreePortPlotData& data, const ThreePortRun& run, SummaryLanguage language) {
  const texts::ThreePortCurveNames& names = texts::ThreePortCurveNamesOf(language);
  data.plot.plan = run.plan;
  data.plot.levelTitle = std::string(names.title);
  data.plot.markerHertz[0] = run.parameters.crossoverHertz;
  data.plot.markerCount = 1;
  if (IsAbsorptive(run.parameters.kind)) {
    const bool low = ThroughArm(run.parameters.kind) == DiplexerArm::Low;
    data.Add(CurveKind::Ideal, run, low ? &ThreePortS::s21 : &ThreePortS::s31, names.through,
             names.common);
    data.Add(CurveKind::Standard, run, low ? &ThreePortS::s31 : &ThreePortS::s21, names.absorbed);
    return;
  }
  data.Add(CurveKind::Ideal, run, &ThreePortS::s21, names.lowpass, names.common);
  data.Add(CurveKind::Standard, run, &ThreePortS::s31, names.highpass);
  data.Add(CurveKind::Lossy, run, &ThreePortS::s32, names.between);
}

}  // namespace

OsStatus WriteThreePortPlotPng(const ThreePortRun& run, SummaryLanguage language,
                               const std::filesystem::path& path) {
  ThreePortPlotData data;
  FillThreePort(data, run, language);
  return WriteResponsePlotPng(data.plot, path);
}

std::string ThreePortPlotText(const ThreePortRun& run, SummaryLanguage language) {
  ThreePortPlotData data;
  FillThreePort(data, run, language);
  return TerminalPlot(data.plot);
}

OsStatus WriteDesignPlotPng(const DesignRun& run, const PlotRequest& request,
                            const std::filesystem::path& path) {
  PlotData data;
  Fill(data, run, request);
  return WriteResponsePlotPng(data.plot, path);
}

std::string DesignPlotText(const DesignRun& run, const PlotRequest& request) {
  PlotData data;
  Fill(data, run, request);
  return TerminalPlot(data.plot);
}

}  // namespace filtr
