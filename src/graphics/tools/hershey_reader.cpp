#include "graphics/tools/hershey_reader.hpp"

#include <cstddef>
#include <fstream>
#include <sstream>

namespace filtr::graphics_tools {

namespace {

// A record: a number (5 columns), a vertex count (3 columns) and that many
// coordinate pairs, letters offset from 'R'; the first pair is the glyph's
// left and right, " R" lifts the pen. Long glyphs continue on the next line.
constexpr std::size_t kCountAt = 5;
constexpr std::size_t kCountColumns = 3;
constexpr std::size_t kPairsAt = kCountAt + kCountColumns;

bool IsLineBreak(char c) {
  return c == '\n' || c == '\r';
}

// The coordinate pairs of the record at pos without its line breaks; pos
// moves past them. nullopt when the text ends inside the record or the record
// has no pairs.
std::optional<std::string> RecordPairs(const std::string& text, std::size_t& pos) {
  if (pos + kPairsAt > text.size())
    return std::nullopt;
  const int count = std::stoi(text.substr(pos + kCountAt, kCountColumns));
  pos += kPairsAt;
  std::string pairs;
  while (static_cast<int>(pairs.size()) < 2 * count && pos < text.size()) {
    if (!IsLineBreak(text[pos]))
      pairs += text[pos];
    ++pos;
  }
  if (static_cast<int>(pairs.size()) < 2 * count || count < 1)
    return std::nullopt;
  return pairs;
}

int Coordinate(char letter) {
  return letter - 'R';
}

HGlyph GlyphOfPairs(const std::string& pairs) {
  HGlyph glyph{.left = Coordinate(pairs[0]), .right = Coordinate(pairs[1]), .strokes = {}};
  HStroke stroke;
  for (std::size_t i = 2; i < pairs.size(); i += 2) {
    if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
      if (!stroke.empty())
        glyph.strokes.push_back(stroke);
      stroke.clear();
      continue;
    }
    stroke.push_back({Coordinate(pairs[i]), Coordinate(pairs[i + 1])});
  }
  if (!stroke.empty())
    glyph.strokes.push_back(stroke);
  return glyph;
}

}  // namespace

std::optional<std::vector<HGlyph>> ReadJhf(const std::string& path) {
  std::ifstream file(path);
  if (!file)
    return std::nullopt;
  std::stringstream whole;
  whole << file.rdbuf();
  const std::string text = whole.str();
  std::vector<HGlyph> glyphs;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (IsLineBreak(text[pos])) {
      ++pos;
      continue;
    }
    const auto pairs = RecordPairs(text, pos);
    if (!pairs)
      return std::nullopt;
    glyphs.push_back(GlyphOfPairs(*pairs));
  }
  return glyphs;
}

}  // namespace filtr::graphics_tools
