// PC text attributes as terminal colour sequences (SGR).
//
// Direct: the exact EGA colours as 24-bit values. Ansi16: the sixteen ANSI
// colours (the bright ones as 90-97 and 100-107). Ansi8: eight colours; a
// bright foreground is shown bold and a bright background as its dark
// colour. Attribute bit 7 is a background bit, never blinking.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/ega_palette.hpp"
#include "terminal/screen_cells.hpp"

namespace filtr {

enum class ColourMode : std::uint8_t { Direct, Ansi16, Ansi8 };

// The sixteen EGA text colours, by PC colour number.
inline constexpr const std::array<Rgb, 16>& kEgaColours = kEgaPalette;

// The complete SGR sequence that sets `attribute`, starting from a reset.
std::string SgrOfAttribute(Attribute attribute, ColourMode mode);

}  // namespace filtr
