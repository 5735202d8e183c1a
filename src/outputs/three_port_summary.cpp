/*
 * Writes a three-port run as plain text for a person to read, in English or Russian. The summary
 * picks one set of phrases for the language, then appends to a single string: a heading, each arm
 * as a list of parts, the response figures, and last the tolerance and absorber lines when the run
 * has them. Values come from the run in base units and are scaled only as they are printed. The
 * helpers for optional parts dereference without testing, so the tests are made before they are
 * called.
 */
#include "outputs/three_port_summary.hpp"

#include <cmath>

#include "analysis/standard_series.hpp"
#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "model/element_name.hpp"
#include "outputs/design_summary.hpp"
#include "outputs/summary_texts.hpp"
#include "outputs/three_port_records.hpp"

namespace filtr {

namespace {

// The phrases are fragments that numbers are set between, so each carries its own spaces and
// punctuation, and a change to one must still fit its neighbours. Both languages fill the same
// members, with designators in the order declared here, as C++20 requires. A member left out of a
// table would be an empty view, and its phrase would vanish from the text without an error.
struct ThreePortTexts {
  std::string_view diplexer, absorptiveLowpass, absorptiveHighpass, sections, crossover;
  std::string_view lowpassArm, highpassArm, toPort, endsInTermination, commonPort, farPort;
  std::string_view series, shunt, qLine, qCapacitors;
  std::string_view crossoverFound, crossoverLoss, worstReturnLoss, at, octave, octaveHigh;
  std::string_view selfCheck, termination, inHighpass, inLowpass, absorbsWhere, ofAvailable,
      atPower, withHarmonic, rateIt, aboveRatings, watts;
  std::string_view wound, designedFigures, tolerance, trials, percentiles, crossoverSpread, mask,
      maskLoss, maskAt, maskAnd, yield;
};

constexpr ThreePortTexts kEnglish{
    .diplexer = " diplexer",
    .absorptiveLowpass = " absorptive lowpass filter",
    .absorptiveHighpass = " absorptive highpass filter",
    .sections = ", n = ",
    .crossover = " Crossover frequency  ",
    .lowpassArm = " Lowpass arm",
    .highpassArm = " Highpass arm",
    .toPort = ": common port to port ",
    .endsInTermination = ": common port to the termination",
    .commonPort = " Common port, R source = ",
    .farPort = " R load = ",
    .series = "  series",
    .shunt = "  shunt",
    .qLine = " Response analysis: QL = ",
    .qCapacitors = ", QC = ",
    .crossoverFound = " Crossover (|S21| = |S31|) at ",
    .crossoverLoss = ", each arm's loss there ",
    .worstReturnLoss = " Common port's return loss from 0.05 to 20 times the crossover at least ",
    .at = " at ",
    .octave = " Lowpass arm's loss at twice the crossover ",
    .octaveHigh = ", highpass arm's at half of it ",
    .selfCheck = " Self-check: each arm's transfer is its prototype's within ",
    .termination = " Termination: ",
    .inHighpass = " at the end of the highpass arm; at ",
    .inLowpass = " at the end of the lowpass arm; at ",
    .absorbsWhere = ", the filter's passband edge, it takes ",
    .ofAvailable = " % of the available power",
    .atPower = " At ",
    .withHarmonic = ", and of the harmonic ",
    .rateIt = "; rate it ",
    .aboveRatings = "; more than every common rating",
    .watts = " W",
    .wound = "wound",
    .designedFigures = " Designed values: the common port's return loss at least ",
    .tolerance = " Tolerance +-",
    .trials = " %, trials ",
    .percentiles = ": the common port's worst return loss (5 / 50 / 95 %) ",
    .crossoverSpread = " Crossover (5 / 50 / 95 %) ",
    .mask = " Mask: return loss at least ",
    .maskLoss = " dB, each arm's loss at least ",
    .maskAt = " dB at ",
    .maskAnd = " and ",
    .yield = ": yield ",
};

constexpr ThreePortTexts kRussian{
    .diplexer = " диплексер",
    .absorptiveLowpass = " поглощающий фильтр нижних частот",
    .absorptiveHighpass = " поглощающий фильтр верхних частот",
    .sections = ", n = ",
    .crossover = " Частота раздела  ",
    .lowpassArm = " Плечо нижних частот",
    .highpassArm = " Плечо верхних частот",
    .toPort = ": от общего порта к порту ",
    .endsInTermination = ": от общего порта к нагрузке внутри",
    .commonPort = " Общий порт, R источника = ",
    .farPort = " R нагрузки = ",
    .series = "  последовательно",
    .shunt = "  параллельно",
    .qLine = " Анализ: QL = ",
    .qCapacitors = ", QC = ",
    .crossoverFound = " Раздел (|S21| = |S31|) на ",
    .crossoverLoss = ", потери каждого плеча там ",
    .worstReturnLoss = " Обратные потери общего порта от 0.05 до 20 частот раздела не менее ",
    .at = " на ",
    .octave = " Потери плеча нижних частот на удвоенной частоте раздела ",
    .octaveHigh = ", верхних - на половинной ",
    .selfCheck = " Проверка: передача каждого плеча совпадает с прототипом в пределах ",
    .termination = " Нагрузка: ",
    .inHighpass = " в конце плеча верхних частот; на ",
    .inLowpass = " в конце плеча нижних частот; на ",
    .absorbsWhere = ", на краю полосы пропускания фильтра, она берёт ",
    .ofAvailable = " % доступной мощности",
    .atPower = " При ",
    .withHarmonic = ", и от гармоники ",
    .rateIt = "; мощность резистора ",
    .aboveRatings = "; больше всех обычных номиналов",
    .watts = " Вт",
    .wound = "намотано",
    .designedFigures = " Расчётные значения: обратные потери общего порта не менее ",
    .tolerance = " Допуск +-",
    .trials = " %, испытаний ",
    .percentiles = ": наименьшие обратные потери общего порта (5 / 50 / 95 %) ",
    .crossoverSpread = " Частота раздела (5 / 50 / 95 %) ",
    .mask = " Маска: обратные потери не менее ",
    .maskLoss = " dB, потери каждого плеча не менее ",
    .maskAt = " dB на ",
    .maskAnd = " и ",
    .yield = ": выход годных ",
};

constexpr const char* kRule = "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";

// Both diplexer kinds leave the switch and share the text after it. There is no default label, so
// a compiler can warn when a new kind is not listed; until it is given a case, such a kind would
// be called a diplexer.
std::string_view KindText(const ThreePortTexts& t, ThreePortKind kind) {
  switch (kind) {
    case ThreePortKind::AbsorptiveLowpass:
      return t.absorptiveLowpass;
    case ThreePortKind::AbsorptiveHighpass:
      return t.absorptiveHighpass;
    case ThreePortKind::Diplexer:
    case ThreePortKind::BandDiplexer:
      break;
  }
  return t.diplexer;
}

// Six decimals of a megahertz resolve 1 Hz: 14200000 Hz gives 14.200000, followed by the unit.
std::string Mhz(const texts::SummaryTexts& s, Real hertz) {
  return Concat(FixedText(hertz / kHertzPerMHz, 6), s.utf8(s.mhz));
}

// Element values are held in henries and farads, and the kind decides both the scale and the unit,
// which must change together. An inductor of 2.2e-7 H is scaled to 220 nH; whatever is not an
// inductor is scaled to picofarads.
std::string ValueText(const texts::SummaryTexts& s, const LadderElement& e) {
  const bool inductor = e.kind == ElementKind::Inductor;
  return Concat(TextFromReal(e.value * (inductor ? kNanoPerUnit : kPicoPerUnit), 8, 1),
                s.utf8(inductor ? s.nanohenry : s.picofarad));
}

// An arm from the common port: each element, in series or shunt; with a
// series, its designed value and then the standard one.
void AddArm(std::string& out, const ThreePortTexts& t, const texts::SummaryTexts& s,
            const ThreePortArm& arm, const std::optional<StandardSeries>& series,
            Real crossoverHertz, const std::optional<PowerSpec>& power) {
  // The heading is chosen by comparing the arm's name with the text "lowpass", so the spelling in
  // ArmsOf matters here: any other name is headed as the highpass arm. An absorbing arm gets no
  // port name, since its phrase already ends with the termination.
  AppendAll(out, "\n", arm.name == "lowpass" ? t.lowpassArm : t.highpassArm,
            arm.absorbs ? t.endsInTermination : t.toPort, arm.absorbs ? "" : arm.port, "\n", kRule,
            "\n", t.commonPort, TextFromReal(arm.ladder->sourceOhms, 7, 1), s.utf8(s.ohm), "\n\n");
  const auto branches = arm.ladder->branches();
  // Branches are stored from the far port, so the index runs down to print them from the common
  // port. The test compares before it decrements, which suits an unsigned index: three branches
  // give 2, 1, 0, and an empty ladder gives no pass at all.
  for (std::size_t i = branches.size(); i-- > 0;) {
    const LadderBranch& b = branches[i];
    const LadderElement& e = b.elements()[0];
    // The designed ladder is read at the same index as the built one, so both must have the same
    // branches in the same order. Without a designed ladder the built element is itself the
    // designed one.
    const LadderElement& designed = arm.designed ? arm.designed->branches()[i].elements()[0] : e;
    AppendAll(out, " ", ElementName(e.kind, e.number), " = ", ValueText(s, designed));
    const bool wound = e.kind == ElementKind::Inductor && !arm.windings->empty();
    // A winding takes precedence over the series. With both, an inductor shows its designed value
    // and then the wound one, and a capacitor its designed value and then the standard one; with
    // neither, a part shows one value only.
    if (wound)
      AppendAll(out, "  ", t.wound, ValueText(s, e));
    else if (series)
      AppendAll(out, "  ", SeriesName(*series), ValueText(s, e));
    AppendAll(out, b.placement == BranchPlacement::Series ? t.series : t.shunt, "\n");
  }
  AppendAll(out, "\n", t.farPort, TextFromReal(arm.ladder->loadOhms, 7, 1), s.utf8(s.ohm), "\n",
            kRule, "\n");
  // The table takes a single core for the whole arm, that of the first winding, so the test for an
  // empty list must come before front().
  if (!arm.windings->empty()) {
    for (const std::string& line :
         WindingTableLines(s, crossoverHertz, arm.windings->front().winding.core, *arm.windings))
      AppendAll(out, s.utf8(line), "\n");
  }
  // Ratings are printed only when there is a power to show them at, because the table needs the
  // value inside the optional as well as the list.
  if (power && !arm.ratings->empty()) {
    for (const std::string& line : RatingTableLines(s, *power, *arm.ratings))
      AppendAll(out, s.utf8(line), "\n");
  }
}

// Ideal parts have an infinite Q, which is written as "inf" here and does not reach the
// fixed-decimal formatting.
std::string QText(Real q) {
  return std::isinf(q) ? std::string("inf") : FixedText(q, 1);
}

// Must be called only when run.absorber is set. The termination sits at the end of the arm
// opposite to the filter's own, so an absorptive lowpass names the highpass arm. The fraction is
// scaled to per cent here: 0.5 is printed as 50.000.
void AddAbsorber(std::string& out, const ThreePortTexts& t, const texts::SummaryTexts& s,
                 const ThreePortRun& run) {
  const AbsorberFigures& a = *run.absorber;
  AppendAll(out, t.termination, FixedText(run.parameters.ohms, 1), s.utf8(s.ohm),
            run.parameters.kind == ThreePortKind::AbsorptiveLowpass ? t.inHighpass : t.inLowpass,
            Mhz(s, a.edgeHertz), t.absorbsWhere, FixedText(a.absorbedFraction * 100, 3),
            t.ofAvailable, "\n");
  // Without watts the text ends after the share of power. With them, the request's power is
  // dereferenced untested, so whoever fills a.watts must have had a power in the request.
  if (!a.watts)
    return;
  AppendAll(out, t.atPower, FixedText(run.request.build.power->availableWatts, 1), t.watts, ": ",
            FixedText(*a.watts, 3), t.watts);
  if (a.harmonicWatts)
    AppendAll(out, t.withHarmonic, FixedText(*a.harmonicWatts, 3), t.watts);
  // The line begun with the power has no line break yet, and both branches supply it. Watts are
  // known by now, so a missing rating can only mean that the load is above every common one, not
  // that no power was given.
  if (a.ratedWatts)
    AppendAll(out, t.rateIt, SignificantText(*a.ratedWatts, 4), t.watts, "\n");
  else
    AppendAll(out, t.aboveRatings, "\n");
}

// The scale is applied to each percentile before rounding, so a spread in hertz can be printed in
// MHz: 9.9e6, 10e6 and 10.1e6 with six decimals and a scale of 1e-6 give 9.900000 / 10.000000 /
// 10.100000.
std::string Spread(const Percentiles& p, int decimals, Real scale = 1) {
  return Concat(FixedText(p.p5 * scale, decimals), " / ", FixedText(p.p50 * scale, decimals), " / ",
                FixedText(p.p95 * scale, decimals));
}

// Needs both run.tolerance, the result, and the tolerance in the request, from which the
// percentage is printed; neither is tested here.
void AddTolerance(std::string& out, const ThreePortTexts& t, const texts::SummaryTexts& s,
                  const ThreePortRun& run) {
  const ThreePortTolerance& r = *run.tolerance;
  AppendAll(out, t.tolerance, FixedText(run.request.build.tolerance->percent, 1), t.trials,
            std::to_string(r.trials), t.percentiles, Spread(r.worstReturnLossDb, 2), s.utf8(s.db),
            "\n", t.crossoverSpread, Spread(r.crossoverHertz, 6, 1 / kHertzPerMHz), s.utf8(s.mhz),
            "\n");
  // The yield counts trials that meet a mask, so the mask line needs both the mask and the yield,
  // and is left out when either is absent.
  if (!run.mask || !r.yieldPercent)
    return;
  // The highpass arm is held to the same loss at the mirror of the lowpass arm's frequency about
  // the crossover, mirrored as a ratio and not as a difference. With a crossover of 10 MHz and a
  // lowpass stop frequency of 20 MHz it is 10 · 10 / 20 = 5 MHz, an octave away on either side.
  const Real image =
      run.parameters.crossoverHertz * run.parameters.crossoverHertz / run.mask->lowpassStopHertz;
  AppendAll(out, t.mask, FixedText(run.mask->minReturnLossDb, 2), t.maskLoss,
            FixedText(run.mask->minArmLossDb, 2), t.maskAt, Mhz(s, run.mask->lowpassStopHertz),
            t.maskAnd, Mhz(s, image), t.yield, FixedText(*r.yieldPercent, 1), " %\n");
}

}  // namespace

std::string ThreePortSummary(const ThreePortRun& run, SummaryLanguage language) {
  const ThreePortTexts& t = language == SummaryLanguage::Russian ? kRussian : kEnglish;
  const texts::SummaryTexts& s = texts::SummaryTextsOf(language);
  const ThreePortFigures& f = run.figures;
  // Any response other than Butterworth is named Chebyshev, so a further response kind would need
  // its own case here.
  const std::string_view response =
      run.parameters.response == ResponseKind::Butterworth ? s.butterworth : s.chebyshev;
  std::string out = Concat("\n ", s.utf8(response), KindText(t, run.parameters.kind), t.sections,
                           std::to_string(run.parameters.n), "\n", t.crossover,
                           Mhz(s, run.parameters.crossoverHertz), "\n");
  // The arms' vector is a temporary that lasts for the loop, while what its records point to
  // belongs to the run. The crossover and the power are passed along for the winding and rating
  // tables.
  for (const ThreePortArm& arm : ArmsOf(run))
    AddArm(out, t, s, arm, run.series, run.parameters.crossoverHertz, run.request.build.power);
  // The Q values are read from the lowpass arm's part models, as the field table does, and stand
  // for both arms in the printed line.
  const QualityFactors q{.inductorQ = run.lowModels.inductors().q,
                         .capacitorQ = run.lowModels.capacitors().q};
  // The figures are those with part losses, while the self-check compares lossless arms with their
  // prototypes. Its difference is printed to two significant digits because fixed decimals would
  // show a tiny one, such as 1e-9 dB, as 0.00.
  AppendAll(out, "\n", t.qLine, QText(q.inductorQ), t.qCapacitors, QText(q.capacitorQ), "\n",
            t.crossoverFound, Mhz(s, f.crossoverHertz), t.crossoverLoss,
            FixedText(f.crossoverLossDb, 2), s.utf8(s.db), "\n", t.worstReturnLoss,
            FixedText(f.worstReturnLossDb, 2), s.utf8(s.db), t.at, Mhz(s, f.worstReturnLossHertz),
            "\n", t.octave, FixedText(f.lowAtOctaveDb, 2), s.utf8(s.db), t.octaveHigh,
            FixedText(f.highAtOctaveDb, 2), s.utf8(s.db), "\n", t.selfCheck,
            SignificantText(run.SelfCheckDb(), 2), s.utf8(s.db), "\n");
  // This line is for comparison with the return loss printed above, which belongs to the arms as
  // built; it appears only when the run holds separate figures for the designed values.
  if (run.designedFigures) {
    AppendAll(out, t.designedFigures, FixedText(run.designedFigures->worstReturnLossDb, 2),
              s.utf8(s.db), t.at, Mhz(s, run.designedFigures->worstReturnLossHertz), "\n");
  }
  // This test and the next one guard the dereferences inside AddTolerance and AddAbsorber.
  if (run.tolerance)
    AddTolerance(out, t, s, run);
  if (run.absorber)
    AddAbsorber(out, t, s, run);
  return out;
}

}  // namespace filtr
