// The element values beside the schematics: the row formats, and the rule that
// fills the value pane of one variant of a two-variant drawing.
//
// A row reads like "C3 =    12.7 пФ": a name, the element's number from the
// load end, " = ", the value with one decimal right-aligned in the row's field
// width (a wider value widens the row; whatever runs past the screen's edge is
// clipped), and the unit. Each kind of row has its own column. Rows are white,
// in the plain face.
//
// A pane starts with the load row on its top row y0. The capacitor and the
// inductor lists follow side by side, entry k on y0 + 19k, at most 8 entries
// each. The leading list, never the shorter one, writes " и т.д............."
// on row 9 when it has more than 8 entries; the source row follows 19 pixels
// below the leading list's last row.
#pragma once

#include <string>

#include "graphics/drawing_port.hpp"
#include "model/design_state.hpp"
#include "synthesis/ladder_variant.hpp"

namespace filtr {

enum class ValueRow { Load, Source, Capacitor, Inductor, Coupling };

// The text of a row; `number` is not written in the load and source rows.
std::string ValueRowText(ValueRow row, int number, Real value);

// The row of that kind with its text at its column and row y.
void WriteValueRow(DrawingPort& port, int font, ValueRow row, int number, Real value, int y);

// " и т.д............." in the capacitor column on row y.
void WriteContinuation(DrawingPort& port, int font, int y);

// The distance between two rows of a list.
inline constexpr int kValueRowPitch = 19;

// The top rows y0 of the two panes.
inline constexpr int kPane1Top = 21;
inline constexpr int kPane2Top = 266;

enum class LeadingList { Capacitors, Inductors };

// The load row, both lists and the source row of one variant.
void WriteVariantPane(DrawingPort& port, int font, const LadderVariant& variant, int top,
                      LeadingList leading);

}  // namespace filtr
