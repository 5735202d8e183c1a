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
  v.sourceResistance = state.results.sourceResistance;
  return v;
}

}  // namespace filtr
