// The command-line names of the three menu choices, one table each, read by
// the option parser and by the outputs that name a design.
#pragma once

#include <array>
#include <string_view>

#include "model/design_state.hpp"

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
};

inline constexpr std::array kResponseNames = {
    ChoiceName<ResponseKind>{.name = "butterworth", .value = ResponseKind::Butterworth},
    ChoiceName<ResponseKind>{.name = "chebyshev", .value = ResponseKind::Chebyshev},
};

inline constexpr std::array kTerminationNames = {
    ChoiceName<Termination>{.name = "one-sided", .value = Termination::OneSided},
    ChoiceName<Termination>{.name = "two-sided", .value = Termination::TwoSided},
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
