// Every text the program shows or writes, in one place, as code page 866.
//
// The literals are the program's own wording, byte for byte; note that a few
// form prompts deliberately mix the Latin letter p into Cyrillic words. Texts
// shared by several outputs (the report, the screen, the drawings) are defined
// once here and composed where they are used.
#pragma once

#include "model/cp866.hpp"

namespace filtr::texts {

// Design loop.
inline constexpr Cp866String kScreenTitle{" РАСЧЕТ ФИЛЬТРОВ ЧЕБЫШЕВА И БАТТЕРВОРТА "};
inline constexpr Cp866String kDriverRegistrationError{"Ошибка регистрации драйвера: "};
inline constexpr Cp866String kFontRegistrationError{"Ошибка регистрации шрифта: "};
inline constexpr Cp866String kGraphicsError{"Ошибка графики: "};
inline constexpr Cp866String kResultsInFile{"Результаты расчета помещены в файл filtr.txt"};
inline constexpr Cp866String kAskAgain{"Еще посчитаем? "};
inline constexpr Cp866String kClosingNotice{"Расчет окончен. До свидания!"};

// The terminal the program runs on.
inline constexpr Cp866String kNotATerminal{
    "filtr: стандартный ввод и вывод должны быть терминалом (запустите программу в окне терминала)"};
inline constexpr Cp866String kTerminalTooSmall{
    "Окно терминала меньше 80 x 25 знаков: увеличьте его, чтобы продолжить."};

// Selection menus: headers, item names and help lines.
inline constexpr Cp866String kFilterMenuHeader{" Фильтр "};
inline constexpr Cp866String kResponseMenuHeader{" Характеристика"};
inline constexpr Cp866String kTerminationMenuHeader{" Нагрузка "};
inline constexpr Cp866String kLowPassItem{"ФНЧ"};
inline constexpr Cp866String kHighPassItem{"ФВЧ"};
inline constexpr Cp866String kBandPassItem{"Полосовик"};
inline constexpr Cp866String kPolynomialItem{"Полиномиальный"};
inline constexpr Cp866String kQuasiPolynomialItem{"Квазиполиномиальный"};
inline constexpr Cp866String kButterworthName{"Баттерворта"};
inline constexpr Cp866String kChebyshevName{"Чебышева"};
inline constexpr Cp866String kOneSidedItem{"с 1-ой стороны"};
inline constexpr Cp866String kTwoSidedItem{"с 2-х сторон"};
inline constexpr Cp866String kLowPassHelp{" Расчет фильтра низкой частоты"};
inline constexpr Cp866String kHighPassHelp{" Расчет фильтра высокой частоты"};
inline constexpr Cp866String kBandPassHelp{" Расчет полосно-пропускающего фильтра"};
inline constexpr Cp866String kPolynomialHelp{" Симметричная АЧХ"};
inline constexpr Cp866String kQuasiPolynomialHelp{" Несимметричная АЧХ"};
inline constexpr Cp866String kOneSidedHelp{" Фильтр является нагрузкой источника тока"};
inline constexpr Cp866String kTwoSidedHelp{" Фильтр подключен к одинаковым нагрузкам"};

// Parameter form. The Latin p in some prompts is intended.
inline constexpr Cp866String kParametersHeader{" ПАРАМЕТРЫ "};
inline constexpr Cp866String kSectionCountPrompt{"Число звеньев в фильтpе ?......    "};
inline constexpr Cp866String kCutoffPrompt{"Частота сpеза, [ МГц ] ?....... "};
inline constexpr Cp866String kLowerEdgePrompt{"Нижняя гpаница полосы, [МГц] ?  "};
inline constexpr Cp866String kUpperEdgePrompt{"Верхняя гpаница полосы, [МГц] ? "};
inline constexpr Cp866String kRipplePrompt{"Неравномерность, [ dB ] ?...... "};
inline constexpr Cp866String kLoadPrompt{"Сопpотивление нагрузки, [ Ом ] ? "};
inline constexpr Cp866String kSourcePrompt{"Сопротивление источника,[ Ом ]? "};
inline constexpr Cp866String kQualityPrompt{"Добротность контуров ?.......... "};
inline constexpr Cp866String kInvalidNumber{"Invalid number. Press any key..."};

// Report file.
inline constexpr Cp866String kLowPassTitle{" Фильтр низкой частоты "};
inline constexpr Cp866String kHighPassTitle{" Фильтр высокой частоты "};
inline constexpr Cp866String kBandPassPolynomialTitle{
    " Полосно-пропускающий полиномиальный фильтр "};
inline constexpr Cp866String kBandPassQuasiPolynomialTitle{
    " Полосно-пропускающий квазиполиномиальный фильтр "};
inline constexpr Cp866String kEvenChebyshevWarning1{
    " ВНИМАНИЕ!!! Ф-р Чебышева с четным числом звеньев"};
inline constexpr Cp866String kEvenChebyshevWarning2{" обладает трансформирующими свойствами !!!"};
inline constexpr Cp866String kCutoffLine{" Частота среза "};
inline constexpr Cp866String kBandEdgesLine{" Частоты среза "};
inline constexpr Cp866String kMHz{" МГц"};
inline constexpr Cp866String kMHzSeparator{" МГц , "};
inline constexpr Cp866String kRippleLine{" Неравномерность в полосе пропускания "};
inline constexpr Cp866String kDb{" dB"};
inline constexpr Cp866String kRuleLine{"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"};
inline constexpr Cp866String kApproxLoss{" Ориентировочные потери "};
inline constexpr Cp866String kReportFileName{"filtr.txt"};

// The run-time error stop after a failure of the report file:
// "Runtime error " + three-digit code + " at " + location + ".".
inline constexpr Cp866String kRuntimeError{"Runtime error "};
inline constexpr Cp866String kRuntimeErrorAt{" at "};

// Shared by the report and the drawings.
inline constexpr Cp866String kVariant1{"Вариант 1"};
inline constexpr Cp866String kVariant2{"Вариант 2"};
inline constexpr Cp866String kLoadName{"R нагр."};
inline constexpr Cp866String kSourceName{"R ист."};
inline constexpr Cp866String kEquals{" = "};
inline constexpr Cp866String kOhm{" Ом"};
inline constexpr Cp866String kPicofarad{" пФ"};
inline constexpr Cp866String kNanohenry{" нГн"};
// Element names, numbered from the load end: C1.., L1.., Cs1..Csn+1.
inline constexpr Cp866String kCapacitorName{"C"};
inline constexpr Cp866String kInductorName{"L"};
inline constexpr Cp866String kCouplingName{"Cs"};
// An end coupling capacitance that is infinite (narrow-band coupled-resonator
// bandpass): the end resonator connects straight to its termination.
inline constexpr Cp866String kInfinite{"беск."};

// Drawings.
inline constexpr Cp866String kCaptionVariant1{"вариант 1"};
inline constexpr Cp866String kCaptionVariant2{"вариант 2"};
inline constexpr Cp866String kFooter{"Результаты помещены в файл  FILTR.TXT"};
inline constexpr Cp866String kContinuation{" и т.д............."};
inline constexpr Cp866String kNegativeWarning1{"Отрицательные номиналы говорят о "};
inline constexpr Cp866String kNegativeWarning2{"нереализуемости данной схемы !!!"};

// Designs that cannot be computed: each names the value to correct.
inline constexpr Cp866String kNoFilterKind{
    "Не выбран вид фильтра: выберите ФНЧ, ФВЧ или полосовик"};
inline constexpr Cp866String kBadSectionCount{"Число звеньев должно быть от 2 до 20"};
inline constexpr Cp866String kZeroCutoff{"Частота среза не может быть равна 0"};
inline constexpr Cp866String kZeroLowerEdge{"Нижняя граница полосы не может быть равна 0"};
inline constexpr Cp866String kUpperNotAboveLower{"Верхняя граница полосы должна быть выше нижней"};
inline constexpr Cp866String kZeroRipple{"Неравномерность не может быть равна 0"};
inline constexpr Cp866String kZeroLoad{"Сопротивление нагрузки не может быть равно 0"};
inline constexpr Cp866String kZeroSource{"Сопротивление источника не может быть равно 0"};
inline constexpr Cp866String kZeroQuality{"Добротность контуров не может быть равна 0"};
inline constexpr Cp866String kValuesOutOfRange{
    "Значения элементов не представимы: измените частоты или сопротивления"};

// Batch summary: the analysed response after the report's content.
inline constexpr Cp866String kAnalysisHeading{" Анализ характеристики: QL = "};
inline constexpr Cp866String kCapacitorQLabel{", QC = "};
inline constexpr Cp866String kLossAt{" Потери на "};
inline constexpr Cp866String kLossEstimate{" dB, ориентировочные "};
inline constexpr Cp866String kHalfPowerLine{" Уровень -3 dB: "};
inline constexpr Cp866String kHalfPowerNone{" нет в пределах поиска"};
inline constexpr Cp866String kAttenuationAt{" Затухание на "};
inline constexpr Cp866String kCheckAgrees{" Проверка без потерь: совпадает с заданной характеристикой"};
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
inline constexpr Cp866String kMaskLine{" Маска: потери в полосе не более "};
inline constexpr Cp866String kMaskAttenuation{" dB, затухание не менее "};
inline constexpr Cp866String kMaskAt{" dB на "};

// Response plots.
inline constexpr Cp866String kPlotFrequencyUnit{"МГц"};
inline constexpr Cp866String kPlotLevelTitle{"|S21|, |S11|, dB"};
inline constexpr Cp866String kPlotDelayTitle{"задержка, нс"};
inline constexpr Cp866String kPlotS21{"|S21|"};
inline constexpr Cp866String kPlotS11{"|S11|"};
inline constexpr Cp866String kPlotDelay{"задержка"};
inline constexpr Cp866String kCurveIdeal{"идеальные"};
inline constexpr Cp866String kCurveLossy{"с потерями"};
inline constexpr Cp866String kCurveStandard{"ряд "};

}  // namespace filtr::texts
