// The drawings of the designs with two dual variants (lowpass, highpass and
// polynomial bandpass): variant 1 above, variant 2 below, each with its value
// pane on the right, under one title.
//
// A TwoVariantDrawing is the data of one such drawing; DrawTwoVariantDrawing
// draws it for a design of that kind: frame, ground bars and dashed stretches,
// then rails and symbols, then title, captions, labels, value panes and footer.
#pragma once

#include <string_view>

#include "graphics/drawing_port.hpp"
#include "model/design_state.hpp"
#include "schematics/ladder_table.hpp"
#include "schematics/value_list.hpp"

namespace filtr {

struct TwoVariantDrawing {
  std::string_view title;
  Point titleAt;
  LadderTable variant1;
  LadderTable variant2;
  LeadingList pane1Leading;
  LeadingList pane2Leading;
};

// Reads the element lists of the state's design, which must be of the
// drawing's kind.
void DrawTwoVariantDrawing(const DesignState& state, DrawingPort& port,
                           const TwoVariantDrawing& drawing);

}  // namespace filtr
