// Number-to-text conversions shared by the report, the text screen and the
// drawings.
//
// TextFromReal writes a value in fixed-point notation with `decimals` digits
// after the point, rounded, with a minus sign when negative, right-aligned in
// `width` characters by leading blanks; a number that needs more room takes it
// and is never cut. An infinite value (the end couplings of a narrow-band
// coupled-resonator bandpass) is written as the infinity text, right-aligned in
// the same way. The results are code page 866 (digits are plain ASCII).
#pragma once

#include <string>

#include "model/design_state.hpp"

namespace filtr {

std::string TextFromReal(Real value, int width, int decimals);

// Decimal, no blanks.
std::string TextFromInteger(long value);

}  // namespace filtr
