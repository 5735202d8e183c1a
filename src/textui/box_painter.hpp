// Drawing of framed boxes, shared by windows and menu boxes: the frame, the
// centred header in the top border, the shadow and the opening effect.
//
// The shadow falls two columns to the right and one row below the box; it
// keeps the characters beneath and gives them the shadow attribute. The
// opening effect ("explode") grows the frame from the box's centre in steps,
// showing each step and waiting the step delay after it; with sound on, the
// first step rings the terminal bell once (a terminal has no tone generator,
// and one bell per box is the least a user would mistake for an error).
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "textui/text_screen.hpp"

namespace filtr {

class TextKit;

struct FrameChars {
  unsigned char upperLeft;
  unsigned char lowerLeft;
  unsigned char upperRight;
  unsigned char lowerRight;
  unsigned char horizontal;
  unsigned char vertical;
};

// Double horizontal and single vertical lines: "╒", "╘", "╕", "╛", "═", "│".
inline constexpr FrameChars kDoubleSingleFrame{
    .upperLeft = 0xD5,
    .lowerLeft = 0xD4,
    .upperRight = 0xB8,
    .lowerRight = 0xBE,
    .horizontal = 0xCD,
    .vertical = 0xB3,
};

enum class Explode : std::uint8_t { Off, On };
enum class Shadow : std::uint8_t { Off, On };
enum class Sound : std::uint8_t { Off, On };

inline constexpr int kShadowWidth = 2;
inline constexpr int kShadowHeight = 1;

// The box together with its shadow: the area a box covers on the screen.
ScreenRect CoveredArea(ScreenRect box, Shadow shadow);

// The frame alone, in `attribute`; the inside is left as it is.
void DrawFrame(TextScreen& screen, ScreenRect box, const FrameChars& frame, Attribute attribute);

// The header centred in the top border, cut to the box width.
void DrawHeader(TextScreen& screen, ScreenRect box, std::string_view header, Attribute attribute);

void DrawShadow(TextScreen& screen, ScreenRect box, Attribute attribute);

struct ExplodeEffect {
  Sound sound = Sound::Off;
  std::chrono::milliseconds stepDelay{0};
};

// Grows the frame from the centre of `box` to its full size, presenting the
// screen after every step.
void ExplodeBox(TextKit& kit, ScreenRect box, const FrameChars& frame, Attribute frameAttribute,
                Attribute insideAttribute, ExplodeEffect effect);

}  // namespace filtr
