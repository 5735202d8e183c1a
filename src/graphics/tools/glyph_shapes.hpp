// The glyph of each code page 866 code of the stroke fonts, in Hershey units.
//
// The program's own symbols (the control code pictures 9 to 31, the house,
// shades, box drawing, blocks and the signs of the last row) are drawn from a
// table of shapes. Every other code takes a glyph of the font's Hershey faces:
// a Latin letter, a digit or sign, or a Cyrillic letter, some with an added
// accent, mirrored or brought down to small size (Ё, Є, Ї, Ў, э and their
// small letters).
//
// GlyphOfCode gives nullopt for a code that neither the table nor the code
// page mapping knows, a fault that stops the build. A face too short for a
// glyph the mapping asks of it throws std::out_of_range.
#pragma once

#include <optional>
#include <vector>

#include "graphics/tools/hershey_reader.hpp"

namespace filtr::graphics_tools {

// The Hershey faces one font draws from, each as ReadJhf returns it.
struct Faces {
  std::vector<HGlyph> latin;      // the letters
  std::vector<HGlyph> signs;      // the digits and punctuation
  std::vector<HGlyph> cyrillic;   // the Cyrillic in alphabetical order (А..Щ, а..щ)
  std::vector<HGlyph> cyrillicB;  // the Cyrillic in phonetic order (for Ъ..Я, ъ..я)
};

std::optional<HGlyph> GlyphOfCode(const Faces& faces, int code);

}  // namespace filtr::graphics_tools
