// The records of a design's results as the Python module shows them: the
// ladder (elements and branches), the response figures and self-checks, the
// analyses as built (standard values, tolerance, sensitivity, standard-part
// designs, the allocation of tighter parts), the refined ladder and the
// stopband mask. Each mirrors a member of the JSON document
// (batch/design_json.hpp) under Python's names, in snake case, with SI
// units: hertz, henries, farads, ohms; losses in dB and shares in per cent as
// there. What the JSON has as null is None, its "inf" float('inf'), its
// camel-case names of choices ("zeroFrequency", "idealCurrentSource") the
// same strings.
//
// Where a field depends on the design, the record carries what it needs: the
// passband spread is a ripple (passband_ripple_db) for the Chebyshev and
// elliptic responses and a drop (passband_drop_db) for the others, the other
// one None.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>

#include "analysis/build_analysis.hpp"
#include "analysis/design_analysis.hpp"
#include "outputs/build_records.hpp"
#include "outputs/figure_records.hpp"
#include "synthesis/order_selection.hpp"
#include "synthesis/response_table.hpp"

namespace filtr {

// The ladder: Element, Branch.
void BindLadderRecords(pybind11::module_& m);
// The analysis: FrequencyLoss, Figures, Dissipation, CheckPoint, SelfCheck,
// IntendedSource, Refined, RefinedCheck, StopbandMask, OrderNeed.
void BindFigureRecords(pybind11::module_& m);
// The ladder as built: StandardValues, StandardElement, Percentiles,
// Tolerance, ToleranceStopband, ToleranceMask, Sensitivity,
// ElementSensitivity, StandardDesign, DeviatedLadder, ToleranceAllocation,
// TightenedPart.
void BindBuildRecords(pybind11::module_& m);

// "Name(field=value, ...)" of every property of the object's class, in the
// order the class defines them.
pybind11::str RecordRepr(const pybind11::object& record);

}  // namespace filtr
