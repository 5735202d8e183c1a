#include "schematics/schematic_text.hpp"

namespace filtr {

SchematicFonts InstallSchematicFonts(DrawingPort& port) {
  return {.plain = port.InstallUserFont(kPlainFontName),
          .decorative = port.InstallUserFont(kDecorativeFontName)};
}

void WriteText(DrawingPort& port, TextPen pen, Point at, std::string_view text) {
  port.SetColor(pen.colour);
  port.SetTextStyle(pen.font, pen.direction, kTextSize);
  port.OutTextXY(at.x, at.y, text);
}

}  // namespace filtr
