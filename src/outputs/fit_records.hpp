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
// composites: the elements, the Qs.
ResultFields<FitRun> FitFields();

}  // namespace filtr
