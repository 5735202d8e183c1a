// The figures a design's response is judged by, measured on the analysis:
//   the loss at a reference frequency (the centre of a bandpass, a tenth of
//   the cutoff for a lowpass, ten cutoffs for a highpass);
//   the half-power (−3 dB) frequencies, 10·log10(2) dB above the least loss
//   in the passband, so that a one-sided design driven from a finite source,
//   whose passband loss is not 0, has them too;
//   the spread of the loss over the designed passband: the ripple of a
//   Chebyshev design, the drop to the −3 dB edges of a Butterworth one;
//   the stopband attenuation two and three cutoffs away (at 2 and 3 times the
//   cutoff of a lowpass, a half and a third of that of a highpass, and at
//   lowpass-equivalent frequencies ±2 and ±3 of a bandpass, BandGeometry);
//   the most loss over the passband, and the least return loss there at the
//   source end (the worst match, as SWR in the records);
//   a lowpass' attenuation at the 2nd to 5th harmonics of its cutoff.
// A ladder with a measured part is known only over the range it is measured
// over: the scans and searches stay within it, and a figure whose frequency
// lies outside it is NaN (a −3 dB frequency outside it is not found).
//
// CheckResponse compares the lossless response with what the design asked
// for (for a design of the general synthesis, also with its transfer
// function over the passband and the stopband down to 80 dB), above the
// least passband loss: the loss at the cutoff or band edges
// (3.0103 dB for Butterworth, the ripple for Chebyshev), the Chebyshev ripple
// and the attenuation at the stopband points (the closed form of the asked
// response at lowpass-equivalent frequency 2 and 3), and says whether they
// agree within kCheckToleranceDb. It drives the ladder from its own source
// resistance or from the ideal current or voltage source a one-sided
// prototype is made for (IntendedSourceOf).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "analysis/ladder_response.hpp"

namespace filtr {

struct FrequencySpan {
  Real lowHz = 0;
  Real highHz = 0;
};

// The designed passband the figures scan: a lowpass' from a thousandth of
// its cutoff, a highpass' to a thousand cutoffs, a bandpass' between its
// edges, and a bandstop's two, each reaching 50 on the lowpass-equivalent axis.
std::vector<FrequencySpan> DesignedPassbands(const DesignState& state);

struct FrequencyLoss {
  Real hertz = 0;
  Real lossDb = 0;
};

struct ResponseFigures {
  FrequencyLoss reference;
  std::optional<Real> lowerHalfPowerHertz;  // not for a lowpass
  std::optional<Real> upperHalfPowerHertz;  // not for a highpass
  Real passbandSpreadDb = 0;                // the most less the least passband loss
  Real passbandLossDb = 0;                  // the most passband loss
  Real worstReturnLossDb = 0;               // the least passband return loss, source end
  std::array<FrequencyLoss, 4> stopband{};  // ascending frequency
  int stopbandCount = 0;
  std::array<FrequencyLoss, 4> harmonics{};  // a lowpass' 2f to 5f of its cutoff
  int harmonicCount = 0;
  std::optional<FrequencyLoss> atMask;  // at the --stopband frequency, when given
  // Where the figures were taken: above 0 Hz, or a measured part's range.
  Real knownLowHz = 0;
  Real knownHighHz = std::numeric_limits<Real>::infinity();

  bool Limited() const { return knownLowHz > 0 || !std::isinf(knownHighHz); }
};

ResponseFigures MeasureFigures(const DesignState& state, const LadderResponse& response);

// The loss at the frequency of a stopband mask, into figures.atMask; NaN
// outside a measured part's range.
void MeasureMaskPoint(ResponseFigures& figures, const LadderResponse& response, Real hertz);

// The standing-wave ratio of a return loss in dB: (1 + |Γ|) / (1 − |Γ|).
inline Real StandingWaveRatio(Real returnLossDb) {
  const Real reflection = std::pow(Real(10), -returnLossDb / 20);
  return (1 + reflection) / (1 - reflection);
}

inline constexpr Real kCheckToleranceDb = 0.01;

struct EdgeCheck {
  Real hertz = 0;
  Real expectedDb = 0;
  Real foundDb = 0;  // above the least loss in the passband
};

// What a check drives the ladder from: the source resistance of the network,
// or an ideal source (the loss is then the ratio of the source's voltage or
// current to the load's, which only the differences of the check use).
enum class CheckSource : std::uint8_t { Terminations, IdealCurrent, IdealVoltage };

struct ResponseCheck {
  CheckSource source = CheckSource::Terminations;
  std::array<EdgeCheck, 2> edges{};
  int edgeCount = 0;
  std::optional<Real> expectedRippleDb;  // Chebyshev designs
  Real foundRippleDb = 0;                // the passband spread
  std::array<EdgeCheck, 4> stopband{};   // at the stopband points of MeasureFigures
  int stopbandCount = 0;
  // A design of the general synthesis: the largest difference between the
  // ladder's loss and its transfer function's, wherever that is at most 80 dB.
  std::optional<Real> transferDeviationDb;

  bool Agrees() const;
};

// The lossless response of the network, driven from `source`, against the
// design's asked response.
ResponseCheck CheckResponse(const DesignState& state, const LadderNetwork& network,
                            CheckSource source = CheckSource::Terminations);

}  // namespace filtr
