// The records of a measurement's fit (design/fit_run.hpp), each field
// described once (outputs/result_fields.hpp) for the JSON document and the
// Python records.
#pragma once

#include "design/fit_run.hpp"
#include "outputs/result_fields.hpp"

namespace filtr {

// One fitted element with its judgement.
struct FittedElementRecord {
  FittedElement element;
  FitJudgement judgement;
};

// "FittedElement": values in nH or pF in the JSON, H or F in Python.
ResultFields<FittedElementRecord> FittedElementFields();
// "FittedQ".
ResultFields<FittedQ> FittedQFields();
// "Fit": the measurement, the residual and whether the fit explains it;
// composites: the elements, the Qs, the changes.
ResultFields<FitRun> FitFields();
// "PartChange": one or two edits and the deviation they leave; composite:
// the edits.
ResultFields<PartChange> PartChangeFields();
// "PartEdit": what to do to one part.
ResultFields<PartEdit> PartEditFields();

// An edit in words, as the table, the JSON and Python give it: its action
// ("turns", "spread", "replace", "parallel") and what to ("18 turns",
// "1587.6 nH", "820 pF").
std::string_view ActionName(ChangeAction action);
std::string EditTarget(const PartEdit& edit);

}  // namespace filtr
