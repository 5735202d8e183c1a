// The figures a design's response is judged by, measured on the analysis:
//   the loss at a reference frequency (the centre of a bandpass, a tenth of
//   the cutoff for a lowpass, ten cutoffs for a highpass) beside the
//   4.343·Σg/Q estimate of the synthesis;
//   the half-power (−3 dB) frequencies, 10·log10(2) dB above the least loss
//   in the passband, so that a one-sided design driven from a finite source,
//   whose passband loss is not 0, has them too;
//   the passband ripple, the spread of the loss over the designed passband;
//   the stopband attenuation two and three cutoffs away (at 2 and 3 times the
//   cutoff of a lowpass, a half and a third of that of a highpass, and at
//   lowpass-equivalent frequencies ±2 and ±3 of a bandpass, BandGeometry).
//
// CheckResponse compares the lossless response with what the design asked
// for: the loss at the cutoff or band edges (3.0103 dB for Butterworth, the
// ripple for Chebyshev, above the least passband loss) and the Chebyshev
// ripple, and says whether they agree within kCheckToleranceDb.
#pragma once

#include <array>
#include <optional>

#include "analysis/ladder_response.hpp"

namespace filtr {

struct FrequencyLoss {
  Real hertz = 0;
  Real lossDb = 0;
};

struct ResponseFigures {
  FrequencyLoss reference;
  Real estimateDb = 0;                      // the synthesis' approxLossDb
  std::optional<Real> lowerHalfPowerHertz;  // not for a lowpass
  std::optional<Real> upperHalfPowerHertz;  // not for a highpass
  Real passbandRippleDb = 0;
  std::array<FrequencyLoss, 4> stopband{};  // ascending frequency
  int stopbandCount = 0;
};

ResponseFigures MeasureFigures(const DesignState& state, const LadderResponse& response);

inline constexpr Real kCheckToleranceDb = 0.01;

struct EdgeCheck {
  Real hertz = 0;
  Real expectedDb = 0;
  Real foundDb = 0;  // above the least loss in the passband
};

struct ResponseCheck {
  std::array<EdgeCheck, 2> edges{};
  int edgeCount = 0;
  std::optional<Real> expectedRippleDb;  // Chebyshev designs
  Real foundRippleDb = 0;

  bool Agrees() const;
};

// The lossless response of the network against the design's asked response.
ResponseCheck CheckResponse(const DesignState& state, const LadderNetwork& network);

}  // namespace filtr
