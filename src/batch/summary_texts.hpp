// The texts of the batch summary after the report's content: the analysed
// response, the standard values, the tolerance analysis and the names of the
// plotted curves; code page 866.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

// Batch summary: the analysed response after the report's content.
inline constexpr Cp866String kAnalysisHeading{" Анализ характеристики: QL = "};
inline constexpr Cp866String kCapacitorQLabel{", QC = "};
inline constexpr Cp866String kNotBuildableVariant{" НЕ РЕАЛИЗУЕМО: отрицательные элементы "};
inline constexpr Cp866String kMadeForCurrentSource{
    " Для источника тока (высокоомного): у источника параллельная ветвь"};
inline constexpr Cp866String kMadeForVoltageSource{
    " Для источника напряжения (низкоомного): у источника последовательная ветвь"};
inline constexpr Cp866String kMadeForEnteredSource{
    " Для заданного источника: связь у источника рассчитана по его сопротивлению "};
inline constexpr Cp866String kEnteredSourceLine{" Заданный источник "};
inline constexpr Cp866String kHighResistance{" высокоомный: вариант "};
inline constexpr Cp866String kLowResistance{" низкоомный: вариант "};
inline constexpr Cp866String kLoadResistance{" равен R нагр.: вариант "};
inline constexpr Cp866String kSourceSuits{"подходит"};
inline constexpr Cp866String kSourceDoesNotSuit{"НЕ подходит"};
inline constexpr Cp866String kLossAt{" Потери на "};
inline constexpr Cp866String kDissipationHeading{" Потери от конечной добротности, "};
inline constexpr Cp866String kEveryElementQ{" у всех элементов:"};
inline constexpr Cp866String kInductorsQ{" у катушек, QC = "};
inline constexpr Cp866String kCapacitorsQ{" у конденсаторов:"};
inline constexpr Cp866String kResonatorsQ{" у резонаторов:"};
inline constexpr Cp866String kResonatorsOwnQ{"у резонаторов 1/(1/QL+1/QC), QL = "};
inline constexpr Cp866String kQEquals{"Q = "};
inline constexpr Cp866String kQLEquals{"QL = "};
inline constexpr Cp866String kColon{":"};
inline constexpr Cp866String kEstimateLine{"   ориентировочные "};
inline constexpr Cp866String kEstimateFormula{"4.343·(g1+...+gn)/Q"};
inline constexpr Cp866String kEstimateOwnFormula{"4.343·(g1/Q1+...+gn/Qn)"};
inline constexpr Cp866String kEstimateBandFormula{"4.343·(g1+...+gn)/(Q·w)"};
inline constexpr Cp866String kEstimateBandOwnFormula{"4.343·(g1/Q1+...+gn/Qn)/w"};
inline constexpr Cp866String kRelativeBandwidth{", w = "};
inline constexpr Cp866String kRelativeBandwidthMeaning{" - относительная полоса"};
inline constexpr Cp866String kExactLine{"   точно "};
inline constexpr Cp866String kExactAtZero{" dB, на 0 Гц с потерями элементов по частоте среза"};
inline constexpr Cp866String kExactAtInfinity{
    " dB, на бесконечной частоте с потерями элементов по частоте среза"};
inline constexpr Cp866String kExactAt{" dB, на "};
inline constexpr Cp866String kHalfPowerLine{" Уровень -3 dB: "};
inline constexpr Cp866String kHalfPowerNone{" нет в пределах поиска"};
inline constexpr Cp866String kDropLine{" Спад в полосе пропускания до ее края "};
inline constexpr Cp866String kAttenuationAt{" Затухание на "};
inline constexpr Cp866String kCheckHeading{" Проверка без потерь"};
inline constexpr Cp866String kCheckFromCurrent{" от идеального источника тока"};
inline constexpr Cp866String kCheckFromVoltage{" от идеального источника напряжения"};
inline constexpr Cp866String kCheckFromEntered{" от заданного источника "};
inline constexpr Cp866String kCheckAgrees{": совпадает с заданной характеристикой"};
inline constexpr Cp866String kCheckDiffers{": ОТЛИЧАЕТСЯ от заданной характеристики"};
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
inline constexpr Cp866String kSpreadDrop{"   Спад в полосе до края, dB      "};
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
