// Drawing a line of code page 866 text with a stroke font.
//
// The point given is the top-left corner of the text's box, whose height is
// the font's capitals and descenders and whose width is the sum of the
// advances; only the accents of Ё, Й and their kin rise a few pixels above
// it, as the capitals' top is what aligns with the point. Horizontal text runs to the right;
// vertical text is the same picture turned a quarter turn anticlockwise: it reads upwards and its
// box lies below and to the right of the point. Size 4 draws the font 1:1, other sizes scale it by
// size / 4. Strokes are solid and one pixel wide.
#pragma once

#include <string_view>

#include "graphics/drawing_port.hpp"
#include "graphics/framebuffer.hpp"
#include "graphics/stroke_font.hpp"

namespace filtr {

inline constexpr int kDesignSize = 4;

struct TextBox {
  int width = 0;
  int height = 0;
};

// The box of the text as drawn horizontally; vertical text swaps the sides.
TextBox TextBoxOf(const StrokeFont& font, std::string_view text, int size);

void DrawText(Framebuffer& frame, const StrokeFont& font, int x, int y, std::string_view text,
              TextDirection direction, int size, Colour colour);

}  // namespace filtr
