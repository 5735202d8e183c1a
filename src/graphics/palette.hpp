// The default 16-colour palette of the graphics screen: the red, green and
// blue values that each palette index shows on a display or in a PNG, the
// classic EGA/VGA colours.
#pragma once

#include <array>
#include <cstdint>

#include "base/ega_palette.hpp"
#include "graphics/drawing_port.hpp"

namespace filtr {

inline constexpr int kPaletteSize = 16;

inline constexpr const std::array<Rgb, kPaletteSize>& kDefaultPalette = kEgaPalette;

constexpr Rgb RgbOf(Colour colour) {
  return kDefaultPalette[static_cast<int>(colour) & 0x0F];
}

}  // namespace filtr
