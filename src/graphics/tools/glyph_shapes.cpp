#include "graphics/tools/glyph_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>

namespace filtr::graphics_tools {

namespace {

// ---------------------------------------------------------------------------
// The table of the program's own symbols. Each row names a figure and the
// parameters that draw it, in Hershey units like the faces' own glyphs.

// Box drawing and blocks span the whole line, capitals and descenders, and
// the width of the face's box cells.
constexpr int kBoxWidth = 20;
constexpr int kBoxHalf = kBoxWidth / 2;
constexpr int kBoxTop = kCapTop;
constexpr int kBoxBottom = kDescender;
constexpr int kBoxMiddle = (kBoxTop + kBoxBottom) / 2;
constexpr int kDoubleGap = 3;

// The other symbols stand in a narrower cell, most of them centred on kMid,
// halfway down the capitals.
constexpr int kSymbolWidth = 16;
constexpr int kMid = (kCapTop + kBaseline) / 2;

enum class Figure : std::uint8_t {
  Strokes,   // the row's strokes as they stand
  Arrow,     // the first stroke is the shaft, a head follows at its end
  Triangle,  // the first stroke's three points are the corners, outlined and filled
  Block,     // rows of strokes filling the area of a box cell
  Box,       // box drawing: the arms of the cell
  Shade,     // diagonal hatching over a box cell
};

// The strokes of a row: up to kMaxStrokes polylines of up to kMaxPoints
// vertices. The unused tail of each keeps the default vertex, which ends it.
constexpr int kUnused = std::numeric_limits<int>::min();
constexpr std::size_t kMaxStrokes = 8;
constexpr std::size_t kMaxPoints = 8;

struct Vertex {
  int x = kUnused;
  int y = kUnused;
};
using Polyline = Vertex[kMaxPoints];
using Polylines = Polyline[kMaxStrokes];

// The part of a box cell a block fills.
struct Area {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// Box drawing: the arms of each cell toward the four edges, none, single or
// double, meeting at the centre.
enum class Arm : std::uint8_t { None, Single, Double };
using enum Arm;
struct BoxCell {
  Arm up = None;
  Arm down = None;
  Arm left = None;
  Arm right = None;
};

// Shades: hatching every `spacing` units, one way or crossed.
enum class Hatching : std::uint8_t { OneWay, Crossed };
struct Shading {
  int spacing = 0;
  Hatching hatching = Hatching::OneWay;
};

// A mark drawn over the figure: a ring (a regular polygon of `sides`) or a
// small filled square of side 2 · radius.
enum class MarkKind : std::uint8_t { None, Ring, Square };
struct Mark {
  MarkKind kind = MarkKind::None;
  HPoint centre = {};
  int radius = 0;
  int sides = 0;
};

constexpr Mark Ring(HPoint centre, int radius, int sides) {
  return {.kind = MarkKind::Ring, .centre = centre, .radius = radius, .sides = sides};
}

constexpr Mark Square(HPoint centre, int radius) {
  return {.kind = MarkKind::Square, .centre = centre, .radius = radius};
}

struct Symbol {
  int code = 0;
  Figure figure = Figure::Strokes;
  int width = kSymbolWidth;  // the cell of strokes, arrows and triangles
  Polylines strokes = {};
  Area area = {};
  BoxCell arms = {};
  Shading shading = {};
  Mark mark = {};
};

// In code order, one row per code.
constexpr Symbol kSymbols[] = {
    // The pictures of the control codes.
    {.code = 9, .mark = Ring({0, kMid}, 6, 16)},  // white circle
    // circle in a block
    {.code = 10,
     .figure = Figure::Block,
     .area = {-8, 8, kCapTop, kBaseline},
     .mark = Ring({0, kMid}, 5, 16)},
    // male sign
    {.code = 11,
     .width = 18,
     .strokes = {{{2, -4}, {8, -10}}, {{3, -10}, {8, -10}, {8, -5}}},
     .mark = Ring({-3, 2}, 6, 16)},
    // female sign
    {.code = 12, .strokes = {{{0, 0}, {0, 9}}, {{-4, 5}, {4, 5}}}, .mark = Ring({0, -6}, 6, 16)},
    // note
    {.code = 13, .strokes = {{{-4, 9}, {-1, 9}, {1, 7}, {1, -12}, {6, -9}, {6, -6}}}},
    // two notes
    {.code = 14,
     .width = 18,
     .strokes = {{{-7, 9}, {-4, 9}, {-2, 7}, {-2, -12}, {7, -12}, {7, 5}, {5, 7}, {2, 7}},
                 {{-2, -8}, {7, -8}}}},
    // sun
    {.code = 15,
     .width = 18,
     .strokes = {{{-8, kMid}, {-5, kMid}},
                 {{5, kMid}, {8, kMid}},
                 {{0, kMid - 8}, {0, kMid - 5}},
                 {{0, kMid + 5}, {0, kMid + 8}},
                 {{-6, kMid - 6}, {-4, kMid - 4}},
                 {{4, kMid + 4}, {6, kMid + 6}},
                 {{6, kMid - 6}, {4, kMid - 4}},
                 {{-4, kMid + 4}, {-6, kMid + 6}}},
     .mark = Ring({0, kMid}, 4, 12)},
    // triangle pointing right
    {.code = 16,
     .figure = Figure::Triangle,
     .strokes = {{{6, kMid}, {-6, kMid - 8}, {-6, kMid + 8}}}},
    // triangle pointing left
    {.code = 17,
     .figure = Figure::Triangle,
     .strokes = {{{-6, kMid}, {6, kMid - 8}, {6, kMid + 8}}}},
    // up-down arrow; its shaft is only the stem of the lower head
    {.code = 18,
     .strokes = {{{0, 4}, {0, 9}}, {{5, -7}, {0, kCapTop}, {-5, -7}}, {{-5, 4}, {0, 9}, {5, 4}}}},
    // double exclamation
    {.code = 19,
     .width = 14,
     .strokes =
         {{{-3, kCapTop}, {-3, 3}}, {{3, kCapTop}, {3, 3}}, {{-3, 8}, {-3, 9}}, {{3, 8}, {3, 9}}}},
    // pilcrow
    {.code = 20,
     .strokes = {{{1, kCapTop}, {1, 9}},
                 {{5, kCapTop}, {5, 9}},
                 {{7, kCapTop}, {-2, kCapTop}, {-5, -9}, {-5, -5}, {-2, -2}, {1, -2}}}},
    // section sign
    {.code = 21,
     .strokes = {{{4, -10}, {2, -12}, {-2, -12}, {-4, -10}, {-4, -8}, {4, -2}, {4, 2}, {2, 4}},
                 {{-2, -6}, {-4, -4}, {-4, 0}, {4, 6}, {4, 8}, {2, 10}, {-2, 10}, {-4, 8}}}},
    {.code = 22, .figure = Figure::Block, .area = {-7, 7, 3, 8}},  // black bar
    // the up-down arrow of code 18 on a base
    {.code = 23,
     .strokes = {{{0, 4}, {0, 9}},
                 {{5, -7}, {0, kCapTop}, {-5, -7}},
                 {{-5, 4}, {0, 9}, {5, 4}},
                 {{-6, 14}, {6, 14}}}},
    {.code = 24, .figure = Figure::Arrow, .strokes = {{{0, 9}, {0, kCapTop}}}},   // up
    {.code = 25, .figure = Figure::Arrow, .strokes = {{{0, kCapTop}, {0, 9}}}},   // down
    {.code = 26, .figure = Figure::Arrow, .strokes = {{{-7, kMid}, {7, kMid}}}},  // right
    {.code = 27, .figure = Figure::Arrow, .strokes = {{{7, kMid}, {-7, kMid}}}},  // left
    {.code = 28, .strokes = {{{-6, -2}, {-6, 4}, {6, 4}}}},                       // right angle
    // left-right arrow
    {.code = 29,
     .figure = Figure::Arrow,
     .strokes = {{{-7, kMid}, {7, kMid}}, {{-2, kMid - 5}, {-7, kMid}, {-2, kMid + 5}}}},
    // triangle pointing up
    {.code = 30,
     .figure = Figure::Triangle,
     .strokes = {{{0, kCapTop + 2}, {-7, kBaseline}, {7, kBaseline}}}},
    // triangle pointing down
    {.code = 31,
     .figure = Figure::Triangle,
     .strokes = {{{0, kBaseline}, {-7, kCapTop + 2}, {7, kCapTop + 2}}}},
    {.code = 0x7F, .strokes = {{{-6, 9}, {-6, -3}, {0, -9}, {6, -3}, {6, 9}, {-6, 9}}}},  // house
    // Shades, denser for the darker ones.
    {.code = 0xB0, .figure = Figure::Shade, .shading = {8, Hatching::OneWay}},
    {.code = 0xB1, .figure = Figure::Shade, .shading = {5, Hatching::OneWay}},
    {.code = 0xB2, .figure = Figure::Shade, .shading = {4, Hatching::Crossed}},
    // Box drawing.
    {.code = 0xB3, .figure = Figure::Box, .arms = {Single, Single, None, None}},      // │
    {.code = 0xB4, .figure = Figure::Box, .arms = {Single, Single, Single, None}},    // ┤
    {.code = 0xB5, .figure = Figure::Box, .arms = {Single, Single, Double, None}},    // ╡
    {.code = 0xB6, .figure = Figure::Box, .arms = {Double, Double, Single, None}},    // ╢
    {.code = 0xB7, .figure = Figure::Box, .arms = {None, Double, Single, None}},      // ╖
    {.code = 0xB8, .figure = Figure::Box, .arms = {None, Single, Double, None}},      // ╕
    {.code = 0xB9, .figure = Figure::Box, .arms = {Double, Double, Double, None}},    // ╣
    {.code = 0xBA, .figure = Figure::Box, .arms = {Double, Double, None, None}},      // ║
    {.code = 0xBB, .figure = Figure::Box, .arms = {None, Double, Double, None}},      // ╗
    {.code = 0xBC, .figure = Figure::Box, .arms = {Double, None, Double, None}},      // ╝
    {.code = 0xBD, .figure = Figure::Box, .arms = {Double, None, Single, None}},      // ╜
    {.code = 0xBE, .figure = Figure::Box, .arms = {Single, None, Double, None}},      // ╛
    {.code = 0xBF, .figure = Figure::Box, .arms = {None, Single, Single, None}},      // ┐
    {.code = 0xC0, .figure = Figure::Box, .arms = {Single, None, None, Single}},      // └
    {.code = 0xC1, .figure = Figure::Box, .arms = {Single, None, Single, Single}},    // ┴
    {.code = 0xC2, .figure = Figure::Box, .arms = {None, Single, Single, Single}},    // ┬
    {.code = 0xC3, .figure = Figure::Box, .arms = {Single, Single, None, Single}},    // ├
    {.code = 0xC4, .figure = Figure::Box, .arms = {None, None, Single, Single}},      // ─
    {.code = 0xC5, .figure = Figure::Box, .arms = {Single, Single, Single, Single}},  // ┼
    {.code = 0xC6, .figure = Figure::Box, .arms = {Single, Single, None, Double}},    // ╞
    {.code = 0xC7, .figure = Figure::Box, .arms = {Double, Double, None, Single}},    // ╟
    {.code = 0xC8, .figure = Figure::Box, .arms = {Double, None, None, Double}},      // ╚
    {.code = 0xC9, .figure = Figure::Box, .arms = {None, Double, None, Double}},      // ╔
    {.code = 0xCA, .figure = Figure::Box, .arms = {Double, None, Double, Double}},    // ╩
    {.code = 0xCB, .figure = Figure::Box, .arms = {None, Double, Double, Double}},    // ╦
    {.code = 0xCC, .figure = Figure::Box, .arms = {Double, Double, None, Double}},    // ╠
    {.code = 0xCD, .figure = Figure::Box, .arms = {None, None, Double, Double}},      // ═
    {.code = 0xCE, .figure = Figure::Box, .arms = {Double, Double, Double, Double}},  // ╬
    {.code = 0xCF, .figure = Figure::Box, .arms = {Single, None, Double, Double}},    // ╧
    {.code = 0xD0, .figure = Figure::Box, .arms = {Double, None, Single, Single}},    // ╨
    {.code = 0xD1, .figure = Figure::Box, .arms = {None, Single, Double, Double}},    // ╤
    {.code = 0xD2, .figure = Figure::Box, .arms = {None, Double, Single, Single}},    // ╥
    {.code = 0xD3, .figure = Figure::Box, .arms = {Double, None, None, Single}},      // ╙
    {.code = 0xD4, .figure = Figure::Box, .arms = {Single, None, None, Double}},      // ╘
    {.code = 0xD5, .figure = Figure::Box, .arms = {None, Single, None, Double}},      // ╒
    {.code = 0xD6, .figure = Figure::Box, .arms = {None, Double, None, Single}},      // ╓
    {.code = 0xD7, .figure = Figure::Box, .arms = {Double, Double, Single, Single}},  // ╫
    {.code = 0xD8, .figure = Figure::Box, .arms = {Single, Single, Double, Double}},  // ╪
    {.code = 0xD9, .figure = Figure::Box, .arms = {Single, None, Single, None}},      // ┘
    {.code = 0xDA, .figure = Figure::Box, .arms = {None, Single, None, Single}},      // ┌
    // Blocks.
    {.code = 0xDB, .figure = Figure::Block, .area = {-kBoxHalf, kBoxHalf, kBoxTop, kBoxBottom}},
    {.code = 0xDC, .figure = Figure::Block, .area = {-kBoxHalf, kBoxHalf, kBoxMiddle, kBoxBottom}},
    {.code = 0xDD, .figure = Figure::Block, .area = {-kBoxHalf, 0, kBoxTop, kBoxBottom}},
    {.code = 0xDE, .figure = Figure::Block, .area = {0, kBoxHalf, kBoxTop, kBoxBottom}},
    {.code = 0xDF, .figure = Figure::Block, .area = {-kBoxHalf, kBoxHalf, kBoxTop, kBoxMiddle}},
    // The signs of the last row.
    {.code = 0xF8, .width = 12, .mark = Ring({0, -8}, 3, 12)},         // degree
    {.code = 0xF9, .width = 10, .mark = Square({0, kMid}, 1)},         // bullet operator
    {.code = 0xFA, .width = 10, .strokes = {{{0, kMid}, {1, kMid}}}},  // middle dot
    {.code = 0xFB,
     .width = 18,
     .strokes = {{{-7, 0}, {-4, -2}, {0, 9}, {5, -14}, {9, -14}}}},  // square root
    // numero
    {.code = 0xFC,
     .width = 26,
     .strokes = {{{-11, 9}, {-11, kCapTop}, {1, 9}, {1, kCapTop}}, {{5, 2}, {11, 2}}},
     .mark = Ring({8, -5}, 3, 12)},
    // currency sign
    {.code = 0xFD,
     .width = 18,
     .strokes = {{{-6, -10}, {-4, -8}}, {{6, -10}, {4, -8}}, {{-6, 4}, {-4, 2}}, {{6, 4}, {4, 2}}},
     .mark = Ring({0, -3}, 5, 12)},
    {.code = 0xFE, .figure = Figure::Block, .area = {-5, 5, -8, 2}},  // black square
};

constexpr std::ptrdiff_t PointCount(const Polyline& line) {
  return std::ranges::find(line, kUnused, &Vertex::x) - std::ranges::begin(line);
}

// Arrows start from a shaft of two points, triangles from three corners.
constexpr bool FigureFits(const Symbol& symbol) {
  if (symbol.figure == Figure::Arrow)
    return PointCount(symbol.strokes[0]) == 2;
  if (symbol.figure == Figure::Triangle)
    return PointCount(symbol.strokes[0]) == 3;
  return true;
}

static_assert(std::ranges::adjacent_find(kSymbols, std::ranges::greater_equal{}, &Symbol::code) ==
                  std::ranges::end(kSymbols),
              "one row per code, in code order");
static_assert(std::ranges::all_of(kSymbols, FigureFits), "the strokes each figure starts from");

// ---------------------------------------------------------------------------
// Drawing the figures of the table.

HGlyph Blank(int width) {
  return {-width / 2, width - width / 2, {}};
}

HGlyph Shape(int width, std::vector<HStroke> strokes) {
  HGlyph g = Blank(width);
  g.strokes = std::move(strokes);
  return g;
}

HGlyph BoxCellBlank() {
  HGlyph g = Blank(kBoxWidth);
  g.fit = CellFit::FillsCell;
  return g;
}

std::vector<HStroke> StrokesOf(const Polylines& lines) {
  std::vector<HStroke> strokes;
  for (const Polyline& line : lines) {
    HStroke stroke;
    for (const Vertex& v : line) {
      if (v.x == kUnused)
        break;
      stroke.push_back({v.x, v.y});
    }
    if (!stroke.empty())
      strokes.push_back(stroke);
  }
  return strokes;
}

HPoint PointOf(const Vertex& v) {
  return {v.x, v.y};
}

void AddArm(HGlyph& g, Arm arm, HPoint from, HPoint to, HPoint across) {
  if (arm == Single) {
    g.strokes.push_back({from, to});
  } else if (arm == Double) {
    for (const int side : {-1, 1}) {
      g.strokes.push_back({{from.x + side * across.x, from.y + side * across.y},
                           {to.x + side * across.x, to.y + side * across.y}});
    }
  }
}

HGlyph BoxGlyph(const BoxCell& cell) {
  HGlyph g = BoxCellBlank();
  const HPoint centre{0, kBoxMiddle};
  // Arms overrun the centre by the double gap so that corners close.
  const int reachH = (cell.up == Double || cell.down == Double) ? kDoubleGap : 0;
  const int reachV = (cell.left == Double || cell.right == Double) ? kDoubleGap : 0;
  AddArm(g, cell.up, {0, kBoxTop}, {0, centre.y + reachV}, {kDoubleGap, 0});
  AddArm(g, cell.down, {0, centre.y - reachV}, {0, kBoxBottom}, {kDoubleGap, 0});
  AddArm(g, cell.left, {g.left, centre.y}, {reachH, centre.y}, {0, kDoubleGap});
  AddArm(g, cell.right, {-reachH, centre.y}, {g.right, centre.y}, {0, kDoubleGap});
  return g;
}

// Rows of horizontal strokes filling the area.
HGlyph BlockGlyph(const Area& area) {
  HGlyph g = BoxCellBlank();
  for (int y = area.top; y <= area.bottom; ++y)
    g.strokes.push_back({{area.left, y}, {area.right, y}});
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

HGlyph ShadeGlyph(const Shading& shading) {
  HGlyph g = BoxCellBlank();
  const int height = kBoxBottom - kBoxTop;
  for (int start = g.left - height; start <= g.right; start += shading.spacing) {
    if (auto s = ClippedToColumns({start, kBoxBottom}, {start + height, kBoxTop}, g.left, g.right))
      g.strokes.push_back(*s);
    if (shading.hatching == Hatching::OneWay)
      continue;
    if (auto s = ClippedToColumns({start, kBoxTop}, {start + height, kBoxBottom}, g.left, g.right))
      g.strokes.push_back(*s);
  }
  return g;
}

// The shaft, the head at its end, then the row's other strokes.
HGlyph ArrowGlyph(int width, const Polylines& lines) {
  const std::vector<HStroke> strokes = StrokesOf(lines);
  const HPoint from = strokes.front().front();
  const HPoint to = strokes.front().back();
  const int dx = (to.x > from.x) - (to.x < from.x);
  const int dy = (to.y > from.y) - (to.y < from.y);
  constexpr int kHead = 5;
  HGlyph g = Shape(width, {strokes.front()});
  g.strokes.push_back({{to.x - kHead * dx - kHead * dy, to.y - kHead * dy - kHead * dx},
                       to,
                       {to.x - kHead * dx + kHead * dy, to.y - kHead * dy + kHead * dx}});
  g.strokes.insert(g.strokes.end(), std::next(strokes.begin()), strokes.end());
  return g;
}

// The outline, filled with strokes from the first corner to the opposite side.
HGlyph TriangleGlyph(int width, const Polylines& lines) {
  const HStroke corners{PointOf(lines[0][0]), PointOf(lines[0][1]), PointOf(lines[0][2])};
  HStroke outline = corners;
  outline.push_back(corners.front());
  HGlyph g = Shape(width, {outline});
  constexpr int kFillStrokes = 8;
  const HPoint a = corners[1];
  const HPoint b = corners[2];
  for (int i = 1; i < kFillStrokes; ++i) {
    g.strokes.push_back(
        {corners[0], {a.x + (b.x - a.x) * i / kFillStrokes, a.y + (b.y - a.y) * i / kFillStrokes}});
  }
  return g;
}

HGlyph FigureGlyph(const Symbol& symbol) {
  switch (symbol.figure) {
    case Figure::Arrow:
      return ArrowGlyph(symbol.width, symbol.strokes);
    case Figure::Triangle:
      return TriangleGlyph(symbol.width, symbol.strokes);
    case Figure::Block:
      return BlockGlyph(symbol.area);
    case Figure::Box:
      return BoxGlyph(symbol.arms);
    case Figure::Shade:
      return ShadeGlyph(symbol.shading);
    case Figure::Strokes:
      break;
  }
  return Shape(symbol.width, StrokesOf(symbol.strokes));
}

void AddRing(HGlyph& g, const Mark& ring) {
  HStroke stroke;
  for (int i = 0; i <= ring.sides; ++i) {
    const double t = 2 * std::acos(-1.0) * i / ring.sides;
    stroke.push_back({ring.centre.x + static_cast<int>(std::lround(ring.radius * std::cos(t))),
                      ring.centre.y - static_cast<int>(std::lround(ring.radius * std::sin(t)))});
  }
  g.strokes.push_back(stroke);
}

void AddSquare(HGlyph& g, const Mark& square) {
  const HPoint c = square.centre;
  const int r = square.radius;
  for (int row = c.y - r; row <= c.y + r; ++row)
    g.strokes.push_back({{c.x - r, row}, {c.x + r, row}});
}

std::optional<HGlyph> SymbolGlyph(int code) {
  const auto row = std::ranges::find(kSymbols, code, &Symbol::code);
  if (row == std::ranges::end(kSymbols))
    return std::nullopt;
  HGlyph g = FigureGlyph(*row);
  if (row->mark.kind == MarkKind::Ring)
    AddRing(g, row->mark);
  else if (row->mark.kind == MarkKind::Square)
    AddSquare(g, row->mark);
  return g;
}

// ---------------------------------------------------------------------------
// The code page 866 letters and signs: the glyph of the Hershey faces each
// code takes.

enum class Face : std::uint8_t { Latin, Signs, Cyrillic, CyrillicB };
enum class Accent : std::uint8_t { None, Diaeresis, Breve };
enum class Reflection : std::uint8_t { AsDrawn, Mirrored };  // Є is a mirrored Э
enum class Dots : std::uint8_t { Kept, Removed };            // ї is a dotless i with a diaeresis
enum class Height : std::uint8_t { AsDrawn, Small };         // э is the capital Э brought down

struct HersheyRef {
  Face face = Face::Latin;
  char slot = ' ';  // the ASCII code the glyph stands at in its .jhf file
  Accent accent = Accent::None;
  Reflection reflection = Reflection::AsDrawn;
  Dots dots = Dots::Kept;
  Height height = Height::AsDrawn;
};

// The letters made from another glyph, taken before the ranges below.
struct MadeLetter {
  int code = 0;
  HersheyRef ref;
};

constexpr MadeLetter kMadeLetters[] = {
    {0xED, {.face = Face::CyrillicB, .slot = 'C', .height = Height::Small}},             // э
    {0xF0, {.face = Face::Cyrillic, .slot = 'F', .accent = Accent::Diaeresis}},          // Ё
    {0xF1, {.face = Face::Cyrillic, .slot = 'f', .accent = Accent::Diaeresis}},          // ё
    {0xF2, {.face = Face::CyrillicB, .slot = 'C', .reflection = Reflection::Mirrored}},  // Є
    {0xF3,
     {.face = Face::CyrillicB,
      .slot = 'C',
      .reflection = Reflection::Mirrored,
      .height = Height::Small}},                                              // є
    {0xF4, {.face = Face::Latin, .slot = 'I', .accent = Accent::Diaeresis}},  // Ї
    {0xF5,
     {.face = Face::Latin, .slot = 'i', .accent = Accent::Diaeresis, .dots = Dots::Removed}},  // ї
    {0xF6, {.face = Face::Cyrillic, .slot = 'T', .accent = Accent::Breve}},                    // Ў
    {0xF7, {.face = Face::Cyrillic, .slot = 't', .accent = Accent::Breve}},                    // ў
};

// Capitals А..Я (0x80..0x9F): the first 26 are in alphabetical order, the
// last six come from the other file; likewise the small letters.
constexpr char kCyrillicTailCapitals[] = {']', '$', '_', 'C', 'U', '^'};  // Ъ Ы Ь Э Ю Я
constexpr char kCyrillicTailSmall[] = {'|', '&', '~', 0, 'u', '}'};       // ъ ы ь (э) ю я

HersheyRef At(Face face, int slot) {
  return {.face = face, .slot = static_cast<char>(slot)};
}

std::optional<HersheyRef> HersheyRefOf(int code) {
  const auto made = std::ranges::find(kMadeLetters, code, &MadeLetter::code);
  if (made != std::ranges::end(kMadeLetters))
    return made->ref;
  const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
  if (code >= 0x20 && code <= 0x7E)
    return At(letter ? Face::Latin : Face::Signs, code);
  if (code >= 0x80 && code <= 0x99)
    return At(Face::Cyrillic, 'A' + code - 0x80);
  if (code >= 0x9A && code <= 0x9F)
    return At(Face::CyrillicB, kCyrillicTailCapitals[code - 0x9A]);
  if (code >= 0xA0 && code <= 0xAF)
    return At(Face::Cyrillic, 'a' + code - 0xA0);
  if (code >= 0xE0 && code <= 0xE9)
    return At(Face::Cyrillic, 'q' + code - 0xE0);
  if (code >= 0xEA && code <= 0xEF)
    return At(Face::CyrillicB, kCyrillicTailSmall[code - 0xEA]);
  return std::nullopt;
}

const HGlyph& FaceGlyph(const Faces& faces, Face face, char slot) {
  const std::vector<HGlyph>& glyphs = face == Face::Latin      ? faces.latin
                                      : face == Face::Signs    ? faces.signs
                                      : face == Face::Cyrillic ? faces.cyrillic
                                                               : faces.cyrillicB;
  return glyphs.at(static_cast<std::size_t>(slot - ' '));
}

enum class LetterCase : std::uint8_t { Capital, Small };

LetterCase CaseOf(const HersheyRef& ref) {
  const bool capitalSlot = ref.slot >= 'A' && ref.slot <= 'Z';
  return capitalSlot && ref.height == Height::AsDrawn ? LetterCase::Capital : LetterCase::Small;
}

// The top of the letter, which an accent stands above.
int LetterTop(LetterCase letterCase) {
  return letterCase == LetterCase::Capital ? kCapTop : kXHeightTop;
}

bool Above(const HStroke& stroke, int limit) {
  return std::ranges::all_of(stroke, [limit](const HPoint& p) { return p.y < limit; });
}

void RemoveDots(HGlyph& g) {
  std::erase_if(g.strokes, [](const HStroke& s) { return Above(s, kXHeightTop); });
}

// Capital height down to the x-height, on the baseline, a little narrower.
void BringDownToSmall(HGlyph& g) {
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

void Mirror(HGlyph& g) {
  for (HStroke& s : g.strokes) {
    for (HPoint& p : s)
      p.x = g.left + g.right - p.x;
  }
}

// Two short upright strokes, far enough apart to stay two dots on the narrow
// I at the plain face's small size.
void AddDiaeresis(HGlyph& g, int top) {
  constexpr int kDotsApart = 5;
  const int centre = (g.left + g.right) / 2;
  for (const int side : {-1, 1})
    g.strokes.push_back(
        {{centre + side * kDotsApart, top - 6}, {centre + side * kDotsApart, top - 4}});
}

// The breve of Й or й of the same face.
void AddBreve(HGlyph& g, const Faces& faces, LetterCase letterCase) {
  const HGlyph& short_i =
      FaceGlyph(faces, Face::Cyrillic, letterCase == LetterCase::Capital ? 'J' : 'j');
  const int top = LetterTop(letterCase);
  const int shift = (g.left + g.right) / 2 - (short_i.left + short_i.right) / 2;
  for (const HStroke& s : short_i.strokes) {
    if (!Above(s, top))
      continue;
    HStroke moved = s;
    for (HPoint& p : moved)
      p.x += shift;
    g.strokes.push_back(moved);
  }
}

HGlyph LetterGlyph(const Faces& faces, const HersheyRef& ref) {
  HGlyph g = FaceGlyph(faces, ref.face, ref.slot);
  const LetterCase letterCase = CaseOf(ref);
  if (ref.dots == Dots::Removed)
    RemoveDots(g);
  if (ref.height == Height::Small)
    BringDownToSmall(g);
  if (ref.reflection == Reflection::Mirrored)
    Mirror(g);
  if (ref.accent == Accent::Diaeresis)
    AddDiaeresis(g, LetterTop(letterCase));
  else if (ref.accent == Accent::Breve)
    AddBreve(g, faces, letterCase);
  return g;
}

}  // namespace

std::optional<HGlyph> GlyphOfCode(const Faces& faces, int code) {
  if (auto symbol = SymbolGlyph(code))
    return symbol;
  if (const auto ref = HersheyRefOf(code))
    return LetterGlyph(faces, *ref);
  return std::nullopt;
}

}  // namespace filtr::graphics_tools
