// The records of a design's analysis, with the description of every field
// (outputs/result_fields.hpp): a loss at a frequency, the loss the finite Qs
// cause, the figures a response is judged by, the self-checks, the source a
// one-sided ladder is made for, the refined coupled-resonator ladder, and the
// stopband mask with the order table. The JSON document and the Python
// module's records of the same names are made from these tables.
//
// A record that depends on the design's response carries what it needs:
// whether the passband spread is a ripple (HasRipple), so that the spread is
// given under its name, "passbandRippleDb" or "passbandDropDb", the other
// null.
#pragma once

#include <optional>

#include "analysis/coupled_refinement.hpp"
#include "analysis/design_analysis.hpp"
#include "analysis/dissipation_loss.hpp"
#include "analysis/response_figures.hpp"
#include "outputs/result_fields.hpp"
#include "synthesis/order_selection.hpp"

namespace filtr {

struct FiguresRecord {
  ResponseFigures figures;
  bool ripple = false;
  std::optional<DissipationLoss> dissipation;  // the design's own figures only
};

struct CheckRecord {
  ResponseCheck check;
  bool ripple = false;
};

struct IntendedSourceRecord {
  CheckSource source = CheckSource::Terminations;
  bool suitsEnteredSource = false;
};

struct RefinedRecord {
  RefinedVariant refined;
  bool ripple = false;
};

struct StopbandMaskRecord {
  StopbandRequest stopband;
  int sections = 0;
};

// A loss at a frequency ("FrequencyLoss").
ResultFields<FrequencyLoss> FrequencyLossFields();
// "Dissipation".
ResultFields<DissipationLoss> DissipationFields();
// "Figures"; composites: dissipation, stopband (FrequencyLoss).
ResultFields<FiguresRecord> FiguresFields();
// "CheckPoint".
ResultFields<EdgeCheck> CheckPointFields();
// "SelfCheck"; composites: edges, stopband (CheckPoint).
ResultFields<CheckRecord> SelfCheckFields();
// "IntendedSource".
ResultFields<IntendedSourceRecord> IntendedSourceFields();
// "RefinedCheck"; composite: edges (CheckPoint).
ResultFields<RefinedCheck> RefinedCheckFields();
// "Refined"; composites: branches, the figures, the self-check.
ResultFields<RefinedRecord> RefinedFields();
// "StopbandMask".
ResultFields<StopbandMaskRecord> StopbandMaskFields();
// "OrderNeed".
ResultFields<OrderNeed> OrderNeedFields();

}  // namespace filtr
