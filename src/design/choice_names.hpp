// The command-line names of the design's choices, one table each, read by
// the option parser and by the outputs that name a design.
#pragma once

#include <array>
#include <string_view>

#include "analysis/part_models.hpp"
#include "model/design_state.hpp"
#include "synthesis/diplexer.hpp"
#include "synthesis/response_table.hpp"

namespace filtr {

template <typename Choice>
struct ChoiceName {
  std::string_view name;
  Choice value;
};

inline constexpr std::array kKindNames = {
    ChoiceName<FilterKind>{.name = "lowpass", .value = FilterKind::LowPass},
    ChoiceName<FilterKind>{.name = "highpass", .value = FilterKind::HighPass},
    ChoiceName<FilterKind>{.name = "bandpass", .value = FilterKind::BandPassPolynomial},
    ChoiceName<FilterKind>{.name = "coupled-bandpass",
                           .value = FilterKind::BandPassQuasiPolynomial},
    ChoiceName<FilterKind>{.name = "bandstop", .value = FilterKind::BandStop},
};

// The three-port kinds, which --kind names too.
inline constexpr std::array kThreePortKindNames = {
    ChoiceName<ThreePortKind>{.name = "diplexer", .value = ThreePortKind::Diplexer},
    ChoiceName<ThreePortKind>{.name = "absorptive-lowpass",
                              .value = ThreePortKind::AbsorptiveLowpass},
    ChoiceName<ThreePortKind>{.name = "absorptive-highpass",
                              .value = ThreePortKind::AbsorptiveHighpass},
    ChoiceName<ThreePortKind>{.name = "band-diplexer", .value = ThreePortKind::BandDiplexer},
};

// The responses' names are those of their rows in the synthesis' table.
inline constexpr auto kResponseNames = [] {
  std::array<ChoiceName<ResponseKind>, std::size(kResponseTable)> names{};
  for (std::size_t i = 0; i < names.size(); ++i)
    names[i] = {.name = kResponseTable[i].name, .value = kResponseTable[i].kind};
  return names;
}();

inline constexpr std::array kCutoffAtNames = {
    ChoiceName<CutoffAt>{.name = "ripple", .value = CutoffAt::ResponseEdge},
    ChoiceName<CutoffAt>{.name = "3db", .value = CutoffAt::HalfPower},
};

inline constexpr std::array kTerminationNames = {
    ChoiceName<Termination>{.name = "one-sided", .value = Termination::OneSided},
    ChoiceName<Termination>{.name = "two-sided", .value = Termination::TwoSided},
};

inline constexpr std::array kQLawNames = {
    ChoiceName<QLaw>{.name = "constant", .value = QLaw::Constant},
    ChoiceName<QLaw>{.name = "constant-r", .value = QLaw::Resistance},
    ChoiceName<QLaw>{.name = "sqrt-f", .value = QLaw::SquareRoot},
};

inline constexpr std::array kFixtureNames = {
    ChoiceName<Fixture>{.name = "series-through", .value = Fixture::SeriesThrough},
    ChoiceName<Fixture>{.name = "shunt-through", .value = Fixture::ShuntThrough},
};

// The name of a value in its table; empty when it has none.
template <typename Choice, std::size_t N>
constexpr std::string_view NameOf(const std::array<ChoiceName<Choice>, N>& table, Choice value) {
  for (const auto& entry : table) {
    if (entry.value == value)
      return entry.name;
  }
  return {};
}

}  // namespace filtr
