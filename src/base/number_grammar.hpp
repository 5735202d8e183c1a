// The numbers the fields of the form and the options of `filtr design`
// accept, read from their text.
//
// Blanks at either end are ignored. An integer is an optional sign and
// decimal digits. A real is an optional sign, decimal digits with an optional
// decimal point, and an optional exponent: E or e, an optional sign and
// digits. At least one digit must stand before or after the point, so "5."
// and ".5" are numbers and "." is not. A decimal comma, an empty text and any
// other character make the text no number. A value that the type cannot hold
// (1e999, an integer beyond 64 bits) is no number either: it is never turned
// into infinity or a cut value, and neither is a real too small for the type
// (1e-999), which would silently become zero.
#pragma once

#include <optional>
#include <string_view>

#include "base/real.hpp"

namespace filtr {

std::optional<long long> ParseInteger(std::string_view text);
std::optional<Real> ParseReal(std::string_view text);

// The text without the blanks at its ends, as the grammar reads it.
std::string_view WithoutBlanks(std::string_view text);

}  // namespace filtr
