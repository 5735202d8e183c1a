// Build-time generator of the images the graphics library registers at run
// time: the display driver "EGAVGA" and the stroke fonts "SYSV" and "RGOT".
//
//   make_graphics_images HERSHEY_DIR OUTPUT.cpp
//
// The fonts are made from the public-domain Hershey vector fonts (Debian's
// hershey-fonts-data): each code page 866 code of a font's range takes a
// glyph of a chosen Hershey face, a Hershey glyph with an added accent, or a
// shape drawn here from simple strokes (box drawing, shades, symbols). The
// glyphs are scaled to the font's pixel metrics and written as C++ data.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/driver_image.hpp"
#include "graphics/font_image.hpp"
#include "graphics/image_checksum.hpp"
#include "graphics/palette.hpp"

namespace filtr {
namespace {

// ---------------------------------------------------------------------------
// Hershey glyphs. Coordinates are Hershey units: x to the right, y down, the
// capitals from y = -12 to the baseline y = 9, descenders to y = 16.

constexpr int kCapTop = -12;
constexpr int kBaseline = 9;
constexpr int kDescender = 16;
constexpr int kXHeightTop = -5;

struct HPoint {
  int x = 0;
  int y = 0;
};
using HStroke = std::vector<HPoint>;

struct HGlyph {
  int left = 0;
  int right = 0;
  std::vector<HStroke> strokes;
  // Box drawing and blocks fill their cell edge to edge and take no letter
  // spacing, so that neighbours join.
  bool fillsCell = false;
};

// A .jhf file: one glyph per ASCII code from 32, each a number (5 columns), a
// vertex count (3 columns) and that many coordinate pairs, letters offset
// from 'R'; the first pair is the glyph's left and right, " R" lifts the pen.
// Long glyphs continue on the next line.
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
    if (text[pos] == '\n' || text[pos] == '\r') {
      ++pos;
      continue;
    }
    if (pos + 8 > text.size())
      return std::nullopt;
    const int count = std::stoi(text.substr(pos + 5, 3));
    pos += 8;
    std::string pairs;
    while (static_cast<int>(pairs.size()) < 2 * count && pos < text.size()) {
      if (text[pos] != '\n' && text[pos] != '\r')
        pairs += text[pos];
      ++pos;
    }
    if (static_cast<int>(pairs.size()) < 2 * count || count < 1)
      return std::nullopt;
    HGlyph glyph{pairs[0] - 'R', pairs[1] - 'R', {}};
    HStroke stroke;
    for (int i = 2; i < 2 * count; i += 2) {
      if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
        if (!stroke.empty())
          glyph.strokes.push_back(stroke);
        stroke.clear();
        continue;
      }
      stroke.push_back({pairs[i] - 'R', pairs[i + 1] - 'R'});
    }
    if (!stroke.empty())
      glyph.strokes.push_back(stroke);
    glyphs.push_back(glyph);
  }
  return glyphs;
}

// ---------------------------------------------------------------------------
// Shapes drawn here, in Hershey units like the faces' own glyphs.

HGlyph Blank(int width) {
  return {-width / 2, width - width / 2, {}};
}

// A small filled square of side 2·r around (x, y), as close strokes.
void AddFilledSquare(HGlyph& g, int x, int y, int r) {
  for (int row = y - r; row <= y + r; ++row)
    g.strokes.push_back({{x - r, row}, {x + r, row}});
}

void AddDot(HGlyph& g, int x, int y) {
  g.strokes.push_back({{x, y}, {x + 1, y}});
}

void AddPolygon(HGlyph& g, int cx, int cy, int radius, int sides) {
  HStroke ring;
  for (int i = 0; i <= sides; ++i) {
    const double t = 2 * std::acos(-1.0) * i / sides;
    ring.push_back({cx + static_cast<int>(std::lround(radius * std::cos(t))),
                    cy - static_cast<int>(std::lround(radius * std::sin(t)))});
  }
  g.strokes.push_back(ring);
}

HGlyph Shape(int width, std::vector<HStroke> strokes) {
  return {-width / 2, width - width / 2, std::move(strokes)};
}

// Box drawing: the arms of each cell toward the four edges, none, single or
// double, meeting at the centre. The cell spans the whole line, capitals and
// descenders, and the width of the face's box cells.
enum Arm : std::uint8_t { kNone, kSingle, kDouble };
struct BoxCell {
  Arm up, down, left, right;
};

constexpr int kBoxWidth = 20;
constexpr int kBoxTop = kCapTop;
constexpr int kBoxBottom = kDescender;
constexpr int kBoxMiddle = (kBoxTop + kBoxBottom) / 2;
constexpr int kDoubleGap = 3;

// Codes B3 to DA of the code page, in order.
constexpr BoxCell kBoxCells[] = {
    {kSingle, kSingle, kNone, kNone},     {kSingle, kSingle, kSingle, kNone},
    {kSingle, kSingle, kDouble, kNone},   {kDouble, kDouble, kSingle, kNone},
    {kNone, kDouble, kSingle, kNone},     {kNone, kSingle, kDouble, kNone},
    {kDouble, kDouble, kDouble, kNone},   {kDouble, kDouble, kNone, kNone},
    {kNone, kDouble, kDouble, kNone},     {kDouble, kNone, kDouble, kNone},
    {kDouble, kNone, kSingle, kNone},     {kSingle, kNone, kDouble, kNone},
    {kNone, kSingle, kSingle, kNone},     {kSingle, kNone, kNone, kSingle},
    {kSingle, kNone, kSingle, kSingle},   {kNone, kSingle, kSingle, kSingle},
    {kSingle, kSingle, kNone, kSingle},   {kNone, kNone, kSingle, kSingle},
    {kSingle, kSingle, kSingle, kSingle}, {kSingle, kSingle, kNone, kDouble},
    {kDouble, kDouble, kNone, kSingle},   {kDouble, kNone, kNone, kDouble},
    {kNone, kDouble, kNone, kDouble},     {kDouble, kNone, kDouble, kDouble},
    {kNone, kDouble, kDouble, kDouble},   {kDouble, kDouble, kNone, kDouble},
    {kNone, kNone, kDouble, kDouble},     {kDouble, kDouble, kDouble, kDouble},
    {kSingle, kNone, kDouble, kDouble},   {kDouble, kNone, kSingle, kSingle},
    {kNone, kSingle, kDouble, kDouble},   {kNone, kDouble, kSingle, kSingle},
    {kDouble, kNone, kNone, kSingle},     {kSingle, kNone, kNone, kDouble},
    {kNone, kSingle, kNone, kDouble},     {kNone, kDouble, kNone, kSingle},
    {kDouble, kDouble, kSingle, kSingle}, {kSingle, kSingle, kDouble, kDouble},
    {kSingle, kNone, kSingle, kNone},     {kNone, kSingle, kNone, kSingle},
};
constexpr int kFirstBoxCode = 0xB3;

void AddArm(HGlyph& g, Arm arm, HPoint from, HPoint to, HPoint across) {
  if (arm == kSingle) {
    g.strokes.push_back({from, to});
  } else if (arm == kDouble) {
    for (const int side : {-1, 1}) {
      g.strokes.push_back({{from.x + side * across.x, from.y + side * across.y},
                           {to.x + side * across.x, to.y + side * across.y}});
    }
  }
}

HGlyph BoxGlyph(const BoxCell& cell) {
  HGlyph g = Blank(kBoxWidth);
  g.fillsCell = true;
  const HPoint centre{0, kBoxMiddle};
  // Arms overrun the centre by the double gap so that corners close.
  const int reachH = (cell.up == kDouble || cell.down == kDouble) ? kDoubleGap : 0;
  const int reachV = (cell.left == kDouble || cell.right == kDouble) ? kDoubleGap : 0;
  AddArm(g, cell.up, {0, kBoxTop}, {0, centre.y + reachV}, {kDoubleGap, 0});
  AddArm(g, cell.down, {0, centre.y - reachV}, {0, kBoxBottom}, {kDoubleGap, 0});
  AddArm(g, cell.left, {g.left, centre.y}, {reachH, centre.y}, {0, kDoubleGap});
  AddArm(g, cell.right, {-reachH, centre.y}, {g.right, centre.y}, {0, kDoubleGap});
  return g;
}

// Block elements: rows of horizontal strokes filling part of the cell.
HGlyph BlockGlyph(int left, int right, int top, int bottom) {
  HGlyph g = Blank(kBoxWidth);
  g.fillsCell = true;
  for (int y = top; y <= bottom; ++y)
    g.strokes.push_back({{left, y}, {right, y}});
  return g;
}

// The part of the segment a-b inside the cell's columns, if any.
std::optional<HStroke> ClippedToColumns(HPoint a, HPoint b, int left, int right) {
  if (a.x > b.x)
    std::swap(a, b);
  if (b.x < left || a.x > right)
    return std::nullopt;
  const auto at = [&](int x) { return HPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  return HStroke{a.x < left ? at(left) : a, b.x > right ? at(right) : b};
}

enum class Hatching : std::uint8_t { OneWay, Crossed };

// Shades: diagonal hatching, denser for the darker shades.
HGlyph ShadeGlyph(int spacing, Hatching hatching) {
  HGlyph g = Blank(kBoxWidth);
  g.fillsCell = true;
  const int height = kBoxBottom - kBoxTop;
  for (int start = g.left - height; start <= g.right; start += spacing) {
    if (auto s = ClippedToColumns({start, kBoxBottom}, {start + height, kBoxTop}, g.left, g.right))
      g.strokes.push_back(*s);
    if (hatching == Hatching::OneWay)
      continue;
    if (auto s = ClippedToColumns({start, kBoxTop}, {start + height, kBoxBottom}, g.left, g.right))
      g.strokes.push_back(*s);
  }
  return g;
}

// The symbols of the control codes 9 to 31 and the signs of the code page's
// last row, each from a few strokes.
HGlyph Arrow(HPoint from, HPoint to) {
  const int dx = (to.x > from.x) - (to.x < from.x);
  const int dy = (to.y > from.y) - (to.y < from.y);
  constexpr int kHead = 5;
  HGlyph g = Shape(16, {{from, to}});
  g.strokes.push_back({{to.x - kHead * dx - kHead * dy, to.y - kHead * dy - kHead * dx},
                       to,
                       {to.x - kHead * dx + kHead * dy, to.y - kHead * dy + kHead * dx}});
  return g;
}

HGlyph Triangle(std::vector<HPoint> corners) {
  HStroke outline = corners;
  outline.push_back(corners.front());
  HGlyph g = Shape(16, {outline});
  // Filled with strokes from the first corner to the opposite side.
  for (int i = 1; i < 8; ++i) {
    const HPoint a = corners[1];
    const HPoint b = corners[2];
    g.strokes.push_back({corners[0], {a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8}});
  }
  return g;
}

std::optional<HGlyph> SymbolGlyph(int code) {
  const int mid = (kCapTop + kBaseline) / 2;
  switch (code) {
    case 9: {  // white circle
      HGlyph g = Shape(16, {});
      AddPolygon(g, 0, mid, 6, 16);
      return g;
    }
    case 10: {  // circle in a block
      HGlyph g = BlockGlyph(-8, 8, kCapTop, kBaseline);
      AddPolygon(g, 0, mid, 5, 16);
      return g;
    }
    case 11: {  // male sign
      HGlyph g = Shape(18, {{{2, -4}, {8, -10}}, {{3, -10}, {8, -10}, {8, -5}}});
      AddPolygon(g, -3, 2, 6, 16);
      return g;
    }
    case 12: {  // female sign
      HGlyph g = Shape(16, {{{0, 0}, {0, 9}}, {{-4, 5}, {4, 5}}});
      AddPolygon(g, 0, -6, 6, 16);
      return g;
    }
    case 13:  // note
      return Shape(16, {{{-4, 9}, {-1, 9}, {1, 7}, {1, -12}, {6, -9}, {6, -6}}});
    case 14:  // two notes
      return Shape(18, {{{-7, 9}, {-4, 9}, {-2, 7}, {-2, -12}, {7, -12}, {7, 5}, {5, 7}, {2, 7}},
                        {{-2, -8}, {7, -8}}});
    case 15: {  // sun
      HGlyph g = Shape(18, {{{-8, mid}, {-5, mid}},
                            {{5, mid}, {8, mid}},
                            {{0, mid - 8}, {0, mid - 5}},
                            {{0, mid + 5}, {0, mid + 8}},
                            {{-6, mid - 6}, {-4, mid - 4}},
                            {{4, mid + 4}, {6, mid + 6}},
                            {{6, mid - 6}, {4, mid - 4}},
                            {{-4, mid + 4}, {-6, mid + 6}}});
      AddPolygon(g, 0, mid, 4, 12);
      return g;
    }
    case 16:
      return Triangle({{6, mid}, {-6, mid - 8}, {-6, mid + 8}});
    case 17:
      return Triangle({{-6, mid}, {6, mid - 8}, {6, mid + 8}});
    case 18: {  // up-down arrow
      HGlyph g = Arrow({0, 4}, {0, kCapTop});
      g.strokes.push_back({{-5, 4}, {0, 9}, {5, 4}});
      g.strokes.front().back().y = 9;
      return g;
    }
    case 19:  // double exclamation
      return Shape(
          14,
          {{{-3, kCapTop}, {-3, 3}}, {{3, kCapTop}, {3, 3}}, {{-3, 8}, {-3, 9}}, {{3, 8}, {3, 9}}});
    case 20:  // pilcrow
      return Shape(16, {{{1, kCapTop}, {1, 9}},
                        {{5, kCapTop}, {5, 9}},
                        {{7, kCapTop}, {-2, kCapTop}, {-5, -9}, {-5, -5}, {-2, -2}, {1, -2}}});
    case 21:  // section sign
      return Shape(16,
                   {{{4, -10}, {2, -12}, {-2, -12}, {-4, -10}, {-4, -8}, {4, -2}, {4, 2}, {2, 4}},
                    {{-2, -6}, {-4, -4}, {-4, 0}, {4, 6}, {4, 8}, {2, 10}, {-2, 10}, {-4, 8}}});
    case 22:
      return BlockGlyph(-7, 7, 3, 8);
    case 23: {  // up-down arrow with base
      HGlyph g = SymbolGlyph(18).value();
      g.strokes.push_back({{-6, 14}, {6, 14}});
      return g;
    }
    case 24:
      return Arrow({0, 9}, {0, kCapTop});
    case 25:
      return Arrow({0, kCapTop}, {0, 9});
    case 26:
      return Arrow({-7, mid}, {7, mid});
    case 27:
      return Arrow({7, mid}, {-7, mid});
    case 28:  // right angle
      return Shape(16, {{{-6, -2}, {-6, 4}, {6, 4}}});
    case 29: {  // left-right arrow
      HGlyph g = Arrow({-7, mid}, {7, mid});
      g.strokes.push_back({{-2, mid - 5}, {-7, mid}, {-2, mid + 5}});
      return g;
    }
    case 30:
      return Triangle({{0, kCapTop + 2}, {-7, kBaseline}, {7, kBaseline}});
    case 31:
      return Triangle({{0, kBaseline}, {-7, kCapTop + 2}, {7, kCapTop + 2}});
    case 0x7F:  // house
      return Shape(16, {{{-6, 9}, {-6, -3}, {0, -9}, {6, -3}, {6, 9}, {-6, 9}}});
    case 0xF8: {  // degree
      HGlyph g = Shape(12, {});
      AddPolygon(g, 0, -8, 3, 12);
      return g;
    }
    case 0xF9: {  // bullet operator
      HGlyph g = Shape(10, {});
      AddFilledSquare(g, 0, mid, 1);
      return g;
    }
    case 0xFA: {  // middle dot
      HGlyph g = Shape(10, {});
      AddDot(g, 0, mid);
      return g;
    }
    case 0xFB:  // square root
      return Shape(18, {{{-7, 0}, {-4, -2}, {0, 9}, {5, -14}, {9, -14}}});
    case 0xFC:  // numero
    {
      HGlyph g = Shape(26, {{{-11, 9}, {-11, kCapTop}, {1, 9}, {1, kCapTop}}, {{5, 2}, {11, 2}}});
      AddPolygon(g, 8, -5, 3, 12);
      return g;
    }
    case 0xFD: {  // currency sign
      HGlyph g = Shape(
          18, {{{-6, -10}, {-4, -8}}, {{6, -10}, {4, -8}}, {{-6, 4}, {-4, 2}}, {{6, 4}, {4, 2}}});
      AddPolygon(g, 0, -3, 5, 12);
      return g;
    }
    case 0xFE:  // black square
      return BlockGlyph(-5, 5, -8, 2);
    default:
      return std::nullopt;
  }
}

// ---------------------------------------------------------------------------
// The code page 866 table of a font: where each code's glyph comes from.

enum class Face : std::uint8_t {
  Latin,      // the face's Latin letters
  Signs,      // the face's digits and punctuation
  Cyrillic,   // the Hershey Cyrillic in alphabetical order (А..Щ, а..щ)
  CyrillicB,  // the Hershey Cyrillic in phonetic order (for Ъ..Я, ъ..я)
};

enum class Accent : std::uint8_t { None, Diaeresis, Breve };

struct HersheyRef {
  Face face;
  char slot;  // the ASCII code the glyph stands at in its .jhf file
  Accent accent = Accent::None;
  bool mirrored = false;     // Є is a mirrored Э
  bool withoutDots = false;  // ї is a dotless i with a diaeresis
  bool shrunk = false;       // э is the capital Э brought down to small size
};

// Capitals А..Я (0x80..0x9F): the first 26 are in alphabetical order, the
// last six come from the other file.
constexpr char kCyrillicTailCapitals[] = {']', '$', '_', 'C', 'U', '^'};  // Ъ Ы Ь Э Ю Я
constexpr char kCyrillicTailSmall[] = {'|', '&', '~', 0, 'u', '}'};       // ъ ы ь (э) ю я
constexpr int kSmallE = 0xED;  // э: the Hershey Cyrillic has only the capital

std::optional<HersheyRef> HersheyRefOf(int code) {
  const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
  if (code >= 0x20 && code <= 0x7E)
    return HersheyRef{.face = letter ? Face::Latin : Face::Signs, .slot = static_cast<char>(code)};
  if (code >= 0x80 && code <= 0x99)
    return HersheyRef{.face = Face::Cyrillic, .slot = static_cast<char>('A' + code - 0x80)};
  if (code >= 0x9A && code <= 0x9F)
    return HersheyRef{.face = Face::CyrillicB, .slot = kCyrillicTailCapitals[code - 0x9A]};
  if (code >= 0xA0 && code <= 0xAF)
    return HersheyRef{.face = Face::Cyrillic, .slot = static_cast<char>('a' + code - 0xA0)};
  if (code >= 0xE0 && code <= 0xE9)
    return HersheyRef{.face = Face::Cyrillic, .slot = static_cast<char>('q' + code - 0xE0)};
  if (code == kSmallE)
    return HersheyRef{.face = Face::CyrillicB, .slot = 'C', .shrunk = true};
  if (code >= 0xEA && code <= 0xEF)
    return HersheyRef{.face = Face::CyrillicB, .slot = kCyrillicTailSmall[code - 0xEA]};
  switch (code) {
    case 0xF0:  // Ё
      return HersheyRef{.face = Face::Cyrillic, .slot = 'F', .accent = Accent::Diaeresis};
    case 0xF1:  // ё
      return HersheyRef{.face = Face::Cyrillic, .slot = 'f', .accent = Accent::Diaeresis};
    case 0xF2:  // Є
      return HersheyRef{.face = Face::CyrillicB, .slot = 'C', .mirrored = true};
    case 0xF3:  // є
      return HersheyRef{.face = Face::CyrillicB, .slot = 'C', .mirrored = true, .shrunk = true};
    case 0xF4:  // Ї
      return HersheyRef{.face = Face::Latin, .slot = 'I', .accent = Accent::Diaeresis};
    case 0xF5:  // ї
      return HersheyRef{
          .face = Face::Latin, .slot = 'i', .accent = Accent::Diaeresis, .withoutDots = true};
    case 0xF6:  // Ў
      return HersheyRef{.face = Face::Cyrillic, .slot = 'T', .accent = Accent::Breve};
    case 0xF7:  // ў
      return HersheyRef{.face = Face::Cyrillic, .slot = 't', .accent = Accent::Breve};
    default:
      return std::nullopt;
  }
}

struct Faces {
  std::vector<HGlyph> latin;
  std::vector<HGlyph> signs;
  std::vector<HGlyph> cyrillic;
  std::vector<HGlyph> cyrillicB;

  const HGlyph& Get(Face face, char slot) const {
    const std::vector<HGlyph>& glyphs = face == Face::Latin      ? latin
                                        : face == Face::Signs    ? signs
                                        : face == Face::Cyrillic ? cyrillic
                                                                 : cyrillicB;
    return glyphs.at(static_cast<std::size_t>(slot - ' '));
  }
};

bool Above(const HStroke& stroke, int limit) {
  for (const HPoint& p : stroke) {
    if (p.y >= limit)
      return false;
  }
  return true;
}

HGlyph Accented(const Faces& faces, const HersheyRef& ref) {
  HGlyph g = faces.Get(ref.face, ref.slot);
  const bool capital = ref.slot >= 'A' && ref.slot <= 'Z' && !ref.shrunk;
  const int top = capital ? kCapTop : kXHeightTop;
  if (ref.withoutDots)
    std::erase_if(g.strokes, [](const HStroke& s) { return Above(s, kXHeightTop); });
  if (ref.shrunk) {
    // Capital height down to the x-height, on the baseline, a little narrower.
    constexpr int kNarrowing = 5;  // in sixths
    const int centre = (g.left + g.right) / 2;
    const auto shrink = [&](int x) { return centre + (x - centre) * kNarrowing / 6; };
    for (HStroke& s : g.strokes) {
      for (HPoint& p : s) {
        p.x = shrink(p.x);
        p.y = kBaseline - (kBaseline - p.y) * (kBaseline - kXHeightTop) / (kBaseline - kCapTop);
      }
    }
    g.left = shrink(g.left);
    g.right = shrink(g.right);
  }
  if (ref.mirrored) {
    for (HStroke& s : g.strokes) {
      for (HPoint& p : s)
        p.x = g.left + g.right - p.x;
    }
  }
  const int centre = (g.left + g.right) / 2;
  if (ref.accent == Accent::Diaeresis) {
    // Two short upright strokes, far enough apart to stay two dots on the
    // narrow I at the plain face's small size.
    constexpr int kDotsApart = 5;
    for (const int side : {-1, 1})
      g.strokes.push_back(
          {{centre + side * kDotsApart, top - 6}, {centre + side * kDotsApart, top - 4}});
  } else if (ref.accent == Accent::Breve) {
    // The breve of Й or й of the same face.
    const HGlyph& short_i = faces.Get(Face::Cyrillic, capital ? 'J' : 'j');
    const int shift = centre - (short_i.left + short_i.right) / 2;
    for (const HStroke& s : short_i.strokes) {
      if (!Above(s, top))
        continue;
      HStroke moved = s;
      for (HPoint& p : moved)
        p.x += shift;
      g.strokes.push_back(moved);
    }
  }
  return g;
}

// The glyph of one code, or nullopt when the table has none (a fault of the
// table that stops the build).
std::optional<HGlyph> GlyphOfCode(const Faces& faces, int code) {
  if (code >= kFirstBoxCode && code < kFirstBoxCode + static_cast<int>(std::size(kBoxCells)))
    return BoxGlyph(kBoxCells[code - kFirstBoxCode]);
  switch (code) {
    case 0xB0:
      return ShadeGlyph(8, Hatching::OneWay);
    case 0xB1:
      return ShadeGlyph(5, Hatching::OneWay);
    case 0xB2:
      return ShadeGlyph(4, Hatching::Crossed);
    case 0xDB:  // full block
      return BlockGlyph(-kBoxWidth / 2, kBoxWidth / 2, kBoxTop, kBoxBottom);
    case 0xDC:  // lower half
      return BlockGlyph(-kBoxWidth / 2, kBoxWidth / 2, kBoxMiddle, kBoxBottom);
    case 0xDD:  // left half
      return BlockGlyph(-kBoxWidth / 2, 0, kBoxTop, kBoxBottom);
    case 0xDE:  // right half
      return BlockGlyph(0, kBoxWidth / 2, kBoxTop, kBoxBottom);
    case 0xDF:  // upper half
      return BlockGlyph(-kBoxWidth / 2, kBoxWidth / 2, kBoxTop, kBoxMiddle);
    default:
      break;
  }
  if (auto symbol = SymbolGlyph(code))
    return symbol;
  if (const auto ref = HersheyRefOf(code))
    return Accented(faces, *ref);
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Scaling to pixels and writing the image.

struct FontDesign {
  std::string_view name;
  int firstCode;
  int lastCode;
  int capHeight;  // rows of a capital, top to baseline inclusive
  int descent;    // rows below the baseline
  double xScale;  // pixels per Hershey unit across
  int spacing;    // pixels added to the advance of letters and signs
  std::string_view latinFile;
  // Digits and punctuation: thin single strokes stay clear at small sizes.
  std::string_view signsFile;
};

constexpr FontDesign kFontDesigns[] = {
    {.name = "SYSV",
     .firstCode = 9,
     .lastCode = 254,
     .capHeight = 10,
     .descent = 3,
     .xScale = 0.3,
     .spacing = 1,
     .latinFile = "timesr.jhf",
     .signsFile = "rowmans.jhf"},
    {.name = "RGOT",
     .firstCode = 32,
     .lastCode = 239,
     .capHeight = 27,
     .descent = 7,
     .xScale = 1.1,
     .spacing = 2,
     .latinFile = "gothgbt.jhf",
     .signsFile = "gothgbt.jhf"},
};

// Hershey rows to pixel rows: the capitals' top to row 0, the baseline to row
// capHeight − 1, the descenders' bottom to capHeight − 1 + descent.
int PixelRow(const FontDesign& font, int y) {
  if (y <= kBaseline) {
    return static_cast<int>(std::lround(static_cast<double>(y - kCapTop) * (font.capHeight - 1) /
                                        (kBaseline - kCapTop)));
  }
  return font.capHeight - 1 +
         static_cast<int>(std::lround(static_cast<double>(y - kBaseline) * font.descent /
                                      (kDescender - kBaseline)));
}

int PixelColumn(const FontDesign& font, const HGlyph& g, int x) {
  return static_cast<int>(std::lround((x - g.left) * font.xScale));
}

void AppendGlyph(const FontDesign& font, const HGlyph& g, std::vector<std::uint8_t>& out) {
  const int advance = PixelColumn(font, g, g.right) + (g.fillsCell ? 0 : font.spacing);
  out.push_back(static_cast<std::uint8_t>(advance));
  std::vector<std::vector<std::pair<int, int>>> strokes;
  for (const HStroke& s : g.strokes) {
    std::vector<std::pair<int, int>> pixels;
    for (const HPoint& p : s) {
      const std::pair<int, int> pixel{PixelColumn(font, g, p.x), PixelRow(font, p.y)};
      if (pixels.empty() || pixels.back() != pixel)
        pixels.push_back(pixel);
    }
    strokes.push_back(pixels);
  }
  out.push_back(static_cast<std::uint8_t>(strokes.size()));
  for (const auto& s : strokes) {
    out.push_back(static_cast<std::uint8_t>(s.size()));
    for (const auto& [x, y] : s) {
      out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(x)));
      out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(y)));
    }
  }
}

std::optional<std::vector<std::uint8_t>> FontImage(const FontDesign& font, const Faces& faces) {
  using namespace font_image;
  std::vector<std::uint8_t> image(kMagic.begin(), kMagic.end());
  image.push_back(kVersion);
  image.insert(image.end(), font.name.begin(), font.name.end());
  image.push_back(static_cast<std::uint8_t>(font.firstCode));
  image.push_back(static_cast<std::uint8_t>(font.lastCode));
  image.push_back(static_cast<std::uint8_t>(font.capHeight));
  image.push_back(static_cast<std::uint8_t>(font.descent));
  const std::size_t count = static_cast<std::size_t>(font.lastCode - font.firstCode + 1);
  const std::size_t offsetsAt = image.size();
  image.resize(offsetsAt + 4 * count);
  for (int code = font.firstCode; code <= font.lastCode; ++code) {
    const auto glyph = GlyphOfCode(faces, code);
    if (!glyph) {
      std::cerr << "no glyph for code " << code << " in " << font.name << "\n";
      return std::nullopt;
    }
    std::vector<std::uint8_t> offset;
    AppendLittle32(static_cast<std::uint32_t>(image.size()), offset);
    std::copy(offset.begin(), offset.end(),
              image.begin() + static_cast<std::ptrdiff_t>(offsetsAt + 4 * (code - font.firstCode)));
    AppendGlyph(font, *glyph, image);
  }
  AppendLittle32(Crc32(image), image);
  return image;
}

std::vector<std::uint8_t> DriverImage() {
  using namespace driver_image;
  std::vector<std::uint8_t> image(kMagic.begin(), kMagic.end());
  image.push_back(kVersion);
  const std::string_view name = "EGAVGA  ";
  image.insert(image.end(), name.begin(), name.end());
  constexpr int kDriverNumber = 9;  // the VGA driver's number
  constexpr int kWidth = 640;
  constexpr int kHeight = 480;
  image.push_back(kDriverNumber);
  image.push_back(kWidth & 0xFF);
  image.push_back(kWidth >> 8);
  image.push_back(kHeight & 0xFF);
  image.push_back(kHeight >> 8);
  image.push_back(kPaletteSize);
  for (const Rgb& c : kDefaultPalette) {
    image.push_back(c.red);
    image.push_back(c.green);
    image.push_back(c.blue);
  }
  AppendLittle32(Crc32(image), image);
  return image;
}

void WriteArray(std::ostream& out, std::string_view name, const std::vector<std::uint8_t>& bytes) {
  out << "constexpr std::uint8_t " << name << "[" << bytes.size() << "] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i)
    out << (i % 20 == 0 ? "\n    " : " ") << static_cast<int>(bytes[i]) << ",";
  out << "\n};\n\n";
}

int Run(const std::string& hersheyDir, const std::string& outputPath) {
  const auto cyrillic = ReadJhf(hersheyDir + "/cyrilc_1.jhf");
  const auto cyrillicB = ReadJhf(hersheyDir + "/cyrillic.jhf");
  if (!cyrillic || !cyrillicB) {
    std::cerr << "cannot read the Hershey Cyrillic faces in " << hersheyDir << "\n";
    return 1;
  }
  std::map<std::string_view, std::vector<std::uint8_t>> fonts;
  for (const FontDesign& design : kFontDesigns) {
    const auto latin = ReadJhf(hersheyDir + "/" + std::string(design.latinFile));
    const auto signs = ReadJhf(hersheyDir + "/" + std::string(design.signsFile));
    if (!latin || !signs) {
      std::cerr << "cannot read " << design.latinFile << " or " << design.signsFile << "\n";
      return 1;
    }
    const Faces faces{*latin, *signs, *cyrillic, *cyrillicB};
    auto image = FontImage(design, faces);
    if (!image)
      return 1;
    fonts[design.name] = std::move(*image);
  }
  std::ofstream out(outputPath);
  out << "// Generated by make_graphics_images from the Hershey fonts; do not edit.\n"
         "#include \"graphics/embedded_images.hpp\"\n\n"
         "namespace filtr {\n\nnamespace {\n\n";
  WriteArray(out, "kEgaVga", DriverImage());
  WriteArray(out, "kSysv", fonts["SYSV"]);
  WriteArray(out, "kRgot", fonts["RGOT"]);
  out << "}  // namespace\n\n"
         "std::span<const std::uint8_t> EgaVgaDriverImage() { return kEgaVga; }\n"
         "std::span<const std::uint8_t> SysvFontImage() { return kSysv; }\n"
         "std::span<const std::uint8_t> RgotFontImage() { return kRgot; }\n\n"
         "}  // namespace filtr\n";
  out.close();
  return out ? 0 : 1;
}

}  // namespace
}  // namespace filtr

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_graphics_images HERSHEY_DIR OUTPUT.cpp\n";
    return 2;
  }
  return filtr::Run(argv[1], argv[2]);
}
