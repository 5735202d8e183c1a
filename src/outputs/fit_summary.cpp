#include "outputs/fit_summary.hpp"

#include <algorithm>
#include <vector>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "model/element_name.hpp"
#include "outputs/fit_records.hpp"
#include "outputs/part_text.hpp"
#include "outputs/summary_texts.hpp"

namespace filtr {

namespace {

struct FitTexts {
  std::string_view heading, toVariant, points, belowFloor, columns, undetermined, off;
  std::string_view qInductors, qCapacitors, qEach, strays, across, inSeries, noStrays, residual,
      explains, doesNotExplain, notConverged, offParts, noneOff;
  std::string_view changesHeading, changesTarget, changesNone, changesNeedless, meets;
  std::string_view turns, spread, replace, parallel, apparent, apparentTurns, turnCount;
};

constexpr FitTexts kEnglish{
    .heading = " Fit of ",
    .toVariant = " to variant ",
    .points = " points, ",
    .belowFloor = " below the floor of ",
    .columns = "   element        nominal         fitted  deviation  std error  tolerance",
    .undetermined = "   undetermined: the measured band does not show it",
    .off = "  off",
    .qInductors = " Q of the inductors ",
    .qCapacitors = ", of the capacitors ",
    .qEach = " Q of each part:",
    .strays = " Strays:",
    .across = " across",
    .inSeries = " in series",
    .noStrays = " none shows",
    .residual = " Residual ",
    .explains = " dB rms of |S21|: the fit explains the measurement",
    .doesNotExplain =
        " dB rms of |S21|: the fit does not explain the measurement; a part missing, swapped "
        "or shorted shows so, so check the build before trusting the values",
    .notConverged = " The fit did not come to rest; the figures are its best point",
    .offParts = " Off (beyond their tolerance and twice their standard error):",
    .noneOff = " No part is off its tolerance",
    .changesHeading = " What to change (worst deviation from the designed response as built ",
    .changesTarget = " dB, the target ",
    .changesNone = "   no change of one part or two does better",
    .changesNeedless = "   none: the ladder as built meets the target",
    .meets = "  meets the target",
    .turns = ": wind ",
    .spread = ": spread or compress its turns to ",
    .replace = ": put in ",
    .parallel = ": add in parallel ",
    .apparent = " (it measures as ",
    .apparentTurns = " turns of its core's AL)",
    .turnCount = " turns",
};

constexpr FitTexts kRussian{
    .heading = " Подгонка ",
    .toVariant = " к варианту ",
    .points = " точек, ",
    .belowFloor = " ниже порога ",
    .columns = "   элемент      номинал      найдено  отклонение  ст. ошибка  допуск",
    .undetermined = "   не определён: измеренная полоса его не показывает",
    .off = "  вне допуска",
    .qInductors = " Добротность катушек ",
    .qCapacitors = ", конденсаторов ",
    .qEach = " Добротность каждой детали:",
    .strays = " Паразитные:",
    .across = " параллельно",
    .inSeries = " последовательно",
    .noStrays = " не видны",
    .residual = " Остаток ",
    .explains = " dB ср.кв. по |S21|: подгонка объясняет измерение",
    .doesNotExplain =
        " dB ср.кв. по |S21|: подгонка не объясняет измерение; так проявляется недостающая, "
        "перепутанная или замкнутая деталь - проверьте сборку, прежде чем верить значениям",
    .notConverged = " Подгонка не сошлась; цифры - её лучшая точка",
    .offParts = " Вне допуска (больше допуска и двух стандартных ошибок):",
    .noneOff = " Все детали в допуске",
    .changesHeading = " Что изменить (наибольшее отклонение от расчётной характеристики сейчас ",
    .changesTarget = " dB, цель ",
    .changesNone = "   ни одна замена одной или двух деталей не улучшает",
    .changesNeedless = "   ничего: собранная лестница достигает цели",
    .meets = "  достигает цели",
    .turns = ": намотать ",
    .spread = ": раздвинуть или сжать витки до ",
    .replace = ": поставить ",
    .parallel = ": добавить параллельно ",
    .apparent = " (сейчас она как ",
    .apparentTurns = " витков при AL её кольца)",
    .turnCount = " витков",
};

std::string ValueText(const texts::SummaryTexts& s, ElementKind kind, Real value) {
  const bool inductor = kind == ElementKind::Inductor;
  return Concat(TextFromReal(value * (inductor ? kNanoPerUnit : kPicoPerUnit), 11, 4),
                s.utf8(inductor ? s.nanohenry : s.picofarad));
}

std::string QText(const FittedQ& q) {
  std::string text = Concat(std::isinf(q.nominal) ? std::string("inf") : FixedText(q.nominal, 1),
                            " -> ", FixedText(q.fitted, 1));
  if (q.standardErrorPercent)
    AppendAll(text, " (+-", FixedText(*q.standardErrorPercent, 1), " %)");
  return text;
}

std::string_view ActionText(const FitTexts& t, ChangeAction action) {
  switch (action) {
    case ChangeAction::Turns:
      return t.turns;
    case ChangeAction::Spread:
      return t.spread;
    case ChangeAction::Replace:
      return t.replace;
    case ChangeAction::Parallel:
      break;
  }
  return t.parallel;
}

// The strays found, when they were looked for: a capacitance across an
// inductor, an inductance in series with a capacitor.
void AddStrays(std::string& out, const FitTexts& t, const texts::SummaryTexts& s, const FitRun& f,
               const std::vector<std::size_t>& order) {
  if (f.fit.elements.empty() || !f.fit.elements.front().stray)
    return;
  std::string line;
  for (const std::size_t i : order) {
    const FittedElement& e = f.fit.elements[i];
    if (!e.strayStandardError)
      continue;
    const bool inductor = e.kind == ElementKind::Inductor;
    AppendAll(line, line.empty() ? " " : ", ", ElementName(e.kind, e.number), " ",
              FixedText(*e.stray * (inductor ? kPicoPerUnit : kNanoPerUnit), 2), " (+-",
              FixedText(*e.strayStandardError * (inductor ? kPicoPerUnit : kNanoPerUnit), 2), ")",
              s.utf8(inductor ? s.picofarad : s.nanohenry), inductor ? t.across : t.inSeries);
  }
  AppendAll(out, t.strays, line.empty() ? t.noStrays : line, "\n");
}

// What an edit makes of its part, in the table's language.
std::string TargetText(const FitTexts& t, const texts::SummaryTexts& s, const PartEdit& e) {
  if (e.action == ChangeAction::Turns)
    return Concat(std::to_string(e.turns), t.turnCount);
  const bool inductor = e.kind == ElementKind::Inductor;
  const Real value = e.action == ChangeAction::Parallel ? e.added : e.value;
  return Concat(SignificantText(value * (inductor ? kNanoPerUnit : kPicoPerUnit), 6),
                s.utf8(inductor ? s.nanohenry : s.picofarad));
}

// Each change, the best first, with the deviation it leaves.
void AddChanges(std::string& out, const FitTexts& t, const texts::SummaryTexts& s,
                const ChangePlan& plan) {
  AppendAll(out, t.changesHeading, FixedText(plan.builtDeviationDb, 2), t.changesTarget,
            FixedText(plan.targetDb, 2), " dB):\n");
  if (plan.changes.empty())
    AppendAll(out, plan.builtDeviationDb <= plan.targetDb ? t.changesNeedless : t.changesNone,
              "\n");
  for (const PartChange& c : plan.changes) {
    std::string line = "  ";
    for (const PartEdit& e : c.edits) {
      AppendAll(line, line.size() > 2 ? "; " : " ", ElementName(e.kind, e.number),
                ActionText(t, e.action), TargetText(t, s, e));
      if (e.action == ChangeAction::Turns)
        AppendAll(line, t.apparent, FixedText(e.apparentTurns, 1), t.apparentTurns);
    }
    AppendAll(out, line, "  -> ", FixedText(c.deviationDb, 2), " dB", c.meets ? t.meets : "", "\n");
  }
}

}  // namespace

std::string FitSummary(const FitRun& f, SummaryLanguage language) {
  const FitTexts& t = language == SummaryLanguage::Russian ? kRussian : kEnglish;
  const texts::SummaryTexts& s = texts::SummaryTextsOf(language);
  std::string out =
      Concat(t.heading, f.measuredName, t.toVariant, std::to_string(static_cast<int>(f.variant)),
             " (", s.utf8(LadderValuesText(s, f.nominal)), "): ", std::to_string(f.fit.points),
             t.points, std::to_string(f.fit.belowFloor), t.belowFloor,
             FixedText(f.settings.floorDb, 1), " dB\n", t.columns, "\n");
  // In the order of their names: the capacitors, then the inductors.
  std::vector<std::size_t> order(f.fit.elements.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const FittedElement &x = f.fit.elements[a], &y = f.fit.elements[b];
    return std::pair(x.kind == ElementKind::Inductor, x.number) <
           std::pair(y.kind == ElementKind::Inductor, y.number);
  });
  std::vector<std::string> off;
  for (const std::size_t i : order) {
    const FittedElement& e = f.fit.elements[i];
    const FitJudgement& j = f.judgements[i];
    std::string name = ElementName(e.kind, e.number);
    name.resize(8, ' ');
    if (!e.determined) {
      AppendAll(out, "   ", name, ValueText(s, e.kind, e.nominal), t.undetermined, "\n");
      continue;
    }
    AppendAll(out, "   ", name, ValueText(s, e.kind, e.nominal), ValueText(s, e.kind, e.fitted),
              TextFromReal(e.deviationPercent, 9, 2), " %",
              TextFromReal(e.standardErrorPercent, 9, 2), " %",
              TextFromReal(j.tolerancePercent, 8, 1), " %", j.off ? t.off : "", "\n");
    if (j.off)
      off.push_back(
          Concat(ElementName(e.kind, e.number), " ", FixedText(e.deviationPercent, 2), " %"));
  }
  const bool eachQ = std::any_of(f.fit.elements.begin(), f.fit.elements.end(),
                                 [](const FittedElement& e) { return e.q.has_value(); });
  if (eachQ) {
    out += t.qEach;
    for (const std::size_t i : order) {
      const FittedElement& e = f.fit.elements[i];
      if (!e.q)
        continue;
      AppendAll(out, " ", ElementName(e.kind, e.number), " ", FixedText(*e.q, 1));
      if (e.qStandardErrorPercent)
        AppendAll(out, " (+-", FixedText(*e.qStandardErrorPercent, 1), " %)");
    }
    out += "\n";
  } else {
    AppendAll(out, t.qInductors, QText(f.fit.inductorQ), t.qCapacitors, QText(f.fit.capacitorQ),
              "\n");
  }
  AddStrays(out, t, s, f, order);
  AppendAll(out, t.residual, FixedText(f.fit.residualDb, 3),
            f.fit.explains ? t.explains : t.doesNotExplain, "\n");
  if (!f.fit.converged)
    AppendAll(out, t.notConverged, "\n");
  AddChanges(out, t, s, f.changes);
  if (off.empty()) {
    AppendAll(out, t.noneOff, "\n");
  } else {
    out += t.offParts;
    for (const std::string& part : off)
      AppendAll(out, " ", part);
    out += "\n";
  }
  return out;
}

}  // namespace filtr
