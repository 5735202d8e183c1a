// The frequency response of a ladder with lossy elements: at each frequency
// the chain matrix, the S-parameters between the ladder's own terminations
// and the group delay of S21.
//
// Every element's impedance or admittance is ω·p or p/ω with a complex
// constant p, because its losses grow with ω (QualityFactors). The
// constructor works out those constants once; the evaluation then walks the
// branches from the load end with a few complex multiplications each (O(n)
// per frequency, no allocation) and carries the derivative along for the
// delay. A branch whose elements all add in its own sense (a single element,
// the series resonator in series, the parallel one in shunt) is one sum
// ω·p + q/ω (one arm of several elements counts as as many arms of one
// element joined the other way); any other composition adds the reciprocals
// of its arms. Fill() walks each branch for a block of frequencies at once,
// in separate real and imaginary parts, so that the independent points run
// side by side on the processor's vector units; the S-parameters and the
// delay come out of one real division per point. A caller that reads only
// S21 (FillTransmission) or only the chain (FillChains) has the same walk
// store only those: the same bits as Fill's, and the same points refilled.
// Revalue gives the response of the same ladder with other element values
// in place: the same plan of branches, their sums or models worked out anew.
//
// A branch with a part of another model (part_models.hpp: a law of Q over
// frequency, a self-resonance, a measurement) is worked out element by
// element instead, its slope along, each element for a block of points at
// once (ElementImpedances) and the branch composed of them in columns too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/part_models.hpp"
#include "analysis/two_port.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

struct ResponsePoint {
  Real hertz = 0;
  ChainMatrix chain;
  SParameters s;               // port 1 the source, port 2 the load
  Real groupDelaySeconds = 0;  // −d(arg S21)/dω
};

// The first point whose S-parameters or delay are not finite, or whose S21
// is 0, or nothing: a response of more than some 6000 dB of attenuation
// (a ladder of extreme values at a frequency many decades from its band) is
// beyond what a double holds, although the rescaled walk keeps the chain.
std::optional<std::size_t> FirstUnheldPoint(std::span<const ResponsePoint> points);

// Why such a point is not given: "the response at 1e-06 MHz is beyond what
// the analysis holds: ...".
std::string UnheldResponseProblem(Real hertz);

class LadderResponse {
 public:
  LadderResponse(const LadderNetwork& network, const ElementModels& models);

  // The response at a frequency above 0 Hz.
  ResponsePoint At(Real hertz) const;

  // The response at each of the frequencies (above 0 Hz) into out, which has
  // room for as many points.
  void Fill(std::span<const Real> hertz, std::span<ResponsePoint> out) const;
  // S21 or the chain alone of each point, bit for bit Fill's.
  void FillTransmission(std::span<const Real> hertz, std::span<Complex> s21) const;
  void FillChains(std::span<const Real> hertz, std::span<ChainMatrix> chains) const;

  // The response of `network` in place of this one's, on the plan of this
  // one's branches: the ladder this one was made of, its branches, direct
  // connections, elements and models the same, only other element values.
  void Revalue(const LadderNetwork& network, const ElementModels& models);

  // The frequencies the response is known at: all above 0 Hz, or the range
  // every measured part of the ladder is measured over (NaN outside it).
  Real lowestHertz() const { return lowestHertz_; }
  Real highestHertz() const { return highestHertz_; }

  Real loadOhms() const { return loadOhms_; }
  Real sourceOhms() const { return sourceOhms_; }

  // ω·timesOmega + perOmega/ω.
  struct Sum {
    Complex timesOmega{0};
    Complex perOmega{0};
  };

  // The columns of √(ω/ω0) a block keeps at once: a ladder of this many f0s
  // or fewer works each out once a point. (This and ModelledBranch are for
  // the walk's own functions.)
  static constexpr int kRootSlots = 4;

  // A branch with a part that is not of constant Q, worked out element by
  // element for each block (ElementImpedances); an element of a square-root
  // law takes its √(ω/ω0) from slot rootSlot, worked out first where
  // fillsRoot.
  struct ModelledBranch {
    LadderBranch branch;
    std::array<BlockModel, kMaxBranchElements> models;
    std::array<std::int8_t, kMaxBranchElements> rootSlot{};
    std::array<bool, kMaxBranchElements> fillsRoot{};
  };

 private:
  // How a branch's immittance in its placement's sense (impedance in series,
  // admittance in shunt) is worked out at each point: ω·p, q/ω or their sum,
  // straight in the chain loop, or a composition of arms worked out first.
  enum class BranchForm : std::uint8_t { TimesOmega, PerOmega, Sum, Composite };

  // A branch's immittance in the sense its arms are joined (impedance for
  // arms in series, admittance in parallel): `direct` plus the reciprocal of
  // each arm of several elements, whose own sums are in the other sense.
  // Inverted when that sense is not the one of its placement.
  struct Term {
    BranchPlacement placement = BranchPlacement::Series;
    BranchForm form = BranchForm::Sum;
    Sum direct;
    std::array<Sum, kMaxBranchElements> arms{};
    int armCount = 0;
    bool inverted = false;
    int modelled = -1;  // a branch of modelled parts: its index in modelled_
  };

  // Where a fill puts each point's response: its whole ResponsePoint, its
  // S21, its chain, for each of those it is given.
  struct Outputs {
    ResponsePoint* points = nullptr;
    Complex* s21 = nullptr;
    ChainMatrix* chains = nullptr;

    Outputs From(std::size_t first) const;
  };

  // The branch's values into its term, planned for the branch.
  void Value(Term& t, const LadderBranch& b, const ElementModels& models);
  void FillInto(std::span<const Real> hertz, const Outputs& out) const;

  static BranchForm FormOf(const Sum& direct, int armCount, bool inverted);
  template <int slot, typename Then>
  static void WithForm(const Term& t, Then then);
  // ChainBlock and ModelledColumns of ladder_response.cpp.
  template <typename Columns, typename Block>
  void WorkOutTerm(const Term& t, int m, Columns& columns, const Block& k,
                   ImmittanceBlock& out) const;

  // The block's points into out; the points whose response is beyond what
  // a double holds (IsHeld) into `unheld`, their count returned.
  std::size_t FillBlock(std::span<const Real> hertz, const Outputs& out,
                        std::array<std::size_t, kBlockPoints>& unheld) const;
  // Those points again, by the walk that rescales each point after every
  // branch.
  void RefillUnheld(std::span<const Real> hertz, const Outputs& out,
                    std::span<const std::size_t> unheld) const;
  void FillBlockRescaled(std::span<const Real> hertz, std::span<ResponsePoint> out) const;

  std::array<Term, kMaxLadderBranches> terms_{};
  std::vector<ModelledBranch> modelled_;
  int count_ = 0;
  Real loadOhms_ = 0;
  Real sourceOhms_ = 0;
  Real lowestHertz_ = 0;
  Real highestHertz_ = std::numeric_limits<Real>::infinity();
};

}  // namespace filtr
