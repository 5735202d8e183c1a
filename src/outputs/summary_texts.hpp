// The texts of the batch summary after the report's content: the analysed
// response, the standard values, the tolerance analysis and the names of the
// plotted curves; code page 866. Below them the summary's table of texts in
// each of its languages (SummaryTextsOf) and the English wording of the
// report's content.
#pragma once

#include <string>
#include <string_view>

#include "base/cp866.hpp"
#include "base/number_format.hpp"
#include "design/summary_language.hpp"
#include "model/design_names.hpp"
#include "report/ladder_report.hpp"
#include "report/report_layout.hpp"
#include "report/report_texts.hpp"

namespace filtr::texts {

// Batch summary: the analysed response after the report's content.
inline constexpr Cp866String kAnalysisHeading{" Анализ характеристики: QL = "};
// These texts are fragments that are joined end to end with numbers between them, so the blanks,
// commas and brackets at their ends are part of the layout. The heading above, 100, this label and
// 400 give "QL = 100, QC = 400". A trimmed blank would run a word into a number, and a changed
// piece has to be read together with its neighbours.
inline constexpr Cp866String kCapacitorQLabel{", QC = "};
inline constexpr Cp866String kNotBuildableVariant{" НЕ РЕАЛИЗУЕМО: отрицательные элементы "};
// A series element right at an ideal current source has no effect on the response, and neither has
// a shunt element at an ideal voltage source. That is why a current source goes with a shunt
// branch and a voltage source with a series one; with the two texts exchanged, the summary would
// recommend the ladder whose first element does nothing.
inline constexpr Cp866String kMadeForCurrentSource{
    " Для источника тока (высокоомного): у источника параллельная ветвь"};
inline constexpr Cp866String kMadeForVoltageSource{
    " Для источника напряжения (низкоомного): у источника последовательная ветвь"};
inline constexpr Cp866String kMadeForEnteredSource{
    " Для заданного источника: связь у источника рассчитана по его сопротивлению "};
// The line grows from left to right: the source's resistance, one of the next three texts, the
// number of a variant, and then whether that variant suits. The three texts end in a blank for the
// number, and the last two pieces need one before them.
inline constexpr Cp866String kEnteredSourceLine{" Заданный источник "};
inline constexpr Cp866String kHighResistance{" высокоомный: вариант "};
inline constexpr Cp866String kLowResistance{" низкоомный: вариант "};
inline constexpr Cp866String kLoadResistance{" равен R нагр.: вариант "};
inline constexpr Cp866String kSourceSuits{"подходит"};
inline constexpr Cp866String kSourceDoesNotSuit{"НЕ подходит"};
inline constexpr Cp866String kLossAt{" Потери на "};
// The heading is completed in one of several forms. A single Q gives "Q = 100 on every element:",
// two give "QL = 100 on the inductors, QC = 400 on the capacitors:". In the second form the label
// QL comes from kQLEquals while kInductorsQ already carries the label QC, so the two numbers
// cannot change places without being mislabelled.
inline constexpr Cp866String kDissipationHeading{" Потери от конечной добротности, "};
inline constexpr Cp866String kEveryElementQ{" у всех элементов:"};
inline constexpr Cp866String kInductorsQ{" у катушек, QC = "};
inline constexpr Cp866String kCapacitorsQ{" у конденсаторов:"};
inline constexpr Cp866String kPartsInductors{"Детали: катушки "};
inline constexpr Cp866String kPartsCapacitors{"Детали: конденсаторы "};
inline constexpr Cp866String kPartIdeal{"идеальные"};
inline constexpr Cp866String kQAt{" на "};
// The laws agree at the frequency where Q is stated and part from there. Take a coil with Q = 100
// at 1 MHz: at 4 MHz its reactance is fourfold, so constant Q stays at 100, constant resistance
// gives 400, and a resistance growing as √f has doubled and gives 200.
inline constexpr Cp866String kLawConstant{", Q постоянна"};
inline constexpr Cp866String kLawResistance{", сопротивление постоянно"};
inline constexpr Cp866String kLawSquareRoot{", сопротивление растет как √f"};
inline constexpr Cp866String kSelfResonance{", собственный резонанс "};
inline constexpr Cp866String kMeasuredPart{"измерена: "};
inline constexpr Cp866String kRangeTo{" - "};
inline constexpr Cp866String kFiguresWithin{" Характеристики в пределах "};
inline constexpr Cp866String kWhereMeasured{", где детали измерены"};
inline constexpr Cp866String kOutsideMeasured{"вне измеренного диапазона"};
// Both texts open a bracket for the frequency, and kResonancesAll closes it. The side matters
// because above its self-resonance a coil acts as a capacitor and a capacitor as a coil, so the
// attenuation there can fall short of what the plain ladder promises.
inline constexpr Cp866String kResonancesAbove{
    " Собственные резонансы выше верхней точки полосы задерживания ("};
inline constexpr Cp866String kResonancesBelow{
    " Собственные резонансы НИЖЕ верхней точки полосы задерживания ("};
inline constexpr Cp866String kResonancesAll{"): все"};
inline constexpr Cp866String kResonatorsQ{" у резонаторов:"};
// The losses of coil and capacitor add, so the reciprocals of their Q add too. QL = 100 and QC =
// 400 give 1/(0.01+0.0025) = 80, which is below the smaller of the two.
inline constexpr Cp866String kResonatorsOwnQ{"у резонаторов 1/(1/QL+1/QC), QL = "};
inline constexpr Cp866String kQEquals{"Q = "};
inline constexpr Cp866String kQLEquals{"QL = "};
inline constexpr Cp866String kColon{":"};
inline constexpr Cp866String kEstimateLine{"   ориентировочные "};
// The factor is 10/ln 10 = 4.343, which turns the exponent of a power ratio into decibels. For a
// third-order Butterworth prototype, g = 1, 2, 1, and Q = 100 it gives 4.343·4/100 = 0.17 dB. The
// sum is a first-order estimate that holds for high Q, so the exact loss has a text of its own
// further down.
inline constexpr Cp866String kEstimateFormula{"4.343·(g1+...+gn)/Q"};
inline constexpr Cp866String kEstimateOwnFormula{"4.343·(g1/Q1+...+gn/Qn)"};
// In a bandpass ladder the loss grows as the band narrows: the same g = 1, 2, 1 and Q = 100 with w
// = 0.1 give 1.74 dB, ten times the lowpass figure. The two band forms differ only in whether the
// elements share one Q or each g is divided by its own.
inline constexpr Cp866String kEstimateBandFormula{"4.343·(g1+...+gn)/(Q·w)"};
inline constexpr Cp866String kEstimateBandOwnFormula{"4.343·(g1/Q1+...+gn/Qn)/w"};
inline constexpr Cp866String kRelativeBandwidth{", w = "};
inline constexpr Cp866String kRelativeBandwidthMeaning{" - относительная полоса"};
inline constexpr Cp866String kExactLine{"   точно "};
// With constant Q a coil's series resistance is 2π·f·L/QL and a capacitor's conductance 2π·f·C/QC.
// Both vanish at 0 Hz, where a lowpass would show no dissipation at all, and both grow without
// limit towards infinite frequency. This text and the next therefore state that the element losses
// are those at the cutoff.
inline constexpr Cp866String kExactAtZero{" dB, на 0 Гц с потерями элементов по частоте среза"};
inline constexpr Cp866String kExactAtInfinity{
    " dB, на бесконечной частоте с потерями элементов по частоте среза"};
inline constexpr Cp866String kExactAt{" dB, на "};
inline constexpr Cp866String kHalfPowerLine{" Уровень -3 dB: "};
inline constexpr Cp866String kHalfPowerNone{" нет в пределах поиска"};
inline constexpr Cp866String kDropLine{" Спад в полосе пропускания до ее края "};
inline constexpr Cp866String kAttenuationAt{" Затухание на "};
inline constexpr Cp866String kPassbandLossLine{" Наибольшие потери в полосе пропускания "};
// The least return loss is the worst match within the band. SWR expresses the same mismatch in
// another measure: 20 dB is a reflection of 0.1 and so an SWR of 1.1/0.9 = 1.22, and a smaller
// return loss goes with a larger SWR.
inline constexpr Cp866String kReturnLossLine{" Наименьшее затухание отражения в полосе "};
inline constexpr Cp866String kSwrText{" dB, КСВ "};
inline constexpr Cp866String kHarmonicAt{" Затухание на гармонике "};
inline constexpr Cp866String kHardToBuild{" Трудно изготовить: "};
inline constexpr Cp866String kChosenInductance{
    " Связанные контуры заданной индуктивности (--resonator-nh), по расчету:"};
inline constexpr Cp866String kOwnLadder{
    " Лестница заданных значений; характеристики и проверка - против расчета:"};
inline constexpr Cp866String kBelowValue{", меньше "};
inline constexpr Cp866String kAboveValue{", больше "};
// The four limits are words for print, not values that are compared. Changing one alters only the
// sentence, so each must stay equal to the limit the elements are tested against, in both
// languages.
inline constexpr Cp866String kLeastInductor{"1 нГн"};
inline constexpr Cp866String kMostInductor{"10 мГн"};
inline constexpr Cp866String kLeastCapacitor{"1 пФ"};
inline constexpr Cp866String kMostCapacitor{"10 мкФ"};
// The source, where one is named, comes between this heading and the verdict, and both verdicts
// begin with a colon to close that line. The lines below it set a found figure against the asked
// one; kCheckFound stands between the two and carries the unit of the first, as in "3.02 dB, asked
// 3.01".
inline constexpr Cp866String kCheckHeading{" Проверка без потерь"};
inline constexpr Cp866String kCheckFromCurrent{" от идеального источника тока"};
inline constexpr Cp866String kCheckFromVoltage{" от идеального источника напряжения"};
inline constexpr Cp866String kCheckFromEntered{" от заданного источника "};
inline constexpr Cp866String kCheckAgrees{": совпадает с заданной характеристикой"};
inline constexpr Cp866String kCheckDiffers{": ОТЛИЧАЕТСЯ от заданной характеристики"};
inline constexpr Cp866String kCheckEdge{"   на "};
inline constexpr Cp866String kCheckFound{" dB, задано "};
inline constexpr Cp866String kCheckRipple{"   неравномерность "};
// The line ends in one of two different ways when nothing is tightened: kAllocationNone if the
// yield is reached without it, kAllocationNoneHelps if no tighter part would raise it. The yields
// before and after a change stand on either side of kAllocationArrow, such as 62 -> 91.
inline constexpr Cp866String kAllocationLine{" Более точные детали для выхода годных "};
inline constexpr Cp866String kAllocationNone{"не нужны"};
inline constexpr Cp866String kAllocationNoneHelps{"ни одна его не повышает"};
inline constexpr Cp866String kAllocationYield{"   выход годных "};
inline constexpr Cp866String kAllocationArrow{" -> "};
inline constexpr Cp866String kAllocationReached{""};
inline constexpr Cp866String kAllocationNotReached{
    ", НЕ достигнут: более точные детали (до 1 %) его уже не повышают"};
inline constexpr Cp866String kStandardDesignHeading{" Стандартные детали: "};
inline constexpr Cp866String kFixedCapacitors{"конденсаторы стандартные, индуктивности рассчитаны"};
inline constexpr Cp866String kFixedInductors{"индуктивности стандартные, конденсаторы рассчитаны"};
inline constexpr Cp866String kFixedAll{"все детали стандартные"};
inline constexpr Cp866String kLadderDesigned{"расчётные значения"};
inline constexpr Cp866String kLadderGiven{"заданные значения"};
// The ladder's name is built up from its steps: the series comes after this text, then the
// additions that apply, each opening with its own comma, as in "snapped to E12, the best
// neighbouring values". Neighbouring values need not be the nearest ones.
inline constexpr Cp866String kLadderSnappedTo{"стандартные значения ряда "};
inline constexpr Cp866String kLadderOptimised{", лучшие соседние значения"};
// With the skin effect a wire's resistance rises as the square root of frequency while the
// reactance rises with frequency itself, so Q rises as the square root: 100 at 1 MHz becomes 200
// at 4 MHz. Adjacent literals are joined with nothing between them, so the blank at the end of the
// first one is needed.
inline constexpr Cp866String kLadderCoilModels{
    ", катушки без сердечника с добротностью своей меди (как sqrt f) и собственным резонансом "
    "по Медхерсту"};
inline constexpr Cp866String kLadderWound{", катушки как намотаны на "};
inline constexpr Cp866String kStandardDesignColumns{
    "   элемент     идеальное   округленное  рассчитанное"};
inline constexpr Cp866String kOptimisedColumn{"  оптимальное"};
inline constexpr Cp866String kDeviationLine{
    "   наибольшее отклонение от идеальной характеристики (полоса и точки затухания): "};
// Against a mask the sign matters. Where 40 dB is asked, 42 dB is an excess of -2, a margin, while
// 38 dB is +2 and misses the mask. The worst excess is the largest signed number, not the one
// largest in size.
inline constexpr Cp866String kMaskDeviationLine{
    "   наибольшее превышение маски (отрицательное - запас): "};
inline constexpr Cp866String kDeviationSnapped{"округленное "};
inline constexpr Cp866String kDeviationSolved{", рассчитанное "};
inline constexpr Cp866String kDeviationOptimised{", оптимальное "};
// For scale: one element of a single LC resonator made 1 % larger lowers its frequency by about
// 0.5 %, because the frequency goes as 1/sqrt(L·C). The two -3 dB columns are figures of this
// kind, in percent.
inline constexpr Cp866String kSensitivityHeading{
    " Изменение показателей при +1 % каждого элемента"};
// The heads end at characters 10, 21, 31, 41 and 51 in both languages, so the columns after the
// losses are ten wide. The clipped words keep them within that width; a longer one would push
// every head to its right out of line.
inline constexpr Cp866String kSensitivityColumns{
    "   элемент  потери dB разбр. dB -3dB низ% -3dB вер%"};
inline constexpr Cp866String kSensitivityLegend{"   потери на опорной частоте; затухание на "};
// 3.01 dB is 10·log10(2), the half-power point. A Chebyshev response with less ripple than that
// reaches it beyond the ripple edge, so the same entered frequency describes two different
// filters; this text and the next say which of them was meant.
inline constexpr Cp866String kCutoffAtHalfPower{
    " Частота среза (границы полосы) по уровню 3.01 dB"};
inline constexpr Cp866String kCutoffAtRippleEdge{
    " Частота среза (границы полосы) по краю неравномерности"};
inline constexpr Cp866String kNoEstimate{
    "нет (сумма Кона - для полиномиальных ФНЧ, ФВЧ и полосовых фильтров)"};
inline constexpr Cp866String kCheckTransfer{
    "   наибольшее отличие от передаточной функции, до 80 dB: "};

// Batch summary: standard values and the tolerance analysis.
inline constexpr Cp866String kSeriesHeading{" Стандартные значения ряда "};
// These heads are aligned on the left and begin after 13, 26 and 40 characters in either language.
// A word may change its length only if the blanks after it make up the difference.
inline constexpr Cp866String kSeriesColumns{"   элемент   идеальное    стандартное   ошибка"};
inline constexpr Cp866String kNotBuildable{" отрицательное: НЕ РЕАЛИЗУЕМО"};
inline constexpr Cp866String kDirectConnection{" прямое соединение"};
inline constexpr Cp866String kLadderNotBuildable{
    " Лестница со стандартными значениями не реализуема: есть отрицательные элементы"};
// Two heads of 12 characters each, leading blanks included, in Russian and in English alike;
// figures need the same width to end under them.
inline constexpr Cp866String kComparisonColumns{"   идеальные стандартные"};
inline constexpr Cp866String kBuiltColumns{"   идеальные   к сборке"};
inline constexpr Cp866String kWindingHeading{" Катушки на кольце "};
inline constexpr Cp866String kWindingAl{", AL "};
// The unit opens a bracket for AL's tolerance, which has to be closed after the percentage. Code
// page 866 has neither a superscript two nor a plus-minus sign, hence ^2 and +- here where the
// English table uses the signs themselves.
inline constexpr Cp866String kWindingAlUnit{" нГн/виток^2 (+-"};
inline constexpr Cp866String kWindingCalibrated{", AL по пробной намотке: витков "};
// Whole turns cannot give every inductance, so the wound coils are taken as they come and the
// capacitors are solved to make up for them. The deviation that follows tells how much of the
// error remains.
inline constexpr Cp866String kWindingSolved{
    "   конденсаторы рассчитаны под намотанные катушки; наибольшее отклонение от идеальной "
    "характеристики "};
inline constexpr Cp866String kAirHeading{" Катушки без сердечника на каркасе "};
// Unlike the table of toroids this one has no error column: the pitch of the turns can be adjusted
// until the inductance is met. The head ends in an open "на ", so it is incomplete until the
// frequency of the copper's Q is added.
inline constexpr Cp866String kAirColumns{
    "   элемент  нужно, нГн витков  длина, мм   шаг, мм  провод            длина провода, мм  Q "
    "меди на "};
inline constexpr Cp866String kAirHeadingUnit{" мм:"};
inline constexpr Cp866String kAirOutOfReach{
    ": такую катушку этот каркас не несёт (меньше витка длиной в четыре диаметра или больше, "
    "чем дают четыре диаметра проводом AWG 36); возьмите другой каркас"};
// The two figures are tied by f = 1/(2π·sqrt(L·C)): a coil of 1000 nH with 1 pF across it
// resonates at 159 MHz, and four times the capacitance halves that.
inline constexpr Cp866String kAirSelfColumns{
    "   элемент  собственная ёмкость, пФ (Медхерст)  собственный резонанс, МГц"};
inline constexpr Cp866String kWindingNone{
    ": её не несёт ни кольцо из порошкового железа подходящей смеси, ни каркас без сердечника "
    "до 40 мм; намотайте её сами"};
inline constexpr Cp866String kAirAnalysed{
    "   лестница к сборке анализируется с добротностью меди каждой катушки (как sqrt f) и этим "
    "собственным резонансом; свои задают --ql или --parts"};
inline constexpr Cp866String kAirSheet{
    "   индуктивность токового слоя по Нагаоке; шаг подбирается до нужного значения"};
// The inductance goes as AL·N^2. With AL = 4 nH and N = 10 it is 400 nH; one turn less gives 324
// and one more 484, about a fifth either way, while a 5 % spread of AL gives only 380 to 420. The
// first six heads end at characters 10, 22, 29, 39, 48 and 70 in both languages, so a translation
// has to keep their widths.
inline constexpr Cp866String kWindingColumns{
    "   элемент  нужно, нГн витков  намотано   ошибка  при разбросе AL, нГн    N-1 / N+1, нГн"};
inline constexpr Cp866String kWindingWireColumns{
    "   элемент  провод (в один слой)      длина, мм  заполнение  Q меди на "};
inline constexpr Cp866String kWindingFewTurns{
    ": мало витков; такая катушка получается больше AL·N^2"};
inline constexpr Cp866String kWindingDoesNotFit{
    ": витки не ложатся в один слой и проводом AWG 36; нужен больший сердечник"};
// The core's loss adds to the wire's, so the true Q is lower: copper with 200 and a core with 300
// give 1/(1/200+1/300) = 120. Without this note the column would be read as the Q of the whole
// coil.
inline constexpr Cp866String kWindingCopperOnly{
    "   Q меди: потери в проводе со скин-эффектом, без потерь в сердечнике (верхняя граница)"};
inline constexpr Cp866String kRatingHeading{" Нагрузка на детали от источника мощностью "};
inline constexpr Cp866String kRatingWatts{" Вт"};
// An SWR fixes only the size of the reflection, 1/3 for an SWR of 2, and not its angle. The
// voltages and currents inside the ladder depend on the angle too, so the number needs
// kRatingWorstPhase after it to be definite.
inline constexpr Cp866String kRatingVswr{", на нагрузку с КСВ "};
inline constexpr Cp866String kRatingWorstPhase{" при худшей фазе"};
inline constexpr Cp866String kRatingColumns{"   элемент   пик, В    на МГц   ток, А    на МГц"};
inline constexpr Cp866String kRatingColumn{"  номинал"};
inline constexpr Cp866String kRatingVolts{" В"};
inline constexpr Cp866String kRatingHarmonic{" В точках полосы заграждения, источник на "};
inline constexpr Cp866String kRatingHarmonicDbc{" dBc ("};
// Both rules can be followed by hand. A capacitor with a 60 V peak needs a rating of at least 120
// V. A coil carrying 2 A needs 1000 circular mils, which AWG 20 with about 1022 just gives. By the
// same rule AWG 14, about 4107 circular mils, ends at 8.2 A, which is where kRatingBeyondWire
// applies.
inline constexpr Cp866String kRatingNoteParts{
    "   номинал: конденсатора - ближайшее стандартное напряжение не ниже двойного пикового; "
    "провода - 500 круговых милов на ампер"};
// The permitted flux falls as the frequency rises: 57 G at 7 MHz becomes 28.5 G at 28 MHz, half
// the flux at four times the frequency. One fixed number for all bands would overrate a core at
// the upper ones.
inline constexpr Cp866String kRatingNoteFlux{
    "   B: пиковая индукция в сердечнике; предел порошкового железа по Amidon, 57 Гс на 7 МГц, "
    "как 1/sqrt(f)"};
inline constexpr Cp866String kRatingWireTooThin{": провод обмотки тоньше, чем нужно по току"};
inline constexpr Cp866String kRatingFluxAbove{": индукция в сердечнике выше предела его смеси"};
inline constexpr Cp866String kRatingAboveRatings{
    ": пиковое напряжение выше всех стандартных номиналов (30 кВ)"};
inline constexpr Cp866String kRatingBeyondWire{": току мало и провода AWG 14"};
inline constexpr Cp866String kRatingGauss{" Гс"};
inline constexpr Cp866String kRatingOfLimit{" из "};
inline constexpr Cp866String kRowReturnLoss{"   Наименьшее затухание отражения, dB"};
inline constexpr Cp866String kRowAtMask{"   --stopband, dB, на "};
inline constexpr Cp866String kPercentSign{" %"};
// The percent sign of the tolerance comes with kToleranceTrials and not with the number before it.
// Trials and seed are both printed because random draws can be repeated only when both are the
// same.
inline constexpr Cp866String kToleranceHeading{" Разброс при допуске "};
inline constexpr Cp866String kToleranceTrials{" %, испытаний "};
inline constexpr Cp866String kToleranceSeed{", начальное число "};
inline constexpr Cp866String kToleranceInductors{", катушки "};
inline constexpr Cp866String kToleranceColumns{"         5 %        50 %        95 %"};
// The five labels from here to kSpreadUpperHalfPower are filled with blanks to 34 characters,
// which lines up the numbers after them. The English labels have no such padding, so code that
// serves both languages cannot take the column's width from the text and has to pad by itself.
inline constexpr Cp866String kSpreadPassbandLoss{"   Наибольшие потери в полосе, dB "};
inline constexpr Cp866String kSpreadRipple{"   Неравномерность, dB            "};
inline constexpr Cp866String kSpreadDrop{"   Спад в полосе до края, dB      "};
inline constexpr Cp866String kSpreadLowerHalfPower{"   Нижний уровень -3 dB, МГц      "};
inline constexpr Cp866String kSpreadUpperHalfPower{"   Верхний уровень -3 dB, МГц     "};
inline constexpr Cp866String kSpreadAttenuation{"   Затухание, dB, на "};
inline constexpr Cp866String kYieldLine{" Выход годных по маске: "};
// The pieces make one sentence, in English "Mask: passband loss from 7 to 7.3 MHz at most 1 dB,
// attenuation at least 40 dB at 14 MHz". kMaskAttenuation carries the unit of the loss before it
// and kMaskAt that of the attenuation, so neither number may bring its own "dB".
inline constexpr Cp866String kMaskLine{" Маска: потери в полосе"};
inline constexpr Cp866String kMaskFrom{" от "};
inline constexpr Cp866String kMaskTo{" до "};
inline constexpr Cp866String kMaskNotAbove{" не более "};
inline constexpr Cp866String kMaskAttenuation{" dB, затухание не менее "};
inline constexpr Cp866String kMaskAt{" dB на "};

// Batch summary: the order a stopband asks for.
inline constexpr Cp866String kOrderLine{" Порядок для "};
// The English pieces read "Order for 40 dB at 14 MHz: n = 7 (chosen) meets it". For a Butterworth
// lowpass with its 3 dB point at 7 MHz the figures agree: log10(10^4-1)/(2·log10 2) = 6.6, and the
// order is the next whole number, 7.
inline constexpr Cp866String kOrderAt{" dB на "};
inline constexpr Cp866String kOrderEquals{": n = "};
inline constexpr Cp866String kOrderChosen{" (выбран)"};
inline constexpr Cp866String kOrderMeets{" удовлетворяет"};
inline constexpr Cp866String kOrderFallsShort{" НЕ удовлетворяет"};
inline constexpr Cp866String kOrderTableLine{" Наименьший n для характеристик: "};
inline constexpr Cp866String kOrderMoreThan{"более "};
inline constexpr Cp866String kRefinedHeading{
    " Уточненная схема (характеристика без потерь подогнана к краям полосы и неравномерности)"};
// What follows differs with the outcome: a count of steps after this text, but after
// kRefinedNotConverged the amount by which the best ladder misses its conditions. The two numbers
// must not be confused, though they stand in the same place.
inline constexpr Cp866String kRefinedConverged{": сошлось за "};
inline constexpr Cp866String kRefinedSteps{" шагов"};
inline constexpr Cp866String kRefinedNotConverged{
    ": НЕ сошлось; лучшая найденная нарушает условия на "};
inline constexpr Cp866String kRefinedColumns{"   элемент         расчетный        уточненный"};
inline constexpr Cp866String kRefinedFigureColumns{"   расчетная  уточненная"};
inline constexpr Cp866String kRefinedCheckHeading{" Проверка без потерь уточненной схемы"};
inline constexpr Cp866String kRefinedSpread{"   разброс в полосе "};

// The names of the plotted curves.
inline constexpr Cp866String kCurveIdeal{"идеальные"};
inline constexpr Cp866String kCurveLossy{"с потерями"};
inline constexpr Cp866String kCurveStandard{"ряд "};
inline constexpr Cp866String kCurveSolved{", подобранные"};
inline constexpr Cp866String kCurveOptimised{", оптимизированные"};
inline constexpr Cp866String kCurveMeasured{"измерено"};
inline constexpr Cp866String kCurveNominal{"номинал"};
inline constexpr Cp866String kCurveFitted{"подогнано"};

// Every text the summary shows, in one language. The texts are in the
// encoding `utf8` converts from: code page 866 for Russian, UTF-8 for
// English, whose units need "Ω".
struct SummaryTexts {
  // Converts the texts of this same table and no other. Given to Utf8FromCp866, the two UTF-8
  // bytes of the English "Ω", CE A9, would come out as the two characters "╬й". A line put
  // together from this table's wording is in its encoding as well and goes through the same
  // function.
  std::string (*utf8)(std::string_view text);
  // The wording of the report's content: the report's own (code page 866,
  // byte for byte the lines of "filtr.txt") or the English one.
  const ReportWording* report;
  // The wording of a design of the general synthesis, in the same encoding.
  const LadderReportWording* ladder;
  // The texts are views and own nothing. In the two tables below they refer to literals and
  // constants that live as long as the program, so they can be kept after a call; a table made at
  // run time would have to keep its strings alive itself.
  std::string_view butterworth, chebyshev, variant1, variant2;
  std::string_view mhz, db, ohm, picofarad, nanohenry, infinity;
  std::string_view analysisHeading, capacitorQLabel, notBuildableVariant;
  std::string_view madeForCurrentSource, madeForVoltageSource, madeForEnteredSource;
  std::string_view enteredSourceLine, highResistance, lowResistance, loadResistance;
  std::string_view sourceSuits, sourceDoesNotSuit;
  std::string_view lossAt, dissipationHeading, everyElementQ, inductorsQ, capacitorsQ;
  std::string_view resonatorsQ, resonatorsOwnQ, qEquals, qlEquals, colon;
  std::string_view estimateLine, estimateFormula, estimateOwnFormula, estimateBandFormula,
      estimateBandOwnFormula, relativeBandwidth, relativeBandwidthMeaning;
  std::string_view exactLine, exactAtZero, exactAtInfinity, exactAt;
  std::string_view halfPowerLine, halfPowerNone, rippleLine, dropLine, attenuationAt;
  std::string_view passbandLossLine, returnLossLine, swrText, harmonicAt;
  // The values outside what one can buy or wind (ImpracticalValuesOf).
  std::string_view hardToBuild, belowValue, aboveValue;
  std::string_view ownLadder;         // the heading of a ladder of one's own values
  std::string_view chosenInductance;  // of the resonators of --resonator-nh
  std::string_view leastInductor, mostInductor, leastCapacitor, mostCapacitor;
  std::string_view checkHeading, checkFromCurrent, checkFromVoltage, checkFromEntered;
  std::string_view checkAgrees, checkDiffers, checkEdge, checkFound, checkRipple;
  std::string_view checkTransfer;
  std::string_view noEstimate;
  std::string_view cutoffAtHalfPower, cutoffAtRippleEdge;
  std::string_view sensitivityHeading, sensitivityColumns, sensitivityLegend;
  std::string_view standardDesignHeading, fixedCapacitors, fixedInductors, fixedAll;
  // Which ladder an output shows (LadderValuesText).
  std::string_view ladderDesigned, ladderGiven, ladderSnappedTo, ladderOptimised, ladderWound,
      ladderCoilModels;
  std::string_view standardDesignColumns, optimisedColumn;
  std::string_view deviationLine, deviationSnapped, deviationSolved, deviationOptimised;
  std::string_view maskDeviationLine;
  std::string_view allocationLine, allocationNone, allocationNoneHelps, allocationYield,
      allocationArrow;
  std::string_view allocationReached, allocationNotReached;
  std::string_view seriesHeading, seriesColumns, notBuildable, directConnection;
  std::string_view ladderNotBuildable, comparisonColumns, percentSign;
  // The comparison's columns of the ladder to build, and its rows beyond the
  // figures of a response (the greatest passband loss is spreadPassbandLoss).
  std::string_view builtColumns, rowReturnLoss, rowAtMask;
  // The windings of --inductors toroid:CORE.
  std::string_view windingHeading, windingAl, windingAlUnit, windingCalibrated, windingColumns,
      windingWireColumns, windingSolved, airHeading, airHeadingUnit, airColumns, airOutOfReach,
      airSheet, windingFewTurns, windingDoesNotFit, windingCopperOnly, airSelfColumns, windingNone,
      airAnalysed;
  // The parts' stresses and ratings at --power.
  std::string_view ratingHeading, ratingWatts, ratingVswr, ratingWorstPhase, ratingColumns,
      ratingHarmonic, ratingHarmonicDbc, ratingNoteParts, ratingNoteFlux, ratingWireTooThin,
      ratingFluxAbove, ratingAboveRatings, ratingBeyondWire, ratingGauss, ratingOfLimit,
      ratingColumn, ratingVolts;
  std::string_view toleranceHeading, toleranceTrials, toleranceSeed, toleranceColumns,
      toleranceInductors;
  std::string_view spreadPassbandLoss, spreadRipple, spreadDrop, spreadLowerHalfPower,
      spreadUpperHalfPower, spreadAttenuation;
  std::string_view yieldLine, maskLine, maskFrom, maskTo, maskNotAbove, maskAttenuation, maskAt;
  std::string_view orderLine, orderAt, orderEquals, orderChosen, orderMeets, orderFallsShort;
  std::string_view orderTableLine, orderMoreThan;
  std::string_view refinedHeading, refinedConverged, refinedSteps, refinedNotConverged;
  std::string_view refinedColumns, refinedFigureColumns, refinedCheckHeading, refinedSpread;
  // The part models.
  std::string_view partsInductors, partsCapacitors, partIdeal, qAt;
  std::string_view lawConstant, lawResistance, lawSquareRoot, selfResonance, measuredPart;
  std::string_view rangeTo, figuresWithin, whereMeasured, outsideMeasured;
  std::string_view resonancesAbove, resonancesBelow, resonancesAll;
};

// UTF-8 texts as they are.
inline std::string Utf8AsItIs(std::string_view text) {
  // Has the signature of Utf8FromCp866, so that a caller converts through the table's pointer
  // without asking for the language. The result is a copy and does not depend on the life of the
  // view.
  return std::string(text);
}

// Designated initialisers have to follow the order in which the struct declares its fields, or the
// table does not compile. A field left out does compile: a text becomes empty, and utf8, report or
// ladder becomes a null pointer. A new text therefore needs its field and an entry at the same
// place in both tables, besides its constant here. Names such as kMHz and kRippleLine come from
// the included headers, so a change to them can reach further than the summary.
inline constexpr SummaryTexts kRussianSummary{
    .utf8 = Utf8FromCp866,
    .report = &kRussianSummaryReportWording,
    .ladder = &kRussianLadderWording,
    .butterworth = kButterworthName,
    .chebyshev = kChebyshevName,
    .variant1 = kVariant1,
    .variant2 = kVariant2,
    .mhz = kMHz,
    .db = kDb,
    .ohm = kOhm,
    .picofarad = kPicofarad,
    .nanohenry = kNanohenry,
    .infinity = kInfinityText,
    .analysisHeading = kAnalysisHeading,
    .capacitorQLabel = kCapacitorQLabel,
    .notBuildableVariant = kNotBuildableVariant,
    .madeForCurrentSource = kMadeForCurrentSource,
    .madeForVoltageSource = kMadeForVoltageSource,
    .madeForEnteredSource = kMadeForEnteredSource,
    .enteredSourceLine = kEnteredSourceLine,
    .highResistance = kHighResistance,
    .lowResistance = kLowResistance,
    .loadResistance = kLoadResistance,
    .sourceSuits = kSourceSuits,
    .sourceDoesNotSuit = kSourceDoesNotSuit,
    .lossAt = kLossAt,
    .dissipationHeading = kDissipationHeading,
    .everyElementQ = kEveryElementQ,
    .inductorsQ = kInductorsQ,
    .capacitorsQ = kCapacitorsQ,
    .resonatorsQ = kResonatorsQ,
    .resonatorsOwnQ = kResonatorsOwnQ,
    .qEquals = kQEquals,
    .qlEquals = kQLEquals,
    .colon = kColon,
    .estimateLine = kEstimateLine,
    .estimateFormula = kEstimateFormula,
    .estimateOwnFormula = kEstimateOwnFormula,
    .estimateBandFormula = kEstimateBandFormula,
    .estimateBandOwnFormula = kEstimateBandOwnFormula,
    .relativeBandwidth = kRelativeBandwidth,
    .relativeBandwidthMeaning = kRelativeBandwidthMeaning,
    .exactLine = kExactLine,
    .exactAtZero = kExactAtZero,
    .exactAtInfinity = kExactAtInfinity,
    .exactAt = kExactAt,
    .halfPowerLine = kHalfPowerLine,
    .halfPowerNone = kHalfPowerNone,
    .rippleLine = kRippleLine,
    .dropLine = kDropLine,
    .attenuationAt = kAttenuationAt,
    .passbandLossLine = kPassbandLossLine,
    .returnLossLine = kReturnLossLine,
    .swrText = kSwrText,
    .harmonicAt = kHarmonicAt,
    .hardToBuild = kHardToBuild,
    .belowValue = kBelowValue,
    .aboveValue = kAboveValue,
    .ownLadder = kOwnLadder,
    .chosenInductance = kChosenInductance,
    .leastInductor = kLeastInductor,
    .mostInductor = kMostInductor,
    .leastCapacitor = kLeastCapacitor,
    .mostCapacitor = kMostCapacitor,
    .checkHeading = kCheckHeading,
    .checkFromCurrent = kCheckFromCurrent,
    .checkFromVoltage = kCheckFromVoltage,
    .checkFromEntered = kCheckFromEntered,
    .checkAgrees = kCheckAgrees,
    .checkDiffers = kCheckDiffers,
    .checkEdge = kCheckEdge,
    .checkFound = kCheckFound,
    .checkRipple = kCheckRipple,
    .checkTransfer = kCheckTransfer,
    .noEstimate = kNoEstimate,
    .cutoffAtHalfPower = kCutoffAtHalfPower,
    .cutoffAtRippleEdge = kCutoffAtRippleEdge,
    .sensitivityHeading = kSensitivityHeading,
    .sensitivityColumns = kSensitivityColumns,
    .sensitivityLegend = kSensitivityLegend,
    .standardDesignHeading = kStandardDesignHeading,
    .fixedCapacitors = kFixedCapacitors,
    .fixedInductors = kFixedInductors,
    .fixedAll = kFixedAll,
    .ladderDesigned = kLadderDesigned,
    .ladderGiven = kLadderGiven,
    .ladderSnappedTo = kLadderSnappedTo,
    .ladderOptimised = kLadderOptimised,
    .ladderWound = kLadderWound,
    .ladderCoilModels = kLadderCoilModels,
    .standardDesignColumns = kStandardDesignColumns,
    .optimisedColumn = kOptimisedColumn,
    .deviationLine = kDeviationLine,
    .deviationSnapped = kDeviationSnapped,
    .deviationSolved = kDeviationSolved,
    .deviationOptimised = kDeviationOptimised,
    .maskDeviationLine = kMaskDeviationLine,
    .allocationLine = kAllocationLine,
    .allocationNone = kAllocationNone,
    .allocationNoneHelps = kAllocationNoneHelps,
    .allocationYield = kAllocationYield,
    .allocationArrow = kAllocationArrow,
    .allocationReached = kAllocationReached,
    .allocationNotReached = kAllocationNotReached,
    .seriesHeading = kSeriesHeading,
    .seriesColumns = kSeriesColumns,
    .notBuildable = kNotBuildable,
    .directConnection = kDirectConnection,
    .ladderNotBuildable = kLadderNotBuildable,
    .comparisonColumns = kComparisonColumns,
    .percentSign = kPercentSign,
    .builtColumns = kBuiltColumns,
    .rowReturnLoss = kRowReturnLoss,
    .rowAtMask = kRowAtMask,
    .windingHeading = kWindingHeading,
    .windingAl = kWindingAl,
    .windingAlUnit = kWindingAlUnit,
    .windingCalibrated = kWindingCalibrated,
    .windingColumns = kWindingColumns,
    .windingWireColumns = kWindingWireColumns,
    .windingSolved = kWindingSolved,
    .airHeading = kAirHeading,
    .airHeadingUnit = kAirHeadingUnit,
    .airColumns = kAirColumns,
    .airOutOfReach = kAirOutOfReach,
    .airSheet = kAirSheet,
    .windingFewTurns = kWindingFewTurns,
    .windingDoesNotFit = kWindingDoesNotFit,
    .windingCopperOnly = kWindingCopperOnly,
    .airSelfColumns = kAirSelfColumns,
    .windingNone = kWindingNone,
    .airAnalysed = kAirAnalysed,
    .ratingHeading = kRatingHeading,
    .ratingWatts = kRatingWatts,
    .ratingVswr = kRatingVswr,
    .ratingWorstPhase = kRatingWorstPhase,
    .ratingColumns = kRatingColumns,
    .ratingHarmonic = kRatingHarmonic,
    .ratingHarmonicDbc = kRatingHarmonicDbc,
    .ratingNoteParts = kRatingNoteParts,
    .ratingNoteFlux = kRatingNoteFlux,
    .ratingWireTooThin = kRatingWireTooThin,
    .ratingFluxAbove = kRatingFluxAbove,
    .ratingAboveRatings = kRatingAboveRatings,
    .ratingBeyondWire = kRatingBeyondWire,
    .ratingGauss = kRatingGauss,
    .ratingOfLimit = kRatingOfLimit,
    .ratingColumn = kRatingColumn,
    .ratingVolts = kRatingVolts,
    .toleranceHeading = kToleranceHeading,
    .toleranceTrials = kToleranceTrials,
    .toleranceSeed = kToleranceSeed,
    .toleranceColumns = kToleranceColumns,
    .toleranceInductors = kToleranceInductors,
    .spreadPassbandLoss = kSpreadPassbandLoss,
    .spreadRipple = kSpreadRipple,
    .spreadDrop = kSpreadDrop,
    .spreadLowerHalfPower = kSpreadLowerHalfPower,
    .spreadUpperHalfPower = kSpreadUpperHalfPower,
    .spreadAttenuation = kSpreadAttenuation,
    .yieldLine = kYieldLine,
    .maskLine = kMaskLine,
    .maskFrom = kMaskFrom,
    .maskTo = kMaskTo,
    .maskNotAbove = kMaskNotAbove,
    .maskAttenuation = kMaskAttenuation,
    .maskAt = kMaskAt,
    .orderLine = kOrderLine,
    .orderAt = kOrderAt,
    .orderEquals = kOrderEquals,
    .orderChosen = kOrderChosen,
    .orderMeets = kOrderMeets,
    .orderFallsShort = kOrderFallsShort,
    .orderTableLine = kOrderTableLine,
    .orderMoreThan = kOrderMoreThan,
    .refinedHeading = kRefinedHeading,
    .refinedConverged = kRefinedConverged,
    .refinedSteps = kRefinedSteps,
    .refinedNotConverged = kRefinedNotConverged,
    .refinedColumns = kRefinedColumns,
    .refinedFigureColumns = kRefinedFigureColumns,
    .refinedCheckHeading = kRefinedCheckHeading,
    .refinedSpread = kRefinedSpread,
    .partsInductors = kPartsInductors,
    .partsCapacitors = kPartsCapacitors,
    .partIdeal = kPartIdeal,
    .qAt = kQAt,
    .lawConstant = kLawConstant,
    .lawResistance = kLawResistance,
    .lawSquareRoot = kLawSquareRoot,
    .selfResonance = kSelfResonance,
    .measuredPart = kMeasuredPart,
    .rangeTo = kRangeTo,
    .figuresWithin = kFiguresWithin,
    .whereMeasured = kWhereMeasured,
    .outsideMeasured = kOutsideMeasured,
    .resonancesAbove = kResonancesAbove,
    .resonancesBelow = kResonancesBelow,
    .resonancesAll = kResonancesAll,
};

inline constexpr SummaryTexts kEnglishSummary{
    .utf8 = Utf8AsItIs,
    .report = &kEnglishReportWording,
    .ladder = &kEnglishLadderWording,
    .butterworth = "Butterworth",
    .chebyshev = "Chebyshev",
    .variant1 = "Variant 1",
    .variant2 = "Variant 2",
    .mhz = " MHz",
    .db = " dB",
    .ohm = " Ω",
    .picofarad = " pF",
    .nanohenry = " nH",
    .infinity = "inf",
    .analysisHeading = " Response analysis: QL = ",
    .capacitorQLabel = ", QC = ",
    .notBuildableVariant = " NOT BUILDABLE: negative elements ",
    .madeForCurrentSource = " For a current source (high resistance): a shunt branch at the source",
    .madeForVoltageSource = " For a voltage source (low resistance): a series branch at the source",
    .madeForEnteredSource =
        " For the entered source: the coupling at the source is scaled to its resistance ",
    .enteredSourceLine = " Entered source ",
    .highResistance = " is of high resistance: the variant ",
    .lowResistance = " is of low resistance: the variant ",
    .loadResistance = " equals R load: the variant ",
    .sourceSuits = "suits",
    .sourceDoesNotSuit = "does NOT suit",
    .lossAt = " Loss at ",
    .dissipationHeading = " Loss due to finite Q, ",
    .everyElementQ = " on every element:",
    .inductorsQ = " on the inductors, QC = ",
    .capacitorsQ = " on the capacitors:",
    .resonatorsQ = " on the resonators:",
    .resonatorsOwnQ = "on the resonators 1/(1/QL+1/QC), QL = ",
    .qEquals = "Q = ",
    .qlEquals = "QL = ",
    .colon = ":",
    .estimateLine = "   estimate ",
    .estimateFormula = "4.343·(g1+...+gn)/Q",
    .estimateOwnFormula = "4.343·(g1/Q1+...+gn/Qn)",
    .estimateBandFormula = "4.343·(g1+...+gn)/(Q·w)",
    .estimateBandOwnFormula = "4.343·(g1/Q1+...+gn/Qn)/w",
    .relativeBandwidth = ", w = ",
    .relativeBandwidthMeaning = " - relative bandwidth",
    .exactLine = "   exact ",
    .exactAtZero = " dB, at 0 Hz with the element losses at the cutoff",
    .exactAtInfinity = " dB, at infinite frequency with the element losses at the cutoff",
    .exactAt = " dB, at ",
    .halfPowerLine = " -3 dB level: ",
    .halfPowerNone = " none within the search",
    .rippleLine = " Passband ripple ",
    .dropLine = " Passband drop to its edge ",
    .attenuationAt = " Attenuation at ",
    .passbandLossLine = " Passband loss at most ",
    .returnLossLine = " Passband return loss at least ",
    .swrText = " dB, SWR ",
    .harmonicAt = " Attenuation at the harmonic ",
    .hardToBuild = " Hard to build: ",
    .belowValue = ", below ",
    .aboveValue = ", above ",
    .ownLadder = " A ladder of its own values; the figures and the check are against the design:",
    .chosenInductance =
        " Coupled resonators of the chosen inductance (--resonator-nh), of the design:",
    .leastInductor = "1 nH",
    .mostInductor = "10 mH",
    .leastCapacitor = "1 pF",
    .mostCapacitor = "10 uF",
    .checkHeading = " Lossless check",
    .checkFromCurrent = " from an ideal current source",
    .checkFromVoltage = " from an ideal voltage source",
    .checkFromEntered = " from the entered source ",
    .checkAgrees = ": agrees with the asked response",
    .checkDiffers = ": DIFFERS from the asked response",
    .checkEdge = "   at ",
    .checkFound = " dB, asked ",
    .checkRipple = "   ripple ",
    .checkTransfer = "   the largest difference from the transfer function, down to 80 dB: ",
    .noEstimate = "none (Cohn's sum is for all-pole lowpass, highpass and bandpass ladders)",
    .cutoffAtHalfPower = " The cutoff (band edges) at the 3.01 dB point",
    .cutoffAtRippleEdge = " The cutoff (band edges) at the ripple edge",
    .sensitivityHeading = " Change of the figures for +1 % of each element",
    .sensitivityColumns = "   element    loss dB spread dB -3dB lo % -3dB hi %",
    .sensitivityLegend = "   loss at the reference frequency; attenuation at ",
    .standardDesignHeading = " Standard parts: ",
    .fixedCapacitors = "capacitors at standard values, inductors solved",
    .fixedInductors = "inductors at standard values, capacitors solved",
    .fixedAll = "every part at a standard value",
    .ladderDesigned = "the designed values",
    .ladderGiven = "the values of the ladder file",
    .ladderSnappedTo = "snapped to ",
    .ladderOptimised = ", the best neighbouring values",
    .ladderWound = ", inductors as wound on ",
    .ladderCoilModels =
        ", its air coils with their copper's Q (as sqrt f) and Medhurst's self-resonance",
    .standardDesignColumns = "   element        ideal      snapped       solved",
    .optimisedColumn = "    optimised",
    .deviationLine = "   worst deviation from the ideal response (passband and stopband points): ",
    .deviationSnapped = "snapped ",
    .deviationSolved = ", solved ",
    .deviationOptimised = ", optimised ",
    .maskDeviationLine = "   worst excess over the mask (negative: the margin it is met by): ",
    .allocationLine = " Tighter parts for a yield of ",
    .allocationNone = "none needed",
    .allocationNoneHelps = "none raises it",
    .allocationYield = "   yield ",
    .allocationArrow = " -> ",
    .allocationReached = "",
    .allocationNotReached =
        ", NOT reached: no tighter grade (to 1 %) of any part raises it further",
    .seriesHeading = " Standard values of series ",
    .seriesColumns = "   element   ideal        standard      error",
    .notBuildable = " negative: NOT BUILDABLE",
    .directConnection = " direct connection",
    .ladderNotBuildable =
        " The ladder of standard values cannot be built: it has negative elements",
    .comparisonColumns = "       ideal    standard",
    .percentSign = " %",
    .builtColumns = "       ideal       built",
    .rowReturnLoss = "   Least return loss, dB",
    .rowAtMask = "   --stopband, dB, at ",
    .windingHeading = " Inductors wound on ",
    .windingAl = ", AL ",
    .windingAlUnit = " nH/turn\u00b2 (\u00b1",
    .windingCalibrated = ", AL from a test winding: turns ",
    .windingColumns =
        "   element  wanted, nH  turns     wound    error  with AL's spread, nH    N-1 / N+1, nH",
    .windingWireColumns =
        "   element  wire (one layer)          length, mm  fill        copper Q at ",
    .windingSolved =
        "   capacitors solved against the wound inductors; worst deviation from the ideal "
        "response ",
    .airHeading = " Air-core coils on a form of ",
    .airHeadingUnit = " mm:",
    .airColumns =
        "   element  wanted, nH  turns  length, mm pitch, mm  wire              wire length, mm  "
        "copper Q at ",
    .airOutOfReach =
        ": this form carries no such coil (below one turn four diameters long, or "
        "above what AWG 36 gives in four diameters); take another form",
    .airSheet = "   the current sheet's inductance (Nagaoka); the pitch is set for the value",
    .windingFewTurns = ": few turns; such a winding measures above AL\u00b7N\u00b2",
    .windingDoesNotFit = ": the turns do not lie in one layer even of AWG 36; take a larger core",
    .windingCopperOnly =
        "   copper Q: the wire's loss with the skin effect, not the core's (an upper bound)",
    .airSelfColumns = "   element  self-capacitance, pF (Medhurst)  self-resonance, MHz",
    .windingNone =
        ": no iron powder core whose mix suits the frequency and no air-core form up to 40 mm "
        "carries it; wind it yourself",
    .airAnalysed =
        "   the ladder to build is analysed with each coil's copper Q (as sqrt f) and this "
        "self-resonance; --ql or --parts give your own",
    .ratingHeading = " Parts rated for a source of ",
    .ratingWatts = " W",
    .ratingVswr = ", into a load of SWR ",
    .ratingWorstPhase = " at its worst phase",
    .ratingColumns = "   element   peak V    at MHz    RMS A    at MHz",
    .ratingHarmonic = " At the stopband points, the source at ",
    .ratingHarmonicDbc = " dBc (",
    .ratingNoteParts =
        "   rating: a capacitor's least common voltage at least twice its peak; an inductor's "
        "thinnest wire at 500 circular mils per ampere",
    .ratingNoteFlux =
        "   B: the core's peak flux density; iron powder's limit after Amidon, 57 G at 7 MHz, "
        "as 1/sqrt(f)",
    .ratingWireTooThin = ": the winding's wire is thinner than its current needs",
    .ratingFluxAbove = ": the core's flux density is above the limit of its mix",
    .ratingAboveRatings = ": the peak voltage is above every common rating (30 kV)",
    .ratingBeyondWire = ": the current needs more copper than AWG 14",
    .ratingGauss = " G",
    .ratingOfLimit = " of ",
    .ratingColumn = "  rating",
    .ratingVolts = " V",
    .toleranceHeading = " Spread at a tolerance of ",
    .toleranceTrials = " %, trials ",
    .toleranceSeed = ", seed ",
    .toleranceColumns = "         5 %        50 %        95 %",
    .toleranceInductors = ", inductors ",
    .spreadPassbandLoss = "   Greatest passband loss, dB",
    .spreadRipple = "   Ripple, dB",
    .spreadDrop = "   Passband drop to edge, dB",
    .spreadLowerHalfPower = "   Lower -3 dB level, MHz",
    .spreadUpperHalfPower = "   Upper -3 dB level, MHz",
    .spreadAttenuation = "   Attenuation, dB, at ",
    .yieldLine = " Yield against the mask: ",
    .maskLine = " Mask: passband loss",
    .maskFrom = " from ",
    .maskTo = " to ",
    .maskNotAbove = " at most ",
    .maskAttenuation = " dB, attenuation at least ",
    .maskAt = " dB at ",
    .orderLine = " Order for ",
    .orderAt = " dB at ",
    .orderEquals = ": n = ",
    .orderChosen = " (chosen)",
    .orderMeets = " meets it",
    .orderFallsShort = " does NOT meet it",
    .orderTableLine = " Least n of each response: ",
    .orderMoreThan = "more than ",
    .refinedHeading = " Refined ladder (the lossless response fitted to the band edges and ripple)",
    .refinedConverged = ": converged in ",
    .refinedSteps = " steps",
    .refinedNotConverged = ": did NOT converge; the best found misses its conditions by ",
    .refinedColumns = "   element          designed          refined",
    .refinedFigureColumns = "    designed     refined",
    .refinedCheckHeading = " Lossless check of the refined ladder",
    .refinedSpread = "   passband spread ",
    .partsInductors = "Parts: inductors ",
    .partsCapacitors = "Parts: capacitors ",
    .partIdeal = "ideal",
    .qAt = " at ",
    .lawConstant = ", constant Q",
    .lawResistance = ", constant resistance",
    .lawSquareRoot = ", resistance growing as sqrt(f)",
    .selfResonance = ", self-resonance ",
    .measuredPart = "measured: ",
    .rangeTo = " to ",
    .figuresWithin = " Figures within ",
    .whereMeasured = ", where the measured parts are known",
    .outsideMeasured = "outside the measured range",
    .resonancesAbove = " Self-resonances above the highest stopband point (",
    .resonancesBelow = " Self-resonances BELOW the highest stopband point (",
    .resonancesAll = "): all",
};

// The names of the plotted curves in one language, code page 866.
// The curves: the designed ladder without losses, the standard-part ladder
// without losses ("series E12", then ", solved" or ", optimised" when its
// free parts are solved), the shown ladder with the analysis' losses.
struct CurveNames {
  // Unlike SummaryTexts these names bring no converter. The English ones are taken as code page
  // 866 too, which works because they are plain ASCII, the same bytes in both encodings; an "Ω"
  // among them would be drawn as two wrong characters.
  std::string_view ideal, lossy, standard, solved, optimised;
  // A fit's: the measurement, the nominal ladder, the fitted one.
  std::string_view measured, nominal, fitted;
};

// The legend of a three-port's plot: its transmissions and the common
// port's reflection, code page 866.
struct ThreePortCurveNames {
  // S21 and S31 have two names each. In a diplexer they are the arms, lowpass and highpass; in an
  // absorptive filter they are the path through the filter and the part that goes into the
  // termination, through and absorbed. The labels hold the port numbers as plain text, so a curve
  // must be given the name that fits its own pair of ports.
  std::string_view title, lowpass, common, highpass, between, through, absorbed;
};
inline constexpr Cp866String kThreePortTitle{"|S|, dB"};
inline constexpr Cp866String kCurveLowpassArm{"|S21| нижние частоты"};
inline constexpr Cp866String kCurveCommonPort{"|S11| общий порт"};
inline constexpr Cp866String kCurveHighpassArm{"|S31| верхние частоты"};
inline constexpr Cp866String kCurveBetweenArms{"|S32| между плечами"};
inline constexpr Cp866String kCurveThrough{"|S21| фильтр"};
inline constexpr Cp866String kCurveAbsorbed{"|S31| в нагрузку"};
inline constexpr ThreePortCurveNames kRussianThreePortCurves{.title = kThreePortTitle,
                                                             .lowpass = kCurveLowpassArm,
                                                             .common = kCurveCommonPort,
                                                             .highpass = kCurveHighpassArm,
                                                             .between = kCurveBetweenArms,
                                                             .through = kCurveThrough,
                                                             .absorbed = kCurveAbsorbed};
inline constexpr ThreePortCurveNames kEnglishThreePortCurves{.title = "|S|, dB",
                                                             .lowpass = "|S21| lowpass",
                                                             .common = "|S11| common port",
                                                             .highpass = "|S31| highpass",
                                                             .between = "|S32| between arms",
                                                             .through = "|S21| filter",
                                                             .absorbed = "|S31| termination"};

inline constexpr CurveNames kRussianCurves{.ideal = kCurveIdeal,
                                           .lossy = kCurveLossy,
                                           .standard = kCurveStandard,
                                           .solved = kCurveSolved,
                                           .optimised = kCurveOptimised,
                                           .measured = kCurveMeasured,
                                           .nominal = kCurveNominal,
                                           .fitted = kCurveFitted};
inline constexpr CurveNames kEnglishCurves{.ideal = "ideal",
                                           .lossy = "lossy",
                                           .standard = "series ",
                                           .solved = ", solved",
                                           .optimised = ", optimised",
                                           .measured = "measured",
                                           .nominal = "nominal",
                                           .fitted = "fitted"};

// Anything but Russian gets English, so a language added to SummaryLanguage would be shown in
// English without a warning, here and in the two functions below, until each is given a case. The
// reference is to a table that lives as long as the program and can be kept.
inline constexpr const SummaryTexts& SummaryTextsOf(SummaryLanguage language) {
  return language == SummaryLanguage::Russian ? kRussianSummary : kEnglishSummary;
}

inline constexpr const ThreePortCurveNames& ThreePortCurveNamesOf(SummaryLanguage language) {
  return language == SummaryLanguage::Russian ? kRussianThreePortCurves : kEnglishThreePortCurves;
}

// Tests the language just as SummaryTextsOf does, so that a plot's legend and the summary beside
// it are in the same language.
inline constexpr const CurveNames& CurveNamesOf(SummaryLanguage language) {
  return language == SummaryLanguage::Russian ? kRussianCurves : kEnglishCurves;
}

}  // namespace filtr::texts
