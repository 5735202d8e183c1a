// The layout of a stroke font image, shared by the build-time generator that
// writes the images and by StrokeFont, which reads them.
//
// All fields are little-endian:
//   magic "FSTF", version, name (4 ASCII), first code, last code,
//   capital height, descent,
//   one 32-bit offset per code from first to last, to that code's glyph,
//   the glyphs: advance, stroke count, and per stroke a point count and the
//     points as signed (x, y) byte pairs,
//   the CRC-32 of everything before it.
// Glyph coordinates are pixels at the font's design size: x from the left of
// the glyph's cell, y from the top of the capitals, downwards; the baseline
// is row capital height − 1 and descenders reach `descent` rows below it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace filtr::font_image {

inline constexpr std::array<std::uint8_t, 4> kMagic = {'F', 'S', 'T', 'F'};
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::size_t kNameLength = 4;

inline constexpr std::size_t kVersionAt = 4;
inline constexpr std::size_t kNameAt = 5;
inline constexpr std::size_t kFirstCodeAt = kNameAt + kNameLength;
inline constexpr std::size_t kLastCodeAt = kFirstCodeAt + 1;
inline constexpr std::size_t kCapHeightAt = kLastCodeAt + 1;
inline constexpr std::size_t kDescentAt = kCapHeightAt + 1;
inline constexpr std::size_t kOffsetsAt = kDescentAt + 1;
inline constexpr std::size_t kChecksumSize = 4;

}  // namespace filtr::font_image
