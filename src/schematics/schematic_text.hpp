// The texts of a schematic drawing: the two stroke fonts, and one way of
// writing a text in a colour, font and direction.
//
// Every text of the drawings is at the fonts' design size and placed by the
// top-left corner of its box, the library's default justification; vertical
// text reads upwards with its box below and to the right of the point.
#pragma once

#include <string_view>

#include "graphics/drawing_port.hpp"

namespace filtr {

struct Point {
  int x;
  int y;
};

// The registered names of the plain face (labels, values, captions) and the
// decorative face (titles).
inline constexpr std::string_view kPlainFontName = "SYSV";
inline constexpr std::string_view kDecorativeFontName = "RGOT";

// The stroke fonts' design size, drawn one to one.
inline constexpr int kTextSize = 4;

struct SchematicFonts {
  int plain;
  int decorative;
};

SchematicFonts InstallSchematicFonts(DrawingPort& port);

struct TextPen {
  int font;
  Colour colour;
  TextDirection direction = TextDirection::Horizontal;
};

void WriteText(DrawingPort& port, TextPen pen, Point at, std::string_view text);

}  // namespace filtr
