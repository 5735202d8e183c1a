// What every schematic drawing shares around its ladders: the blue frame that
// divides schematics from value panes, the title, the variant captions and the
// footer naming the report file.
//
// The screen is laid out for 640 × 480: the schematics left of the vertical
// frame line at x 370, the value panes right of it, and in the two-variant
// drawings a horizontal line at y 240 between pane 1 (variant 1) and pane 2.
#pragma once

#include <string_view>

#include "graphics/drawing_port.hpp"
#include "schematics/schematic_text.hpp"

namespace filtr {

// TwoPanes: the vertical and the horizontal line; OnePane: the vertical only.
enum class FrameKind { TwoPanes, OnePane };

void DrawFrame(DrawingPort& port, FrameKind kind);

// The drawing's title, light cyan, in the decorative face.
void WriteTitle(DrawingPort& port, const SchematicFonts& fonts, Point at, std::string_view title);

// "вариант 1" and "вариант 2" under the schematics, "Вариант 1" and
// "Вариант 2" over the panes, light green.
void WriteVariantCaptions(DrawingPort& port, const SchematicFonts& fonts);

// The footer of the two-variant drawings.
inline constexpr Point kTwoVariantFooterAt{23, 462};

// "Результаты помещены в файл  FILTR.TXT", light cyan.
void WriteFooter(DrawingPort& port, const SchematicFonts& fonts, Point at);

}  // namespace filtr
