// The one number formatter of the program: every real number it shows or
// writes goes through these functions, all built on std::to_chars.
//
//   Fixed        `decimals` digits after the point, rounded to nearest, as
//                printf's %.*f would write it; the integer part is never cut.
//   Significant  `digits` significant digits, as printf's %.*g would write it.
//   Shortest     the fewest digits that read back as the same double.
//
// WriteSignificant writes Significant's text in place, for a text built a
// line at a time (the sweep CSV): no string grows for each number.
//
// TextFromReal is the fixed-point layout of the report, the text screen and
// the drawings: right-aligned in `width` characters by leading blanks, a
// number that needs more room taking it. An infinite value (the end couplings
// of a narrow-band coupled-resonator bandpass) is written as kInfinityText,
// with its sign, right-aligned the same way. NaN is written as "nan". The
// results are code page 866 (digits are plain ASCII).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/cp866.hpp"
#include "base/real.hpp"

namespace filtr {

// How the program writes an infinite number.
inline constexpr Cp866String kInfinityText{"беск."};

void AppendFixed(std::string& out, Real value, int decimals);
void AppendSignificant(std::string& out, Real value, int digits);
void AppendShortest(std::string& out, Real value);

// The largest precision WriteSignificant takes (every digit of a double), and
// the room it needs at `first`: the text and the scratch bytes past it.
inline constexpr int kMostSignificantDigits = 17;
inline constexpr std::size_t kSignificantRoom = 48;
// AppendSignificant's text at `first`, `digits` within 1 to
// kMostSignificantDigits; returns the end of the text.
char* WriteSignificant(char* first, Real value, int digits);

std::string FixedText(Real value, int decimals);
std::string SignificantText(Real value, int digits);
std::string ShortestText(Real value);

// Appends `text` after enough blanks to fill `width` characters.
void AppendRightAligned(std::string& out, std::string_view text, int width);

void AppendTextFromReal(std::string& out, Real value, int width, int decimals);
std::string TextFromReal(Real value, int width, int decimals);

// Decimal, no blanks.
void AppendInteger(std::string& out, long value);
std::string TextFromInteger(long value);
// Decimal with leading zeros to at least `width` digits ("005").
std::string ZeroPaddedText(long value, int width);

}  // namespace filtr
