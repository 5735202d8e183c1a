/*
 * Draws text by walking a pen along a horizontal picture and mapping each scaled stroke point onto
 * the frame. Direction matters only in that mapping, so both directions share one loop. Measuring
 * and drawing round each advance in the same way, which keeps the pen within the measured box
 * width.
 */
#include "graphics/stroke_text.hpp"

#include <cmath>

#include "graphics/raster.hpp"

namespace filtr {

namespace {

// Rounds to the nearest pixel, halves away from zero: 5 at size 2 is 2.5 and gives 3.
int Scaled(int value, int size) {
  if (size == kDesignSize)
    return value;
  return static_cast<int>(std::lround(static_cast<double>(value) * size / kDesignSize));
}

int Advance(const StrokeFont& font, unsigned char code, int size) {
  const Glyph* glyph = font.GlyphOf(code);
  // A code outside the font takes no width, as DrawText skips it.
  return glyph ? Scaled(glyph->advance, size) : 0;
}

// Where a point of the horizontal picture lands: (u, v) are its column and
// row within the text's box.
struct Placement {
  int x;
  int y;
  TextDirection direction;
  int boxWidth;

  GlyphPoint Map(int u, int v) const {
    if (direction == TextDirection::Horizontal)
      return {x + u, y + v};
    // With y 20 and a box 30 wide, column 0 lands on row 49 and column 29 on row 20.
    return {x + v, y + boxWidth - 1 - u};
  }
};

}  // namespace

TextBox TextBoxOf(const StrokeFont& font, std::string_view text, int size) {
  int width = 0;
  for (const char c : text)
    width += Advance(font, static_cast<unsigned char>(c), size);
  return {width, Scaled(font.LineHeight(), size)};
}

void DrawText(Framebuffer& frame, const StrokeFont& font, int x, int y, std::string_view text,
              TextDirection direction, int size, Colour colour) {
  const Placement place{x, y, direction, TextBoxOf(font, text, size).width};
  const Pen pen{.colour = colour};
  int penX = 0;
  for (const char c : text) {
    const unsigned char code = static_cast<unsigned char>(c);
    const Glyph* glyph = font.GlyphOf(code);
    if (!glyph)
      continue;
    for (const auto& stroke : glyph->strokes) {
      for (std::size_t i = 0; i < stroke.size(); ++i) {
        // The first point is paired with itself, so a stroke of a single point still reaches
        // DrawLine.
        const GlyphPoint from = stroke[i == 0 ? 0 : i - 1];
        const GlyphPoint to = stroke[i];
        const GlyphPoint a = place.Map(penX + Scaled(from.x, size), Scaled(from.y, size));
        const GlyphPoint b = place.Map(penX + Scaled(to.x, size), Scaled(to.y, size));
        DrawLine(frame, a.x, a.y, b.x, b.y, pen);
      }
    }
    penX += Scaled(glyph->advance, size);
  }
}

}  // namespace filtr
