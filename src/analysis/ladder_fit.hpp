// A built ladder's measurement fitted: every element's value of the nominal
// ladder's topology, and the inductors' and capacitors' Q, chosen so that the
// ladder's S-parameters come as close as they can to the measured ones.
//
// The residuals are the complex differences of S21, S11 and S22 at every
// measured frequency, between the measurement's reference resistance at
// both ports (port 1 the ladder's source end). A point whose measured |S21|
// lies below the floor has no S21 residual: there the measurement is the
// instrument's noise. The unknowns are the logarithms of each value over its
// nominal one (within a fifth and five times) and of each kind's Q or each
// part's (1 to 1e7), solved by Levenberg–Marquardt (numeric/levenberg_marquardt.hpp)
// from the nominal values; the elements are those of every branch but a
// direct connection, a part of another model (a measured part) keeps its
// own.
//
// On request the fit also looks for strays: a capacitance across an
// inductor, an inductance in series with a capacitor (a self-resonance of
// the part's model, part_models.hpp), each from 0 up to the stray that would
// resonate its part at a fifth of the highest measured frequency. The
// strays of every part at once are more unknowns than a measurement shows
// (they trade against the values and each other), so they are found one at
// a time: while giving one more part its stray lowers the sum of squares by
// more than kStrayEvidence times the noise variance, the part whose stray
// lowers it most has one. The fewest strays that explain the measurement
// result; the other parts have none.
//
// The standard error of each unknown is the square root of the diagonal of
// s²·(JᵀJ)⁻¹ at the solution, s² the residuals' sum of squares over their
// number less the unknowns'; the inverse is taken over the eigenvalues of
// JᵀJ above 1e-12 of the largest. An element whose error so found exceeds
// kUndetermined (its value moves the response too little over the measured
// band for the fit to say where it is), or that lies in the null space, is
// undetermined. The fit explains the measurement when the rms difference of
// |S21| in dB over the points above the floor is at most kExplainedDb: a
// wrong topology (a part missing or swapped) leaves more.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/ladder_response.hpp"
#include "analysis/touchstone_reader.hpp"

namespace filtr {

inline constexpr Real kDefaultFloorDb = -70;
inline constexpr Real kExplainedDb = 0.5;
// A standard error of the logarithm above which an element is undetermined
// (a factor of e^0.5, ±65 %).
inline constexpr Real kUndetermined = 0.5;
inline constexpr Real kMostStray = 25;  // a self-resonance down to a fifth of the top
// A stray's fall of the sum of squares, in noise variances, that shows it
// (a chi-square of one degree of freedom at 5 standard deviations).
inline constexpr Real kStrayEvidence = 25;

// Which Qs the fit takes as unknowns: none (the nominal ones stay), each
// kind's, or every part's own.
enum class FittedQs : std::uint8_t { None, Kinds, Each };

// How to fit: the floor, the Qs fitted, whether the strays are.
struct FitSettings {
  Real floorDb = kDefaultFloorDb;
  FittedQs q = FittedQs::Kinds;
  bool strays = false;
};

struct FitRequest {
  TouchstoneData measured;
  FitSettings settings;
};

struct FittedElement {
  ElementKind kind = ElementKind::Inductor;
  int number = 0;
  Real nominal = 0;  // henries or farads
  Real fitted = 0;
  Real deviationPercent = 0;
  Real standardErrorPercent = 0;  // of the fitted value
  bool determined = true;
  // With FittedQs::Each: the part's own Q and its standard error.
  std::optional<Real> q, qStandardErrorPercent;
  // With strays: the inductor's capacitance across it in farads, the
  // capacitor's inductance in series in henries (0 when the part has none);
  // the standard error of one found.
  std::optional<Real> stray, strayStandardError;
};

struct FittedQ {
  Real nominal = 0;
  Real fitted = 0;
  std::optional<Real> standardErrorPercent;  // none when not fitted
};

struct LadderFit {
  LadderNetwork fitted;  // the nominal ladder with the fitted values
  std::vector<FittedElement> elements;
  FittedQ inductorQ, capacitorQ;
  Real residualDb = 0;  // rms of the |S21| differences in dB, above the floor
  int points = 0;       // measured frequencies
  int belowFloor = 0;   // of them, those without an S21 residual
  bool explains = false;
  // Whether the solve came to rest (its steps no longer lower the residuals)
  // rather than running out of iterations; its best point either way.
  bool converged = false;
  int iterations = 0;
};

// `nominal` the ladder that was meant to be built, `quality` its parts' Qs.
LadderFit FitLadder(const LadderNetwork& nominal, const QualityFactors& quality,
                    const FitRequest& request);

// The S-parameters of a ladder with constant Qs at the frequencies, between
// `referenceOhms` at both ports.
std::vector<SParameters> LadderSParameters(const LadderNetwork& network,
                                           const QualityFactors& quality,
                                           std::span<const Real> hertz, Real referenceOhms);
// The same with any part models.
std::vector<SParameters> LadderSParameters(const LadderNetwork& network,
                                           const ElementModels& models, std::span<const Real> hertz,
                                           Real referenceOhms);

// The part models of a fit: the fitted kinds' Qs, and each part's own Q and
// stray where the fit found them.
ElementModels FittedModels(const LadderFit& fit);

}  // namespace filtr
