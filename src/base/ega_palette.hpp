// The sixteen colours of the PC's EGA/VGA palette, by colour number, as the
// text screen's attributes and the graphics screen's palette indices show
// them.
//
// The values are the classic ones, built from the four levels 0x00, 0x55,
// 0xAA and 0xFF; colour 6 is brown (half green), not dark yellow.
#pragma once

#include <array>
#include <cstdint>

namespace filtr {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::array<Rgb, 16> kEgaPalette = {{
    {.red = 0x00, .green = 0x00, .blue = 0x00},  // black
    {.red = 0x00, .green = 0x00, .blue = 0xAA},  // blue
    {.red = 0x00, .green = 0xAA, .blue = 0x00},  // green
    {.red = 0x00, .green = 0xAA, .blue = 0xAA},  // cyan
    {.red = 0xAA, .green = 0x00, .blue = 0x00},  // red
    {.red = 0xAA, .green = 0x00, .blue = 0xAA},  // magenta
    {.red = 0xAA, .green = 0x55, .blue = 0x00},  // brown
    {.red = 0xAA, .green = 0xAA, .blue = 0xAA},  // light grey
    {.red = 0x55, .green = 0x55, .blue = 0x55},  // dark grey
    {.red = 0x55, .green = 0x55, .blue = 0xFF},  // light blue
    {.red = 0x55, .green = 0xFF, .blue = 0x55},  // light green
    {.red = 0x55, .green = 0xFF, .blue = 0xFF},  // light cyan
    {.red = 0xFF, .green = 0x55, .blue = 0x55},  // light red
    {.red = 0xFF, .green = 0x55, .blue = 0xFF},  // light magenta
    {.red = 0xFF, .green = 0xFF, .blue = 0x55},  // yellow
    {.red = 0xFF, .green = 0xFF, .blue = 0xFF},  // white
}};

}  // namespace filtr
