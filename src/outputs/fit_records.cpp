#include "outputs/fit_records.hpp"

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "model/element_name.hpp"

namespace filtr {

namespace {

using U = FieldUnit;

FieldValue InUnits(const FittedElementRecord& r, Real value, bool inductor) {
  if ((r.element.kind == ElementKind::Inductor) != inductor)
    return FieldAbsent{};
  return value * (inductor ? kNanoPerUnit : kPicoPerUnit);
}

// A stray in the unit of its kind (pF across an inductor, nH in series with
// a capacitor), absent for the other kind, null when none was looked for.
FieldValue StrayIn(const FittedElementRecord& r, const std::optional<Real>& stray, bool inductor) {
  if ((r.element.kind == ElementKind::Inductor) != inductor)
    return FieldAbsent{};
  if (!stray)
    return FieldNull{};
  return *stray * (inductor ? kPicoPerUnit : kNanoPerUnit);
}

constexpr ResultField<FittedElementRecord> kFittedElement[] = {
    {"name", "element", U::Plain, "the part's name: L1, C2",
     [](const FittedElementRecord& r) -> FieldValue {
       return ElementName(r.element.kind, r.element.number);
     }},
    {"nominalNanohenries", "", U::Plain, "",
     [](const FittedElementRecord& r) { return InUnits(r, r.element.nominal, true); }},
    {"nominalPicofarads", "", U::Plain, "",
     [](const FittedElementRecord& r) { return InUnits(r, r.element.nominal, false); }},
    {"", "nominal", U::Plain, "the value it was built to, H or F",
     [](const FittedElementRecord& r) -> FieldValue { return r.element.nominal; }},
    {"fittedNanohenries", "", U::Plain, "",
     [](const FittedElementRecord& r) { return InUnits(r, r.element.fitted, true); }},
    {"fittedPicofarads", "", U::Plain, "",
     [](const FittedElementRecord& r) { return InUnits(r, r.element.fitted, false); }},
    {"", "fitted", U::Plain, "the value the measurement shows, H or F",
     [](const FittedElementRecord& r) -> FieldValue { return r.element.fitted; }},
    {"deviationPercent", "deviation_percent", U::Plain, "fitted against nominal, per cent",
     [](const FittedElementRecord& r) -> FieldValue { return r.element.deviationPercent; }},
    {"standardErrorPercent", "standard_error_percent", U::Plain,
     "the fit's standard error of the value, per cent",
     [](const FittedElementRecord& r) -> FieldValue { return r.element.standardErrorPercent; }},
    {"fittedQ", "q", U::Plain, "the part's own Q as fitted (fit_q='each'); None: its kind's",
     [](const FittedElementRecord& r) { return OptionalNumber(r.element.q); }},
    {"qStandardErrorPercent", "q_standard_error_percent", U::Plain,
     "that Q's standard error, per cent; None without it",
     [](const FittedElementRecord& r) { return OptionalNumber(r.element.qStandardErrorPercent); }},
    {"strayPicofarads", "", U::Plain, "",
     [](const FittedElementRecord& r) { return StrayIn(r, r.element.stray, true); }},
    {"strayNanohenries", "", U::Plain, "",
     [](const FittedElementRecord& r) { return StrayIn(r, r.element.stray, false); }},
    {"", "stray", U::Plain,
     "with strays=True: an inductor's capacitance across it (F), a capacitor's inductance in "
     "series (H), 0 when it shows none; else None",
     [](const FittedElementRecord& r) { return OptionalNumber(r.element.stray); }},
    {"strayErrorPicofarads", "", U::Plain, "",
     [](const FittedElementRecord& r) { return StrayIn(r, r.element.strayStandardError, true); }},
    {"strayErrorNanohenries", "", U::Plain, "",
     [](const FittedElementRecord& r) { return StrayIn(r, r.element.strayStandardError, false); }},
    {"", "stray_standard_error", U::Plain, "a stray found: its standard error, F or H; else None",
     [](const FittedElementRecord& r) { return OptionalNumber(r.element.strayStandardError); }},
    {"tolerancePercent", "tolerance_percent", U::Plain,
     "the part's tolerance: --tolerance, a wound core's AL spread, else 5",
     [](const FittedElementRecord& r) -> FieldValue { return r.judgement.tolerancePercent; }},
    {"outOfTolerance", "out_of_tolerance", U::Plain,
     "the deviation is beyond the tolerance and beyond twice the standard error",
     [](const FittedElementRecord& r) -> FieldValue { return r.judgement.off; }},
    {"determined", "determined", U::Plain,
     "whether the measured band shows the part's value at all (else its figures say nothing)",
     [](const FittedElementRecord& r) -> FieldValue { return r.element.determined; }},
};

constexpr ResultField<FittedQ> kFittedQ[] = {
    {"nominal", "nominal", U::Plain, "the analysis' Q of the kind",
     [](const FittedQ& q) -> FieldValue { return q.nominal; }},
    {"fitted", "fitted", U::Plain, "the Q the measurement shows",
     [](const FittedQ& q) -> FieldValue { return q.fitted; }},
    {"standardErrorPercent", "standard_error_percent", U::Plain,
     "its standard error, per cent; None when not fitted",
     [](const FittedQ& q) { return OptionalNumber(q.standardErrorPercent); }},
};

constexpr ResultField<FitRun> kFit[] = {
    {"measured", "measured", U::Plain, "the measurement's file name",
     [](const FitRun& f) -> FieldValue { return f.measuredName; }},
    {"variant", "variant", U::Plain, "the variant that was built",
     [](const FitRun& f) -> FieldValue { return static_cast<int>(f.variant); }},
    {"points", "points", U::Plain, "the measured frequencies",
     [](const FitRun& f) -> FieldValue { return f.fit.points; }},
    {"floorDb", "floor_db", U::Plain, "the |S21| below which S21 is left out of the fit",
     [](const FitRun& f) -> FieldValue { return f.settings.floorDb; }},
    {"belowFloor", "below_floor", U::Plain, "the points whose S21 was left out",
     [](const FitRun& f) -> FieldValue { return f.fit.belowFloor; }},
    {"elements", "elements", U::Plain, "list of FittedElement"},
    {"q", "q", U::Plain, "the fitted Qs: {'inductors': FittedQ, 'capacitors': FittedQ}"},
    {"builtDeviationDb", "built_deviation_db", U::Plain,
     "the built ladder's worst deviation from the designed response (with --mask: its excess "
     "over the mask), with the fitted values and Qs",
     [](const FitRun& f) -> FieldValue { return f.changes.builtDeviationDb; }},
    {"targetDb", "target_db", U::Plain,
     "what a change must bring it to: the ladder to build's own deviation and 0.1 dB, or 0 "
     "with a mask",
     [](const FitRun& f) -> FieldValue { return f.changes.targetDb; }},
    {"changes", "changes", U::Plain,
     "the best changes first, singles then pairs, list of PartChange"},
    {"residualDb", "residual_db", U::Plain,
     "the rms difference of |S21| in dB between the fitted ladder and the measurement",
     [](const FitRun& f) -> FieldValue { return f.fit.residualDb; }},
    {"explains", "explains", U::Plain,
     "the residual is at most 0.5 dB: else the ladder's topology is in doubt",
     [](const FitRun& f) -> FieldValue { return f.fit.explains; }},
    {"converged", "converged", U::Plain, "whether the solve came to rest",
     [](const FitRun& f) -> FieldValue { return f.fit.converged; }},
    {"iterations", "iterations", U::Plain, "the solve's iterations",
     [](const FitRun& f) -> FieldValue { return f.fit.iterations; }},
};

std::string JoinedEdits(const PartChange& c, std::string (*of)(const PartEdit&)) {
  std::string text;
  for (const PartEdit& e : c.edits)
    text += text.empty() ? of(e) : " + " + of(e);
  return text;
}

constexpr ResultField<PartEdit> kPartEdit[] = {
    {"name", "element", U::Plain, "the part's name",
     [](const PartEdit& e) -> FieldValue { return ElementName(e.kind, e.number); }},
    {"action", "action", U::Plain, "'turns', 'spread', 'replace' or 'parallel'",
     [](const PartEdit& e) -> FieldValue { return ActionName(e.action); }},
    {"to", "to", U::Plain, "what to: '18 turns', '1587.6 nH', '820 pF'",
     [](const PartEdit& e) -> FieldValue { return EditTarget(e); }},
    {"apparentTurns", "apparent_turns", U::Plain,
     "a winding's: the turns of its core's AL its fitted value is; else None",
     [](const PartEdit& e) {
       return e.action == ChangeAction::Turns || e.action == ChangeAction::Spread
                  ? FieldValue(e.apparentTurns)
                  : FieldValue(FieldNull{});
     }},
};

constexpr ResultField<PartChange> kPartChange[] = {
    {"name", "name", U::Plain, "the parts changed: 'L2', 'L2 + C3'",
     [](const PartChange& c) -> FieldValue {
       return JoinedEdits(c, [](const PartEdit& e) { return ElementName(e.kind, e.number); });
     }},
    {"action", "action", U::Plain, "the actions, joined the same way",
     [](const PartChange& c) -> FieldValue {
       return JoinedEdits(c, [](const PartEdit& e) { return std::string(ActionName(e.action)); });
     }},
    {"to", "to", U::Plain, "what to, joined the same way",
     [](const PartChange& c) -> FieldValue { return JoinedEdits(c, &EditTarget); }},
    {"predictedWorstDeviationDb", "predicted_worst_deviation_db", U::Plain,
     "the built ladder's deviation with the change made, every other part as fitted",
     [](const PartChange& c) -> FieldValue { return c.deviationDb; }},
    {"meets", "meets", U::Plain, "whether that is within the target",
     [](const PartChange& c) -> FieldValue { return c.meets; }},
    {"edits", "edits", U::Plain, "list of PartEdit"},
};

}  // namespace

std::string_view ActionName(ChangeAction action) {
  switch (action) {
    case ChangeAction::Turns:
      return "turns";
    case ChangeAction::Spread:
      return "spread";
    case ChangeAction::Replace:
      return "replace";
    case ChangeAction::Parallel:
      break;
  }
  return "parallel";
}

std::string EditTarget(const PartEdit& e) {
  const bool inductor = e.kind == ElementKind::Inductor;
  const auto value = [&](Real v) {
    return Concat(SignificantText(v * (inductor ? kNanoPerUnit : kPicoPerUnit), 6),
                  inductor ? " nH" : " pF");
  };
  switch (e.action) {
    case ChangeAction::Turns:
      return Concat(std::to_string(e.turns), " turns");
    case ChangeAction::Spread:
    case ChangeAction::Replace:
      return value(e.value);
    case ChangeAction::Parallel:
      break;
  }
  return value(e.added);
}

ResultFields<PartEdit> PartEditFields() {
  return kPartEdit;
}
ResultFields<PartChange> PartChangeFields() {
  return kPartChange;
}

ResultFields<FittedElementRecord> FittedElementFields() {
  return kFittedElement;
}
ResultFields<FittedQ> FittedQFields() {
  return kFittedQ;
}
ResultFields<FitRun> FitFields() {
  return kFit;
}

}  // namespace filtr
