// The records of the ladder one would build, with the description of every
// field (outputs/result_fields.hpp): the standard values, the tolerance
// analysis, the sensitivity to each element, the standard-part designs and
// the allocation of tighter parts. The JSON document and the Python
// module's records of the same names are made from these tables.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "analysis/build_analysis.hpp"
#include "outputs/result_fields.hpp"

namespace filtr {

struct StandardValuesRecord {
  StandardVariant standard;
  bool ripple = false;  // whether the passband spread is a ripple
};

struct ToleranceRecord {
  ToleranceSpec trialPlan;
  ToleranceResult result;
  bool ripple = false;
};

// A stopband point of the tolerance analysis: its frequency and the spread
// of its loss.
struct ToleranceStopband {
  Real hertz = 0;
  Percentiles lossDb;
};

struct ToleranceMaskRecord {
  ResponseMask mask;
  std::optional<Percentiles> stopbandDb;
  std::optional<Real> yieldPercent;
};

// Composites are named after each table.
// "StandardElement"; a value in nH or pF in the JSON, in H or F in Python.
ResultFields<StandardElement> StandardElementFields();
// "StandardValues"; composites: elements, the figures.
ResultFields<StandardValuesRecord> StandardValuesFields();
// "Percentiles".
ResultFields<Percentiles> PercentilesFields();
// "ToleranceStopband"; composite: the loss' percentiles.
ResultFields<ToleranceStopband> ToleranceStopbandFields();
// "ToleranceMask"; composite: the stopband's percentiles.
ResultFields<ToleranceMaskRecord> ToleranceMaskFields();
// "Tolerance"; composites: every spread, the stopband points, the mask.
ResultFields<ToleranceRecord> ToleranceFields();
// "ElementSensitivity"; composite: the stopband points' changes.
ResultFields<ElementSensitivity> ElementSensitivityFields();
// "Sensitivity"; composite: the elements.
ResultFields<Sensitivity> SensitivityFields();
// "DeviatedLadder"; composite: the branches.
ResultFields<DeviatedLadder> DeviatedLadderFields();
// "StandardDesign"; composites: the three ladders.
ResultFields<StandardDesign> StandardDesignFields();
// "TightenedPart".
ResultFields<TightenedPart> TightenedPartFields();
// "ToleranceAllocation"; composites: the parts tightened, every element's
// tolerance.
ResultFields<ToleranceAllocation> ToleranceAllocationFields();

// "Winding": an inductor of the ladder to build wound on a toroid; values in
// nH and mm in the JSON, in H and m in Python; composite: the warnings.
ResultFields<ElementWinding> WindingFields();
// "AirCoil": an inductor of the ladder to build as an air-core coil; values
// in nH and mm in the JSON, in H and m in Python.
ResultFields<ElementAirCoil> AirCoilFields();
// A coil's warnings as their names, the composite "warnings" of its record:
// "fewTurns" and "doesNotFitOneLayer" of a winding, "outOfReach" of an air
// coil.
std::vector<std::string_view> WarningNamesOf(const ElementWinding& winding);
// "ElementStress": an element's worst voltage and current, where and at
// which load phase; frequencies in MHz in the JSON, Hz in Python.
ResultFields<ElementStress> StressFields();
// "Rating": an element's stresses at the power (--power) and its ratings;
// composites: the harmonic stresses, the warnings (WarningNamesOf).
ResultFields<ElementRating> RatingFields();
std::vector<std::string_view> WarningNamesOf(const ElementRating& rating);
std::vector<std::string_view> WarningNamesOf(const ElementAirCoil& coil);

// The mask of a tolerance analysis, when it has one.
std::optional<ToleranceMaskRecord> MaskOf(const ToleranceRecord& t);

}  // namespace filtr
