// A stroke font read from its image: glyphs made of polylines, with the
// metrics that place text (capital height, descent, advance per code).
//
// FromImage checks the whole image (magic, version, checksum, every offset
// and point count within bounds) and refuses a damaged one, so a font that
// loaded can always be drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace filtr {

struct GlyphPoint {
  int x = 0;
  int y = 0;

  friend constexpr bool operator==(const GlyphPoint&, const GlyphPoint&) = default;
};

struct Glyph {
  int advance = 0;
  std::vector<std::vector<GlyphPoint>> strokes;
};

class StrokeFont {
 public:
  static std::optional<StrokeFont> FromImage(std::span<const std::uint8_t> image);

  const std::string& Name() const { return name_; }
  int FirstCode() const { return firstCode_; }
  int LastCode() const { return lastCode_; }
  // Rows of a capital letter, from its top to the baseline inclusive.
  int CapHeight() const { return capHeight_; }
  // Rows that descenders reach below the baseline.
  int Descent() const { return descent_; }
  // The rows of a line of text: capitals and descenders.
  int LineHeight() const { return capHeight_ + descent_; }

  // The glyph of a code page 866 byte; nullptr outside the font's range.
  const Glyph* GlyphOf(unsigned char code) const;

 private:
  std::string name_;
  int firstCode_ = 0;
  int lastCode_ = -1;
  int capHeight_ = 0;
  int descent_ = 0;
  std::vector<Glyph> glyphs_;
};

}  // namespace filtr
