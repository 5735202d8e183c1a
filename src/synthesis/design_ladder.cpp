#include "synthesis/design_ladder.hpp"

#include <cmath>

#include "base/units.hpp"

namespace filtr {

namespace {

constexpr Real Henries(Real nanohenries) {
  return nanohenries / kNanoPerUnit;
}

constexpr Real Farads(Real picofarads) {
  return picofarads / kPicoPerUnit;
}

// Takes the next entries of a variant's lists in the order of the positions.
class ListReader {
 public:
  explicit ListReader(const LadderVariant& variant) : variant_(variant) {}

  LadderBranch Inductor(BranchPlacement placement) {
    return SingleBranch(placement, NextInductor());
  }
  LadderBranch Capacitor(BranchPlacement placement) {
    return SingleBranch(placement, NextCapacitor());
  }
  LadderBranch Resonator(BranchPlacement placement) {
    const LadderElement inductor = NextInductor();
    return ResonatorBranch(placement, inductor, NextCapacitor());
  }
  // A coupling capacitor; an infinite one is a direct connection.
  LadderBranch Coupling() {
    const int number = ++couplings_;
    return SingleBranch(BranchPlacement::Series, {.kind = ElementKind::Coupling,
                                                  .value = Farads(variant_.couplings[number - 1]),
                                                  .number = number});
  }

 private:
  LadderElement NextInductor() {
    ++inductors_;
    return {.kind = ElementKind::Inductor,
            .value = Henries(variant_.inductors[inductors_ - 1]),
            .number = inductors_};
  }
  LadderElement NextCapacitor() {
    ++capacitors_;
    return {.kind = ElementKind::Capacitor,
            .value = Farads(variant_.capacitors[capacitors_ - 1]),
            .number = capacitors_};
  }

  const LadderVariant& variant_;
  int inductors_ = 0;
  int capacitors_ = 0;
  int couplings_ = 0;
};

// Variant 1 has shunt branches at the odd positions, variant 2 at the even.
BranchPlacement PlacementAt(int position, Variant variant) {
  const bool odd = position % 2 == 1;
  return odd == (variant == Variant::One) ? BranchPlacement::Shunt : BranchPlacement::Series;
}

// Lowpass: shunt capacitors, series inductors; the highpass swaps them.
void AddLowHighPass(LadderNetwork& net, ListReader& lists, const DesignState& state,
                    Variant variant) {
  const bool lowPass = state.filterKind == FilterKind::LowPass;
  for (int k = 1; k <= state.n(); ++k) {
    const BranchPlacement placement = PlacementAt(k, variant);
    const bool capacitor = (placement == BranchPlacement::Shunt) == lowPass;
    net.Add(capacitor ? lists.Capacitor(placement) : lists.Inductor(placement));
  }
}

void AddPolynomialBandPass(LadderNetwork& net, ListReader& lists, const DesignState& state,
                           Variant variant) {
  for (int k = 1; k <= state.n(); ++k)
    net.Add(lists.Resonator(PlacementAt(k, variant)));
}

// Load, Cs1, resonator 1, Cs2, ..., resonator n, Csn+1, source.
void AddCoupledResonators(LadderNetwork& net, ListReader& lists, const DesignState& state) {
  net.Add(lists.Coupling());
  for (int k = 1; k <= state.n(); ++k) {
    net.Add(lists.Resonator(BranchPlacement::Shunt));
    net.Add(lists.Coupling());
  }
}

}  // namespace

LadderNetwork LadderNetworkOf(const DesignState& state, Variant variant) {
  if (state.general.variantCount > 0)
    return state.general.variants[static_cast<int>(variant) - 1];
  const LadderVariant lists = LadderVariantOf(state, variant);
  ListReader reader(lists);
  LadderNetwork net;
  net.loadOhms = lists.loadResistance;
  net.sourceOhms = lists.sourceResistance;
  switch (state.filterKind) {
    case FilterKind::LowPass:
    case FilterKind::HighPass:
      AddLowHighPass(net, reader, state, variant);
      break;
    case FilterKind::BandPassPolynomial:
      AddPolynomialBandPass(net, reader, state, variant);
      break;
    case FilterKind::BandPassQuasiPolynomial:
      AddCoupledResonators(net, reader, state);
      break;
    case FilterKind::BandStop:  // only by the general synthesis
      break;
  }
  return net;
}

}  // namespace filtr
