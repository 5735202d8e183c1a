// The response plot of a batch design: the chosen variant's designed ladder
// without losses, its ladder to build without losses when a series is given
// (design/built_ladder.hpp: snapped, solved or optimised, as the curve's name
// says), and the ladder the outputs show (the one to build unless --ladder
// designed) with the analysis' Qs when they are finite, over the sweep, with
// the cutoff or the band edges marked; the curves are named in the
// summary's language.
#pragma once

#include <filesystem>
#include <string>

#include "analysis/build_analysis.hpp"
#include "design/built_ladder.hpp"
#include "design/design_run.hpp"
#include "design/fit_run.hpp"
#include "design/summary_language.hpp"
#include "design/three_port_run.hpp"
#include "graphics/png_writer.hpp"
#include "plot/response_plot.hpp"

namespace filtr {

struct PlotRequest {
  Variant variant = Variant::One;
  SweepPlan plan;
  DelayAxis delay = DelayAxis::Hidden;
  SummaryLanguage language = SummaryLanguage::English;  // of the curves' names
  LadderChoice ladder = LadderChoice::ToBuild;          // the lossy curve's
};

OsStatus WriteDesignPlotPng(const DesignRun& run, const PlotRequest& request,
                            const std::filesystem::path& path);

// The braille chart of the same plot, UTF-8.
std::string DesignPlotText(const DesignRun& run, const PlotRequest& request);

// A fit's plot: the measurement, the nominal ladder with the analysis' Qs
// and the fitted ladder with the fitted ones, |S21| and |S11| between the
// measurement's reference resistance, over the measured band; and its
// braille chart (of the measurement's |S21|).
OsStatus WriteFitPlotPng(const FitRun& fit, SummaryLanguage language,
                         const std::filesystem::path& path);
std::string FitPlotText(const FitRun& fit, SummaryLanguage language);

// A three-port design's plot: the lowpass and highpass arms' transmissions,
// the one between the arms and the common port's reflection (an absorptive
// filter's: its through and absorbed transmissions and the reflection), the
// crossover marked. The terminal's shows the first transmission.
OsStatus WriteThreePortPlotPng(const ThreePortRun& run, SummaryLanguage language,
                               const std::filesystem::path& path);
std::string ThreePortPlotText(const ThreePortRun& run, SummaryLanguage language);

}  // namespace filtr
