// The design state of one run of the program: the entered parameters, the three
// menu choices, the prototype values, the element tables and the scalar results.
//
// One DesignState exists for the whole run. The driver owns it and hands it by
// reference to every step of a design cycle; tests build any state they need.
// Only `parameters` carries over from one cycle to the next; everything else is
// overwritten by the steps of each cycle. Like the program's globals it starts
// zero-filled, so table entries that a step does not write stay defined.
#pragma once

#include <array>
#include <cstdint>

#include "base/real.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

// The filter kinds, with the keys their menu items yield. The bandpass heading
// of the menu yields 3 when Esc is pressed on it, which names no design; the
// fixed 32-bit underlying type lets `filterKind` hold that value too.
enum class FilterKind : std::int32_t {
  LowPass = 1,
  HighPass = 2,
  BandPassPolynomial = 4,       // symmetric response
  BandPassQuasiPolynomial = 5,  // asymmetric response, coupled resonators
  BandStop = 6,                 // `filtr design` only
};

// True for the four kinds that have a design branch.
constexpr bool IsDesignKind(FilterKind kind) {
  switch (kind) {
    case FilterKind::LowPass:
    case FilterKind::HighPass:
    case FilterKind::BandPassPolynomial:
    case FilterKind::BandPassQuasiPolynomial:
    case FilterKind::BandStop:
      return true;
  }
  return false;
}

// The kinds whose frequencies are the two band edges.
constexpr bool HasBandEdges(FilterKind kind) {
  return kind == FilterKind::BandPassPolynomial || kind == FilterKind::BandPassQuasiPolynomial ||
         kind == FilterKind::BandStop;
}

constexpr bool IsBandPass(FilterKind kind) {
  return kind == FilterKind::BandPassPolynomial || kind == FilterKind::BandPassQuasiPolynomial;
}

// The dialogue's menu offers the first two; `filtr design` every one.
enum class ResponseKind : std::int32_t {
  Butterworth = 1,
  Chebyshev = 2,
  Bessel = 3,
  Gaussian = 4,
  Legendre = 5,
  LinearPhase = 6,
  Elliptic = 7,
};

// Where the entered cutoff (or band edges) lies on the response: at the
// response's own edge (the ripple edge of Chebyshev and elliptic responses,
// the 3.01 dB point of the others), or at the 3.01 dB point.
enum class CutoffAt : std::int32_t { ResponseEdge = 0, HalfPower = 1 };

// OneSided: the filter is the load of a current source whose resistance is
// entered. TwoSided: the filter sits between equal terminations.
enum class Termination : std::int32_t { OneSided = 1, TwoSided = 2 };

// The entered values with their built-in defaults; edited in place by the form.
struct DesignParameters {
  std::int16_t sectionCount = 3;  // n, 2 to 20
  Real cutoffMHz = 50;            // lowpass and highpass
  Real lowerEdgeMHz = 50;         // bandpass kinds
  Real upperEdgeMHz = 80;         // bandpass kinds
  Real rippleDb = 0.2;            // Chebyshev
  Real loadOhms = 75;
  Real sourceOhms = 1000;  // one-sided termination
  Real resonatorQ = 50;
};

// The values only `filtr design` asks for: of the responses the dialogue
// does not offer, and where the cutoff lies.
struct ResponseParameters {
  Real attenuationDb = 40;        // elliptic: the least stopband loss
  Real phaseErrorDegrees = 0.05;  // linear phase
  CutoffAt cutoffAt = CutoffAt::ResponseEdge;
};

// The ladders of a design made by the general synthesis (another response
// than the dialogue's, a bandstop, or a cutoff at 3.01 dB), with what the
// synthesis found out about its response on the lowpass prototype's axis
// (1 rad/s the entered cutoff or band edge).
struct GeneralLadders {
  int variantCount = 0;  // 0: the design is not one of the general synthesis
  std::array<LadderNetwork, 2> variants{};
  Real stopbandOmega = 0;  // elliptic: where the asked attenuation is reached
};

// g[0] is the load-side termination, g[1..n] the positions from the load end,
// g[n+1] the source-side termination; room for n + 1 = 21.
using PrototypeValues = std::array<Real, kMaxSections + 2>;

// One table of element values in pF or nH (or working values in F and S),
// indexed 0 to 20; used from index 1 unless a kind says otherwise.
using ElementTable = std::array<Real, kMaxSections + 1>;

// What each table holds depends on the filter kind:
//   LowPass, HighPass:        tabA capacitance, tabB inductance of each position.
//   BandPassPolynomial:       tabA/tabB variant 2, tabC/tabD variant 1 (pF/nH).
//   BandPassQuasiPolynomial:  tabA resonator C (pF), tabB resonator L (nH),
//                             tabE/tabF/tabG working values, tabH couplings 0..n (pF).
struct ElementTables {
  ElementTable tabA{};
  ElementTable tabB{};
  ElementTable tabC{};
  ElementTable tabD{};
  ElementTable tabE{};
  ElementTable tabF{};
  ElementTable tabG{};
  ElementTable tabH{};
};

// The scalar results of a design cycle, each set by the step that computes it.
struct ScalarResults {
  Real omega = 0;              // rad/s: cutoff, or passband centre
  Real loadResistance = 0;     // ohm, shown at the element-1 end
  Real sourceResistance = 0;   // ohm, shown at the element-n end
  Real lowerOmega = 0;         // rad/s, bandpass kinds
  Real upperOmega = 0;         // rad/s, bandpass kinds
  Real bandwidthOmega = 0;     // rad/s, bandpass kinds
  Real relativeBandwidth = 0;  // bandpass kinds
  Real loadConductance = 0;    // S, quasi-polynomial bandpass
  Real sourceConductance = 0;  // S, quasi-polynomial bandpass
  Real effectiveQ = 0;         // loss estimate
  Real approxLossDb = 0;       // loss estimate, dB
};

struct DesignState {
  DesignParameters parameters;
  FilterKind filterKind = FilterKind::LowPass;
  ResponseKind responseKind = ResponseKind::Butterworth;
  Termination termination = Termination::TwoSided;
  PrototypeValues g{};
  ElementTables tables;
  ScalarResults results;
  ResponseParameters response;
  GeneralLadders general;
  std::int16_t graphStatus = 0;  // the graphics result right after InitGraph

  int n() const { return parameters.sectionCount; }
};

}  // namespace filtr
