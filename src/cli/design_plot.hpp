// The response plot of a batch design: the chosen variant's ideal ladder
// without losses, its standard-value ladder without losses when a series is
// given, and its ideal ladder with the analysis' Qs when they are finite,
// over the sweep, with the cutoff or the band edges marked; the curves are
// named in the summary's language.
#pragma once

#include <filesystem>
#include <string>

#include "analysis/build_analysis.hpp"
#include "design/summary_language.hpp"
#include "graphics/png_writer.hpp"
#include "plot/response_plot.hpp"

namespace filtr {

struct PlotRequest {
  Variant variant = Variant::One;
  SweepPlan plan;
  DelayAxis delay = DelayAxis::Hidden;
  SummaryLanguage language = SummaryLanguage::English;  // of the curves' names
};

// `state` after its synthesis.
PngStatus WriteDesignPlotPng(const DesignState& state, const DesignAnalysis& analysis,
                             const BuildAnalysis& build, const PlotRequest& request,
                             const std::filesystem::path& path);

// The braille chart of the same plot, UTF-8.
std::string DesignPlotText(const DesignState& state, const DesignAnalysis& analysis,
                           const BuildAnalysis& build, const PlotRequest& request);

}  // namespace filtr
