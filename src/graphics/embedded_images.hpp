// The driver and font images held in the program image, generated at build
// time (the fonts from the Hershey vector fonts) and registered at run time;
// no file is read for them.
#pragma once

#include <cstdint>
#include <span>

namespace filtr {

// The EGA/VGA driver "EGAVGA": 640 × 480, 16 colours.
std::span<const std::uint8_t> EgaVgaDriverImage();

// "SYSV": the plain face, codes 9 to 254, capitals 10 pixels, descenders 3.
std::span<const std::uint8_t> SysvFontImage();

// "RGOT": the decorative face, codes 32 to 239, capitals 27, descenders 7.
std::span<const std::uint8_t> RgotFontImage();

}  // namespace filtr
