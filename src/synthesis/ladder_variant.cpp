#include "synthesis/ladder_variant.hpp"

namespace filtr {

namespace {

// Entries first, first + 2, ... up to n of a table: the odd or even positions.
void AddPositions(ElementList& list, const ElementTable& table, int first, int n) {
  for (int k = first; k <= n; k += 2)
    list.Add(table[k]);
}

void AddAll(ElementList& list, const ElementTable& table, int from, int to) {
  for (int k = from; k <= to; ++k)
    list.Add(table[k]);
}

// Lowpass: shunt capacitors and series inductors; the highpass swaps them.
// Variant 1 has shunt branches at the odd positions, variant 2 at the even.
LadderVariant LowHighPass(const DesignState& state, Variant variant) {
  const bool lowPass = state.filterKind == FilterKind::LowPass;
  const bool oddCapacitors = lowPass == (variant == Variant::One);
  LadderVariant v;
  AddPositions(v.capacitors, state.tables.tabA, oddCapacitors ? 1 : 2, state.n());
  AddPositions(v.inductors, state.tables.tabB, oddCapacitors ? 2 : 1, state.n());
  return v;
}

// The branch next to the source is a series branch: position n of variant 1
// (shunt branches at the odd positions) for even n, of variant 2 for odd n.
bool SourceEndIsSeries(int n, Variant variant) {
  return (n % 2 == 0) == (variant == Variant::One);
}

// The prototype's source termination g[n+1] is a resistance when the branch
// next to the source is a shunt branch and a conductance when it is a series
// branch. The two readings differ only where g[n+1] is not 1 in a two-sided
// design, a Chebyshev ladder of even n, whose variant 1 then needs R / g[n+1];
// one-sided designs show the entered source resistance.
Real SourceResistanceOf(const DesignState& state, Variant variant) {
  const int n = state.n();
  if (state.termination == Termination::TwoSided && SourceEndIsSeries(n, variant)) {
    return state.parameters.loadOhms / state.g[n + 1];
  }
  return state.results.sourceResistance;
}

}  // namespace

int VariantCount(FilterKind kind) {
  return kind == FilterKind::BandPassQuasiPolynomial ? 1 : 2;
}

LadderVariant LadderVariantOf(const DesignState& state, Variant variant) {
  const ElementTables& t = state.tables;
  const int n = state.n();
  LadderVariant v;
  switch (state.filterKind) {
    case FilterKind::BandPassPolynomial:
      AddAll(v.capacitors, variant == Variant::One ? t.tabC : t.tabA, 1, n);
      AddAll(v.inductors, variant == Variant::One ? t.tabD : t.tabB, 1, n);
      break;
    case FilterKind::BandPassQuasiPolynomial:
      AddAll(v.capacitors, t.tabA, 1, n);
      AddAll(v.inductors, t.tabB, 1, n);
      AddAll(v.couplings, t.tabH, 0, n);
      v.loadResistance = 1 / state.results.loadConductance;
      v.sourceResistance = 1 / state.results.sourceConductance;
      return v;
    default:
      v = LowHighPass(state, variant);
      break;
  }
  v.loadResistance = state.results.loadResistance;
  v.sourceResistance = SourceResistanceOf(state, variant);
  return v;
}

}  // namespace filtr
