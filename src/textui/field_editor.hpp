// Prompted numeric fields: a prompt, then an edit field right after it.
//
// The field opens showing the current value (an integer in decimal, a real in
// fixed point with the field's decimals), cut to the width, with the cursor
// after its last character in insert mode. A character typed first replaces
// the whole text; the editing keys (Left, Right, Home, End, Backspace,
// Delete, Insert) edit it. Esc or Ctrl-C (Break) leaves the value as it was
// and shows it again, padded to the width. Enter accepts a text that is a
// number of the field's kind (base/number_grammar.hpp) within lowest..highest,
// both included; any other text gets the message "Invalid number. Press any
// key..." over prompt and field until a key is pressed, then the rejected
// text is edited again. The value changes only by valid input.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/real.hpp"
#include "textui/text_screen.hpp"

namespace filtr {

class TextKit;

enum class FieldEnd : std::uint8_t { Accepted, Escaped };

// Where a field stands and how it looks. The field starts in the column
// after the prompt and is `width` characters wide.
struct FieldLayout {
  std::string_view prompt;
  int row;
  int column;
  int width;
  Attribute promptAttribute;
  Attribute fieldAttribute;
};

FieldEnd FieldReadInteger(TextKit& kit, const FieldLayout& layout, std::int16_t lowest,
                          std::int16_t highest, std::int16_t& value);

FieldEnd FieldReadReal(TextKit& kit, const FieldLayout& layout, int decimals, Real lowest,
                       Real highest, Real& value);

}  // namespace filtr
