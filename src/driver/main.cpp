// Entry point of filtr. Until the dialogue exists, it designs the built-in
// default filter and prints its element values.
#include <cstdio>

#include "model/cp866.hpp"
#include "model/number_text.hpp"
#include "synthesis/design_check.hpp"
#include "synthesis/ladder_variant.hpp"
#include "synthesis/synthesis.hpp"

int main() {
  filtr::DesignState state;
  if (const auto refusal = filtr::CheckDesign(state)) {
    std::fprintf(stderr, "%s\n", filtr::Utf8FromCp866(*refusal).c_str());
    return 1;
  }
  filtr::Synthesize(state);
  for (int v = 1; v <= filtr::VariantCount(state.filterKind); ++v) {
    const auto ladder = filtr::LadderVariantOf(state, static_cast<filtr::Variant>(v));
    std::printf("Variant %d\n", v);
    for (int j = 0; j < ladder.capacitors.size(); ++j)
      std::printf("  C%d = %s pF\n", j + 1,
                  filtr::TextFromReal(ladder.capacitors[j], 7, 1).c_str());
    for (int j = 0; j < ladder.inductors.size(); ++j)
      std::printf("  L%d = %s nH\n", j + 1, filtr::TextFromReal(ladder.inductors[j], 8, 1).c_str());
  }
  std::printf("Loss estimate %s dB\n",
              filtr::TextFromReal(state.results.approxLossDb, 5, 2).c_str());
  return 0;
}
