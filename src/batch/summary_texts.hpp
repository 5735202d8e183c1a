// The texts of the batch summary after the report's content: the analysed
// response, the standard values, the tolerance analysis and the names of the
// plotted curves; code page 866.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

// Batch summary: the analysed response after the report's content.
inline constexpr Cp866String kAnalysisHeading{" Анализ характеристики: QL = "};
inline constexpr Cp866String kCapacitorQLabel{", QC = "};
inline constexpr Cp866String kLossAt{" Потери на "};
inline constexpr Cp866String kLossEstimate{" dB, ориентировочные "};
inline constexpr Cp866String kHalfPowerLine{" Уровень -3 dB: "};
inline constexpr Cp866String kHalfPowerNone{" нет в пределах поиска"};
inline constexpr Cp866String kAttenuationAt{" Затухание на "};
inline constexpr Cp866String kCheckAgrees{
    " Проверка без потерь: совпадает с заданной характеристикой"};
inline constexpr Cp866String kCheckDiffers{
    " Проверка без потерь: ОТЛИЧАЕТСЯ от заданной характеристики"};
inline constexpr Cp866String kCheckEdge{"   на "};
inline constexpr Cp866String kCheckFound{" dB, задано "};
inline constexpr Cp866String kCheckRipple{"   неравномерность "};

// Batch summary: standard values and the tolerance analysis.
inline constexpr Cp866String kSeriesHeading{" Стандартные значения ряда "};
inline constexpr Cp866String kSeriesColumns{"   элемент   идеальное    стандартное   ошибка"};
inline constexpr Cp866String kNotBuildable{" отрицательное: НЕ РЕАЛИЗУЕМО"};
inline constexpr Cp866String kDirectConnection{" прямое соединение"};
inline constexpr Cp866String kLadderNotBuildable{
    " Лестница со стандартными значениями не реализуема: есть отрицательные элементы"};
inline constexpr Cp866String kComparisonColumns{"   идеальные стандартные"};
inline constexpr Cp866String kPercentSign{" %"};
inline constexpr Cp866String kToleranceHeading{" Разброс при допуске "};
inline constexpr Cp866String kToleranceTrials{" %, испытаний "};
inline constexpr Cp866String kToleranceSeed{", начальное число "};
inline constexpr Cp866String kToleranceColumns{"         5 %        50 %        95 %"};
inline constexpr Cp866String kSpreadPassbandLoss{"   Наибольшие потери в полосе, dB "};
inline constexpr Cp866String kSpreadRipple{"   Неравномерность, dB            "};
inline constexpr Cp866String kSpreadLowerHalfPower{"   Нижний уровень -3 dB, МГц      "};
inline constexpr Cp866String kSpreadUpperHalfPower{"   Верхний уровень -3 dB, МГц     "};
inline constexpr Cp866String kSpreadAttenuation{"   Затухание, dB, на "};
inline constexpr Cp866String kYieldLine{" Выход годных по маске: "};
inline constexpr Cp866String kMaskLine{" Маска: потери в полосе"};
inline constexpr Cp866String kMaskFrom{" от "};
inline constexpr Cp866String kMaskTo{" до "};
inline constexpr Cp866String kMaskNotAbove{" не более "};
inline constexpr Cp866String kMaskAttenuation{" dB, затухание не менее "};
inline constexpr Cp866String kMaskAt{" dB на "};

// The names of the plotted curves.
inline constexpr Cp866String kCurveIdeal{"идеальные"};
inline constexpr Cp866String kCurveLossy{"с потерями"};
inline constexpr Cp866String kCurveStandard{"ряд "};

}  // namespace filtr::texts
