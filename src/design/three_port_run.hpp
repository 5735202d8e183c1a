// A three-port design from its request to its figures: the step of `filtr
// design --kind diplexer` and the absorptive kinds (synthesis/diplexer.hpp),
// which the command and the Python module both take.
//
// The request's n, response, ripple, cutoff (the crossover, the 3.01 dB point
// of both arms) and load resistance (every port's) give the arms; the part
// models of the options (--q, --ql, --qc, --q-law, the self-resonances) are
// both arms' (design/part_options.hpp). The sweep of the files is --sweep and
// --log, else kDefaultThreePortPoints points logarithmic from a hundredth to
// a hundred times the crossover (a hundred a decade, which SPICE's own `.ac
// dec` steps through).
//
// An absorptive filter's termination absorbs what its filter arm does not
// pass. Its figure is the share of the power the source makes available that
// it absorbs at the filter arm's passband edge: a Chebyshev arm's ripple
// edge, a Butterworth arm's kAbsorberEdgeDb point (lossless, the highest or
// lowest frequency it passes within that);
// with --power that share of the watts, and with --harmonic-dbc the harmonic
// at twice the edge (half of it for the highpass) too; its rating the least
// common resistor rating of at least kAbsorberMargin times the sum. Every
// part of both arms is rated at that power (analysis/part_ratings.hpp) over
// the filter's passband (from the figures' band's end to its edge) and, with
// --harmonic-dbc, at the harmonic (analysis/three_port_stress.hpp); a
// diplexer's over the figures' whole band, where its power may lie.
//
// With --series every element of both arms is the series' nearest value, and
// those arms are the ones built: the figures, the files and the tolerance
// trials are theirs, the designed arms' figures beside them. --tolerance
// runs the trials (analysis/three_port_tolerance.hpp); its --mask
// RL:ATTEN:MHZ is the common port's least return loss, the least loss of
// each arm in the other's band and the frequency the lowpass arm is judged
// at (the highpass arm at its image about the crossover).
//
// With --inductors toroid:CORE (a --calibrate of it in place of the table's
// AL) every inductor of both arms is wound on the core, its whole turns'
// value the one the arms are built with; the copper's Q is at the crossover.
// Air-core forms and the choice of a core are refused: their models of the
// arms are not made here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/build_analysis.hpp"
#include "analysis/frequency_sweep.hpp"
#include "analysis/part_ratings.hpp"
#include "analysis/standard_series.hpp"
#include "analysis/three_port.hpp"
#include "analysis/three_port_tolerance.hpp"
#include "design/design_request.hpp"

namespace filtr {

inline constexpr int kDefaultThreePortPoints = 401;
inline constexpr Real kDefaultSweepLowest = 0.01;  // crossovers
inline constexpr Real kDefaultSweepHighest = 100;
inline constexpr Real kAbsorberEdgeDb = 0.1;
inline constexpr Real kAbsorberMargin = 2;

struct AbsorberFigures {
  Real edgeHertz = 0;                 // the filter arm's passband edge
  Real absorbedFraction = 0;          // of the available power, there
  std::optional<Real> watts;          // with --power: what it takes there
  std::optional<Real> harmonicWatts;  // with --harmonic-dbc: the harmonic's share
  std::optional<Real> ratedWatts;     // the resistor's rating
};

struct ThreePortRun {
  DesignRequest request;
  DiplexerParameters parameters;
  DiplexerDesign design;  // as synthesised
  DiplexerDesign built;   // the arms to build: at --series' values, else the designed
  std::optional<StandardSeries> series;
  ElementModels lowModels, highModels;
  ThreePortFigures figures;  // of the arms to build, with the models
  // With --series: the designed arms' figures, with the models.
  std::optional<ThreePortFigures> designedFigures;
  // With --inductors: each arm's windings, from the common port.
  std::vector<ElementWinding> lowWindings, highWindings;
  // At --power: each arm's parts rated, from the far port as the branches
  // run.
  std::vector<ElementRating> lowRatings, highRatings;
  std::optional<ThreePortMask> mask;
  std::optional<ThreePortTolerance> tolerance;
  std::optional<AbsorberFigures> absorber;
  SweepPlan plan;
  std::vector<Real> hertz;        // the plan's frequencies
  std::vector<ThreePortS> sweep;  // with the models
  std::vector<std::string> warnings;

  ThreePortResponse Response() const {
    return ThreePortResponse(built.low, lowModels, built.high, highModels, parameters.ohms);
  }
  // Whether the arms to build differ from the designed: standard values or
  // wound inductors.
  bool BuiltDiffers() const { return series || !lowWindings.empty() || !highWindings.empty(); }
  // The self-check: the designed arms against their prototype.
  Real SelfCheckDb() const {
    return (designedFigures ? *designedFigures : figures).prototypeDeviationDb;
  }
};

struct ThreePortRunOutcome {
  std::optional<std::string> refusal;
  std::optional<ThreePortRun> run;
};

ThreePortRunOutcome RunThreePort(const DesignRequest& request);

}  // namespace filtr
