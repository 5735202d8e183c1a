// The character a terminal shows for each code page 866 byte on the screen.
//
// Bytes 0x20 to 0xFF show as their standard Unicode characters (box drawing,
// shades, Cyrillic). The control bytes 0x00 to 0x1F and 0x7F have no
// printable character in the standard mapping; on the PC text screen they are
// the glyphs of the display's character set (smileys, arrows, the house), so
// the screen shows those and never sends a control character to the terminal.
#pragma once

#include <array>

namespace filtr {

char32_t ScreenGlyph(unsigned char byte);

}  // namespace filtr
