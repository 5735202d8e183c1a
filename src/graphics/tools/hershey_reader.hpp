// The Hershey vector glyphs the image generator draws from, and the reader
// of Debian's .jhf files (hershey-fonts-data) that holds them.
//
// ReadJhf returns one glyph per record, in file order: the record of ASCII
// code c is element c − 32. A file that cannot be opened, or whose records
// are cut short or empty, gives nullopt. Coordinates are Hershey units: x to
// the right, y down, the capitals from y = kCapTop to the baseline
// y = kBaseline, descenders down to y = kDescender.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace filtr::graphics_tools {

inline constexpr int kCapTop = -12;
inline constexpr int kBaseline = 9;
inline constexpr int kDescender = 16;
inline constexpr int kXHeightTop = -5;

struct HPoint {
  int x = 0;
  int y = 0;
};
using HStroke = std::vector<HPoint>;

// Letters and signs take the font's letter spacing; box drawing and blocks
// fill their cell edge to edge and take none, so that neighbours join.
enum class CellFit : std::uint8_t { Spaced, FillsCell };

struct HGlyph {
  int left = 0;
  int right = 0;
  std::vector<HStroke> strokes;
  CellFit fit = CellFit::Spaced;
};

std::optional<std::vector<HGlyph>> ReadJhf(const std::string& path);

}  // namespace filtr::graphics_tools
