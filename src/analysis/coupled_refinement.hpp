// The refinement of a coupled-resonator bandpass ladder. Its synthesis is a
// narrow-band approximation: the wider the band, the further its lossless
// response strays from the asked band edges and ripple. The refinement keeps
// the ladder's topology (the same resonators and couplings, the direct
// connections of a narrow-band design staying direct) and adjusts the finite
// element values so that the lossless response, driven from the ladder's own
// terminations and measured above its least passband loss, has
//   the asked loss at the two entered band edges (3.0103 dB for Butterworth,
//   the ripple for Chebyshev), and
//   for Chebyshev, n equal passband minima and n − 1 maxima at the ripple;
//   for Butterworth, the maximally flat passband of the ladder's order: its
//   loss fitted across the band to 1/|S21|² − 1 = ε²·(x0 − x)^(2n)·q(x)/x^m
//   (x = (f / f_c)², f_c the band's geometric centre, m the transmission zeros
//   at 0 Hz, q the low-degree factor the finite end couplings add, its
//   coefficients unknowns too), then, where the fit is not exact, the edges
//   alone met from there.
// The unknowns are the logarithms of the element values (so they stay
// positive), mirrored pairs tied together when the ladder is symmetric; a
// damped Gauss–Newton (Levenberg–Marquardt) iteration drives the conditions to
// zero, the extrema located afresh on each step.
//
// A wide band whose designed ladder is too far off to start from is reached
// by continuation: the design of a narrower band about the same centre is
// refined first, then the band widened step by step, each refinement started
// from the extrapolation of the last ones.
//
// CheckRefined is the refined ladder's own lossless self-check: the band
// edges within kCheckToleranceDb of the asked loss, the passband spread (the
// ripple of a Chebyshev design, the drop to the edges of a Butterworth one)
// within it too, and for Butterworth a passband that falls monotonically
// towards both edges from its least loss, within the same tolerance.
#pragma once

#include <array>
#include <cstdint>

#include "analysis/response_figures.hpp"
#include "model/design_state.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

enum class RefinementStatus : std::uint8_t { Converged, DidNotConverge };

// A coupled-resonator bandpass of the dialogue's synthesis (Butterworth or
// Chebyshev with its cutoff at the response's edge): the designs refined.
bool CanRefine(const DesignState& state);

struct CoupledRefinement {
  RefinementStatus status = RefinementStatus::DidNotConverge;
  LadderNetwork ladder;       // the refined ladder, or the best one found
  int iterations = 0;         // of every band refined on the way
  Real worstConditionDb = 0;  // the largest condition left, in dB
};

// `state` after the synthesis of a coupled-resonator bandpass, `designed` its
// ladder (LadderNetworkOf).
CoupledRefinement RefineCoupledResonators(const DesignState& state, const LadderNetwork& designed);

struct RefinedCheck {
  std::array<EdgeCheck, 2> edges{};
  Real expectedSpreadDb = 0;  // the ripple, or 3.0103 dB for Butterworth
  Real foundSpreadDb = 0;
  Real nonMonotoneDb = 0;  // Butterworth: the largest rise towards the centre

  bool Agrees() const;
};

RefinedCheck CheckRefined(const DesignState& state, const LadderNetwork& ladder);

// Whether a design's analysis refines its coupled-resonator ladder.
enum class RefinementRequest : std::uint8_t { None, Refine };

// A refined ladder with its figures (at the analysis' quality factors) and
// its own lossless self-check.
struct RefinedVariant {
  CoupledRefinement refinement;
  ResponseFigures figures;
  RefinedCheck check;
};

RefinedVariant RefineVariant(const DesignState& state, const LadderNetwork& designed,
                             const ElementModels& models);

}  // namespace filtr
