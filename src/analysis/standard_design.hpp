// A ladder built from standard parts that still comes as close as it can to
// the ideal response: the parts of the fixed kind (capacitors, inductors or
// all) at values of an E series, the others (say, wound inductors) solved to
// bring the response back, and on request the best of the neighbouring
// standard values of every fixed part.
//
// The deviation, the one criterion all of it is judged by, is the worst
// difference in dB between the ladder's loss and the ideal ladder's (both
// with the analysis' quality factors) over the designed passband (both
// passbands of a bandstop) and at the stopband points of the response
// figures; or, when a mask is given, the worst excess over the mask. The
// passband is sampled densely and every high peak refined between samples,
// so that no ripple peak is missed. The free elements are solved by
// Levenberg–Marquardt on the squares of the differences at 128 points of
// each passband span and the stopband points, in the logarithms of their
// values so that they stay positive, from their ideal values. The search of
// --optimise takes, for every fixed part, its standard value just below and
// just above the ideal one: every combination up to 7 fixed parts (128),
// beyond that a descent that changes one part at a time while that helps, at
// most three passes, each judged by the deviation. Its result is never worse
// than plain snapping, which it includes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "analysis/quality_factors.hpp"
#include "analysis/standard_series.hpp"
#include "analysis/tolerance_analysis.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

enum class FixedParts : std::uint8_t { All, Capacitors, Inductors };
// What the deviation measures: the worst dB difference from the ideal
// ladder, or, with a mask, the worst excess over the mask (negative when the
// mask is met, by that margin).
enum class DeviationCriterion : std::uint8_t { IdealResponse, Mask };
enum class StandardSearch : std::uint8_t { Nearest, Neighbours };

struct DeviatedLadder {
  LadderNetwork network;
  Real deviationDb = 0;
};

struct StandardDesign {
  FixedParts fixed = FixedParts::All;
  DeviationCriterion criterion = DeviationCriterion::IdealResponse;
  DeviatedLadder snapped;                   // every part at its nearest value
  DeviatedLadder solved;                    // fixed parts nearest, free ones solved
  std::optional<DeviatedLadder> optimised;  // with the neighbour search
};

// The free parts of `start` (those not of the fixed kind) solved, from their
// values in `start`, for the least squares of the deviation from `ideal`.
// The deviation every ladder here is judged by, set up once for a design's
// ideal ladder and many ladders to judge: the worst difference in dB from
// the ideal response, or with a mask the worst excess over it.
class ResponseDeviation {
 public:
  ResponseDeviation(const DesignState& state, const LadderNetwork& ideal,
                    const ElementModels& models, const std::optional<ResponseMask>& mask);
  ~ResponseDeviation();
  ResponseDeviation(const ResponseDeviation&) = delete;
  ResponseDeviation& operator=(const ResponseDeviation&) = delete;

  Real Of(const LadderNetwork& ladder) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

DeviatedLadder SolveFreeParts(const DesignState& state, const LadderNetwork& ideal,
                              const LadderNetwork& start, const ElementModels& models,
                              FixedParts fixed);

// `state` after its synthesis; `ideal` one of its ladders.
// With a mask the deviation (and the choice of --optimise) is the mask's;
// the free parts are solved against the ideal response either way.
StandardDesign DesignWithStandardParts(const DesignState& state, const LadderNetwork& ideal,
                                       const ElementModels& models, StandardSeries series,
                                       FixedParts fixed, StandardSearch search,
                                       const std::optional<ResponseMask>& mask = std::nullopt);

}  // namespace filtr
