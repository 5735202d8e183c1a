// The texts of the three selection menus and the parameter form, code page
// 866. The Latin p in some prompts is intended.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

inline constexpr Cp866String kFilterMenuHeader{" Фильтр "};
inline constexpr Cp866String kResponseMenuHeader{" Характеристика"};
inline constexpr Cp866String kTerminationMenuHeader{" Нагрузка "};
inline constexpr Cp866String kPolynomialItem{"Полиномиальный"};
inline constexpr Cp866String kQuasiPolynomialItem{"Квазиполиномиальный"};
inline constexpr Cp866String kOneSidedItem{"с 1-ой стороны"};
inline constexpr Cp866String kTwoSidedItem{"с 2-х сторон"};
inline constexpr Cp866String kLowPassHelp{" Расчет фильтра низкой частоты"};
inline constexpr Cp866String kHighPassHelp{" Расчет фильтра высокой частоты"};
inline constexpr Cp866String kBandPassHelp{" Расчет полосно-пропускающего фильтра"};
inline constexpr Cp866String kPolynomialHelp{" Симметричная АЧХ"};
inline constexpr Cp866String kQuasiPolynomialHelp{" Несимметричная АЧХ"};
inline constexpr Cp866String kOneSidedHelp{" Фильтр является нагрузкой источника тока"};
inline constexpr Cp866String kTwoSidedHelp{" Фильтр подключен к одинаковым нагрузкам"};
inline constexpr Cp866String kParametersHeader{" ПАРАМЕТРЫ "};
inline constexpr Cp866String kSectionCountPrompt{"Число звеньев в фильтpе ?......    "};
inline constexpr Cp866String kCutoffPrompt{"Частота сpеза, [ МГц ] ?....... "};
inline constexpr Cp866String kLowerEdgePrompt{"Нижняя гpаница полосы, [МГц] ?  "};
inline constexpr Cp866String kUpperEdgePrompt{"Верхняя гpаница полосы, [МГц] ? "};
inline constexpr Cp866String kRipplePrompt{"Неравномерность, [ dB ] ?...... "};
inline constexpr Cp866String kLoadPrompt{"Сопpотивление нагрузки, [ Ом ] ? "};
inline constexpr Cp866String kSourcePrompt{"Сопротивление источника,[ Ом ]? "};
inline constexpr Cp866String kQualityPrompt{"Добротность контуров ?.......... "};

}  // namespace filtr::texts
