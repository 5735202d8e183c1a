// The passband loss that the finite quality factors of a ladder's elements
// cause, two ways:
//
//   the estimate 4.343·Σ g_k/Q_k (Cohn's dissipation loss): each prototype
//   value over the quality factor of its element, and for the bandpass kinds
//   over the relative bandwidth w too, with the resonator's Q_k
//   1 / (1/QL + 1/QC);
//
//   the exact figure it estimates: the loss of the ladder with those losses
//   less the loss of the lossless ladder, at the frequency where the estimate
//   is the first-order term of that difference —
//     lowpass: at 0 Hz, each element's loss taken at the cutoff ω_c and held
//       there: ω_c·L/QL in series with every inductor, ω_c·C/QC across every
//       capacitor;
//     highpass: at infinite frequency, the same losses through the lowpass-
//       to-highpass transformation: 1/(ω_c·C·QC) in series with every
//       capacitor, 1/(ω_c·L·QL) across every inductor;
//     bandpass kinds: at the centre, with the losses of the analysis (ω·L/QL
//       in series with every inductor, ω·|C|/QC across every capacitor), the
//       resonators having their Q there.
//   Both are taken between the ladder's own terminations.
//
// The quality factors: without --ql and --qc (the analysis at its defaults,
// QL = Q and ideal capacitors) the entered Q, as the synthesis' estimate
// takes it — on every element of a lowpass or highpass, as the resonators'
// Q of a bandpass, where that is what the defaults give; otherwise the
// analysis' own, each element with its own Q.
#pragma once

#include <cstdint>

#include "analysis/quality_factors.hpp"
#include "synthesis/design_ladder.hpp"

namespace filtr {

// Where the exact figure is taken.
enum class DissipationPoint : std::uint8_t { ZeroFrequency, InfiniteFrequency, Centre };

// Whose quality factors the two figures use.
enum class EstimateQualitySource : std::uint8_t { EnteredQ, AnalysisQ };

struct EstimateQuality {
  QualityFactors factors;
  EstimateQualitySource source = EstimateQualitySource::EnteredQ;
};

// The quality factors of the estimate for a design analysed with `analysis`.
EstimateQuality EstimateQualityOf(const DesignState& state, QualityFactors analysis);

struct DissipationLoss {
  DissipationPoint point = DissipationPoint::ZeroFrequency;
  Real hertz = 0;  // 0, infinity or the centre
  EstimateQuality quality;
  Real estimateDb = 0;
  Real exactDb = 0;
};

// `state` after its synthesis, `network` one of its variants.
DissipationLoss MeasureDissipationLoss(const DesignState& state, const LadderNetwork& network,
                                       const EstimateQuality& quality);

}  // namespace filtr
