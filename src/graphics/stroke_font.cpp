/*
 * Turns a font image into a StrokeFont. The header and checksum are checked first, then the offset
 * table gives the start of each glyph's record, which a bounds-checked reader decodes. One failed
 * read refuses the whole font, so no caller gets a font with glyphs missing. Glyphs are kept in
 * code order, which is what lets GlyphOf find them by index.
 */
#include "graphics/stroke_font.hpp"

#include <algorithm>
#include <cstddef>

#include "graphics/font_image.hpp"
#include "graphics/image_checksum.hpp"

namespace filtr {

namespace {

// Reads glyph records with bounds checks; any read past `end` fails the
// whole image.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> image, std::size_t at, std::size_t end)
      : image_(image), at_(at), end_(end) {}

  std::optional<std::uint8_t> Byte() {
    // An offset taken from the image may lie beyond `end`; it then fails at the first read.
    if (at_ >= end_)
      return std::nullopt;
    return image_[at_++];
  }

 private:
  std::span<const std::uint8_t> image_;
  std::size_t at_;
  std::size_t end_;
};

std::optional<Glyph> ReadGlyph(Reader& reader) {
  Glyph glyph;
  const auto advance = reader.Byte();
  const auto strokeCount = reader.Byte();
  if (!advance || !strokeCount)
    return std::nullopt;
  glyph.advance = *advance;
  for (int s = 0; s < *strokeCount; ++s) {
    const auto pointCount = reader.Byte();
    if (!pointCount)
      return std::nullopt;
    std::vector<GlyphPoint> stroke;
    for (int p = 0; p < *pointCount; ++p) {
      const auto x = reader.Byte();
      const auto y = reader.Byte();
      if (!x || !y)
        return std::nullopt;
      // Coordinates are signed bytes, so 0xFF is -1 and a point may lie left of or above the
      // glyph's origin.
      stroke.push_back({static_cast<std::int8_t>(*x), static_cast<std::int8_t>(*y)});
    }
    glyph.strokes.push_back(std::move(stroke));
  }
  return glyph;
}

bool HeaderValid(std::span<const std::uint8_t> image) {
  using namespace font_image;
  if (image.size() < kOffsetsAt + kChecksumSize || !ChecksumMatches(image))
    return false;
  if (!std::equal(kMagic.begin(), kMagic.end(), image.begin()) || image[kVersionAt] != kVersion)
    return false;
  // Equal codes make a font of one glyph; with this order kept, the glyph count is at least 1.
  return image[kFirstCodeAt] <= image[kLastCodeAt];
}

}  // namespace

std::optional<StrokeFont> StrokeFont::FromImage(std::span<const std::uint8_t> image) {
  using namespace font_image;
  if (!HeaderValid(image))
    return std::nullopt;
  StrokeFont font;
  font.name_.assign(image.begin() + kNameAt, image.begin() + kNameAt + kNameLength);
  font.firstCode_ = image[kFirstCodeAt];
  font.lastCode_ = image[kLastCodeAt];
  font.capHeight_ = image[kCapHeightAt];
  font.descent_ = image[kDescentAt];
  const std::size_t count = static_cast<std::size_t>(font.lastCode_ - font.firstCode_ + 1);
  // Records must stop before the checksum at the image's end.
  const std::size_t end = image.size() - kChecksumSize;
  // Four bytes per offset: codes 32 to 255 need 224 offsets, 896 bytes.
  if (kOffsetsAt + 4 * count > end)
    return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    Reader reader(image, ReadLittle32(image, kOffsetsAt + 4 * i), end);
    auto glyph = ReadGlyph(reader);
    if (!glyph)
      return std::nullopt;
    font.glyphs_.push_back(std::move(*glyph));
  }
  return font;
}

const Glyph* StrokeFont::GlyphOf(unsigned char code) const {
  // A default font (codes 0 to -1) gives nullptr for every code.
  if (code < firstCode_ || code > lastCode_)
    return nullptr;
  return &glyphs_[code - firstCode_];
}

}  // namespace filtr
