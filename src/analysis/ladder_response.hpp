// The frequency response of a ladder with lossy elements: at each frequency
// the chain matrix, the S-parameters between the ladder's own terminations
// and the group delay of S21.
//
// Every element's impedance or admittance is ω·p or p/ω with a complex
// constant p, because its losses grow with ω (QualityFactors). The
// constructor works out those constants once; the evaluation then walks the
// branches from the load end with a few complex multiplications each (O(n)
// per frequency, no allocation) and carries the derivative along for the
// delay. Fill() walks each branch for a block of frequencies at once, so the
// independent points run side by side on the processor's vector units.
#pragma once

#include <array>
#include <span>

#include "analysis/ladder_network.hpp"
#include "analysis/quality_factors.hpp"
#include "analysis/two_port.hpp"

namespace filtr {

struct ResponsePoint {
  Real hertz = 0;
  ChainMatrix chain;
  SParameters s;               // port 1 the source, port 2 the load
  Real groupDelaySeconds = 0;  // −d(arg S21)/dω
};

class LadderResponse {
 public:
  LadderResponse(const LadderNetwork& network, QualityFactors quality);

  // The response at a frequency above 0 Hz.
  ResponsePoint At(Real hertz) const;

  // The response at each of the frequencies (above 0 Hz) into out, which has
  // room for as many points.
  void Fill(std::span<const Real> hertz, std::span<ResponsePoint> out) const;

  Real loadOhms() const { return loadOhms_; }
  Real sourceOhms() const { return sourceOhms_; }

 private:
  // A branch's impedance (series) or admittance (shunt): ω·timesOmega +
  // perOmega/ω.
  struct Term {
    BranchPlacement placement = BranchPlacement::Series;
    Complex timesOmega{0};
    Complex perOmega{0};
  };

  struct Block;
  void FillBlock(std::span<const Real> hertz, std::span<ResponsePoint> out) const;

  std::array<Term, kMaxLadderBranches> terms_{};
  int count_ = 0;
  Real loadOhms_ = 0;
  Real sourceOhms_ = 0;
};

}  // namespace filtr
