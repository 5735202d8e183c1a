// A designed ladder as the circuit it is built as: its branches in order from
// the load end to the source end, each with its elements in henries and farads
// and the numbers the report gives them (C1, L1, Cs1, ...), between the
// variant's own terminations.
//
// The topology follows the kind and the variant: lowpass and highpass ladders
// alternate single shunt and series elements, the polynomial bandpass
// alternates shunt and series resonators, and the coupled-resonator bandpass
// joins shunt resonators by series coupling capacitors. An infinite end
// coupling of a narrow-band coupled-resonator design is a direct connection,
// kept as a Short branch so that its number stays visible.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/design_state.hpp"
#include "synthesis/ladder_variant.hpp"

namespace filtr {

enum class BranchPlacement : std::uint8_t { Series, Shunt };

// A resonator's L and C are in series in a series branch and in parallel in a
// shunt branch. A Short has no elements and zero impedance.
enum class BranchCircuit : std::uint8_t { Inductor, Capacitor, Resonator, Short };

// Resonator capacitors are named C1.., coupling capacitors Cs1...
enum class CapacitorRole : std::uint8_t { Resonator, Coupling };

struct LadderBranch {
  BranchPlacement placement = BranchPlacement::Series;
  BranchCircuit circuit = BranchCircuit::Short;
  Real henries = 0;
  Real farads = 0;
  int inductorNumber = 0;   // k of Lk; 0 when the branch has no inductor
  int capacitorNumber = 0;  // k of Ck or Csk; 0 when it has no capacitor
  CapacitorRole capacitorRole = CapacitorRole::Resonator;
};

// n branches for the two-variant kinds, 2n + 1 for the coupled resonators.
inline constexpr int kMaxLadderBranches = 2 * kMaxSections + 1;

class LadderNetwork {
 public:
  void Add(const LadderBranch& branch) { branches_[count_++] = branch; }
  std::span<const LadderBranch> branches() const {
    return {branches_.data(), static_cast<std::size_t>(count_)};
  }

  Real loadOhms = 0;    // the termination at the element-1 end
  Real sourceOhms = 0;  // the source resistance at the element-n end

 private:
  std::array<LadderBranch, kMaxLadderBranches> branches_{};
  int count_ = 0;
};

// The circuit of one variant of the state's design, read after its synthesis.
LadderNetwork LadderNetworkOf(const DesignState& state, Variant variant);

}  // namespace filtr
