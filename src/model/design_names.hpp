// The names the program gives to a design's choices, variants, terminations
// and elements, with their units, as the menus, the report, the drawings and
// the batch summary all show them; code page 866.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

inline constexpr Cp866String kLowPassItem{"ФНЧ"};
inline constexpr Cp866String kHighPassItem{"ФВЧ"};
inline constexpr Cp866String kBandPassItem{"Полосовик"};
inline constexpr Cp866String kButterworthName{"Баттерворта"};
inline constexpr Cp866String kChebyshevName{"Чебышева"};
inline constexpr Cp866String kVariant1{"Вариант 1"};
inline constexpr Cp866String kVariant2{"Вариант 2"};
inline constexpr Cp866String kLoadName{"R нагр."};
inline constexpr Cp866String kSourceName{"R ист."};
inline constexpr Cp866String kEquals{" = "};
inline constexpr Cp866String kOhm{" Ом"};
inline constexpr Cp866String kPicofarad{" пФ"};
inline constexpr Cp866String kNanohenry{" нГн"};
inline constexpr Cp866String kCapacitorName{"C"};
inline constexpr Cp866String kInductorName{"L"};
inline constexpr Cp866String kCouplingName{"Cs"};

}  // namespace filtr::texts
