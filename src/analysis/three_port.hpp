// The three-port response of a diplexer (synthesis/diplexer.hpp): port 1 the
// common port, port 2 the lowpass arm's far port, port 3 the highpass arm's,
// every port referred to the same resistance R. Each arm is a ladder with
// its part models (analysis/ladder_response.hpp), its chain matrix from the
// common port to its far port. The network is reciprocal (S12 = S21, S13 =
// S31, S23 = S32).
//
// At each frequency, from the chains [A B; C D] of the arms:
//   - driven at the common port, the arms' input impedances (A·R + B)/(C·R + D)
//     are in parallel: S11 = (1 − R·Y)/(1 + R·Y) with Y the sum of their
//     admittances; the common node's voltage is 1 + S11 (the source an EMF
//     of 2 behind R) and each arm's far voltage, S21 or S31, is that times
//     R/(A·R + B);
//   - driven at an arm's far port, that arm is walked backwards ([D B; C A])
//     into R in parallel with the other arm's input impedance: S22 or S33 from
//     its input impedance, and the other arm's far voltage (S32) from the
//     common node's.
//
// The figures: the crossover (where |S21| = |S31|), the worst return loss of
// the common port over kFigureBand (0.05 to 20 times the crossover), each
// arm's attenuation an octave into the other's band, and each arm's voltage
// transfer R/(A·R + B) against its prototype's (the self-check), lossless.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "analysis/ladder_response.hpp"
#include "synthesis/diplexer.hpp"

namespace filtr {

struct ThreePortS {
  Complex s11, s21, s31, s22, s33, s32;

  // The whole matrix, row by row (reciprocal).
  std::array<std::array<Complex, 3>, 3> Matrix() const {
    return {{{s11, s21, s31}, {s21, s22, s32}, {s31, s32, s33}}};
  }
};

// The two-port of the common port and one arm's far port, the other arm's
// far port terminated (an absorptive filter's, its termination inside).
inline SParameters ThroughTwoPort(const ThreePortS& s, DiplexerArm through) {
  const bool low = through == DiplexerArm::Low;
  const Complex s21 = low ? s.s21 : s.s31;
  return {.s11 = s.s11, .s21 = s21, .s12 = s21, .s22 = low ? s.s22 : s.s33};
}

class ThreePortResponse {
 public:
  ThreePortResponse(const LadderNetwork& low, const ElementModels& lowModels,
                    const LadderNetwork& high, const ElementModels& highModels, Real ohms);

  // The response of other arms in place of these: the arms this one was
  // made of with other element values (LadderResponse::Revalue).
  void Revalue(const LadderNetwork& low, const ElementModels& lowModels, const LadderNetwork& high,
               const ElementModels& highModels);

  ThreePortS At(Real hertz) const;
  std::vector<ThreePortS> At(std::span<const Real> hertz) const;

  Real ohms() const { return ohms_; }

 private:
  LadderResponse low_, high_;
  Real ohms_;
};

// The band of the figures, in crossovers.
inline constexpr Real kFigureBandLowest = 0.05;
inline constexpr Real kFigureBandHighest = 20;

// Where |S21| = |S31|, between a tenth and ten times `designedHertz`, by
// `bisections` halvings of the interval in log f (|S21| falls and |S31|
// rises through it).
Real CrossoverOf(const ThreePortResponse& response, Real designedHertz, int bisections);

// `points` frequencies (2 or more) logarithmic over the figures' band of a
// crossover.
std::vector<Real> FigureBandHertz(Real crossoverHertz, int points);

struct ThreePortFigures {
  Real crossoverHertz = 0;     // where |S21| = |S31|
  Real crossoverLossDb = 0;    // −20·log10|S21| there
  Real worstReturnLossDb = 0;  // of the common port over the band
  Real worstReturnLossHertz = 0;
  Real lowAtOctaveDb = 0;   // the lowpass arm's loss at twice the crossover
  Real highAtOctaveDb = 0;  // the highpass arm's at half of it
  // The largest difference in dB between each arm's voltage transfer,
  // lossless, and its prototype's, over the band.
  Real prototypeDeviationDb = 0;
};

// The figures of the design with the analysis' models, `crossoverHertz` the
// one it was designed for; `parameters` its response for the self-check.
ThreePortFigures ThreePortFiguresOf(const DiplexerDesign& design,
                                    const DiplexerParameters& parameters,
                                    const ThreePortResponse& response);

}  // namespace filtr
