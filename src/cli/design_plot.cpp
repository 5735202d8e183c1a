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
    plot.curves.push_back({.kind = kind, .points = table.points(), .label = std::move(label)});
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

void Fill(PlotData& data, const DesignState& state, const DesignAnalysis& analysis,
          const BuildAnalysis& build, const PlotRequest& request) {
  data.plot.plan = request.plan;
  data.plot.delay = request.delay;
  MarkEdges(state, data.plot);
  const auto index = static_cast<std::size_t>(request.variant) - 1;
  const VariantAnalysis& v = analysis.variants()[index];
  const texts::CurveNames& names = texts::CurveNamesOf(request.language);
  data.Add(CurveKind::Ideal, v.network, kLossless, std::string(names.ideal));
  if (index < build.variants().size()) {
    if (const auto& standard = build.variants()[index].standard) {
      data.Add(CurveKind::Standard, standard->ladder.network(), kLossless,
               Concat(names.standard, SeriesName(standard->ladder.series())));
    }
  }
  if (Lossy(analysis.models()))
    data.Add(CurveKind::Lossy, v.network, analysis.models().For(v.variant),
             std::string(names.lossy));
}

}  // namespace

PngStatus WriteDesignPlotPng(const DesignState& state, const DesignAnalysis& analysis,
                             const BuildAnalysis& build, const PlotRequest& request,
                             const std::filesystem::path& path) {
  PlotData data;
  Fill(data, state, analysis, build, request);
  return WriteResponsePlotPng(data.plot, path);
}

std::string DesignPlotText(const DesignState& state, const DesignAnalysis& analysis,
                           const BuildAnalysis& build, const PlotRequest& request) {
  PlotData data;
  Fill(data, state, analysis, build, request);
  return TerminalPlot(data.plot);
}

}  // namespace filtr
