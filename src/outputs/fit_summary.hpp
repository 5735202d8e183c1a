// The fit of a measurement (design/fit_run.hpp) as `filtr fit` prints it, in
// English or Russian: what was fitted to which ladder, each element's nominal
// and fitted value with its deviation, standard error and tolerance (those
// off marked, those the band does not show named undetermined), the fitted
// Qs, the residual and whether the fit explains the measurement, and the
// parts that are off.
#pragma once

#include <string>

#include "design/fit_run.hpp"
#include "design/summary_language.hpp"

namespace filtr {

std::string FitSummary(const FitRun& fit, SummaryLanguage language);

}  // namespace filtr
