/*
 * Measures and draws one ladder branch or one end of the ladder. A branch is a tree: ExtentOf adds
 * up sizes from the leaves, then DrawShape walks down again and gives each member a slot of its
 * measured length. Both work in along and across distances, which Map turns into pixels, so rail
 * and column branches share one layout. The wiring layer draws lines and symbols, the label layer
 * only names, each in its own pass. Measuring and drawing must go by the same sizes and offsets,
 * or wires no longer meet the symbols.
 */
#include "schematics/branch_symbols.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "base/number_format.hpp"
#include "graphics/embedded_images.hpp"
#include "graphics/stroke_font.hpp"
#include "graphics/stroke_text.hpp"
#include "model/branch_shape.hpp"
#include "model/design_names.hpp"
#include "schematics/schematic_text.hpp"

namespace filtr {

namespace {

using enum SymbolScale;

// Scale, turn radius and pitch, plate half and gap, resistor half and
// length, generator and wave radius, ground half, lead, arm gap, label gap,
// text size, item gap. Full is the size of the fixed drawings' symbols.
// clang-format off
constexpr std::array<SymbolSizes, 4> kSizes{{
    {Full,    8, 16, 13, 6, 9, 44, 15, 5, 12, 6, 8, 3, 4, 12},
    {Compact, 6, 12, 10, 5, 7, 32, 11, 4, 10, 4, 6, 2, 4,  8},
    {Small,   5, 10,  8, 4, 6, 26,  9, 3,  8, 3, 4, 2, 3,  6},
    {Tiny,    3,  6,  6, 3, 4, 20,  7, 2,  6, 2, 3, 1, 3,  4},
}};
// clang-format on

static_assert(
    [] {
      // Runs during compilation, because SizesOf indexes the table without a search: a row out of
      // order would silently give another scale's sizes.
      for (std::size_t i = 0; i < kSizes.size(); ++i) {
        if (static_cast<std::size_t>(kSizes[i].scale) != i)
          return false;
        // Arcs that touch each other: an inductor is one unbroken line.
        if (kSizes[i].turnPitch != 2 * kSizes[i].turnRadius)
          return false;
      }
      return true;
    }(),
    "kSizes is indexed by SymbolScale and its inductors are unbroken");

constexpr int kTurnCount = 3;

// --- Measures ---------------------------------------------------------------

const StrokeFont* FontOf(Face face) {
  // Both fonts are read on the first call and kept until the program ends, so the pointer returned
  // stays valid. A font that could not be read gives nullptr, and MeasureText then estimates.
  static const std::optional<StrokeFont> plain = StrokeFont::FromImage(SysvFontImage());
  static const std::optional<StrokeFont> decorative = StrokeFont::FromImage(RgotFontImage());
  const std::optional<StrokeFont>& font = face == Face::Plain ? plain : decorative;
  return font ? &*font : nullptr;
}

// --- The composition of a branch ------------------------------------------

// A branch as a tree (model/branch_shape.hpp).
using Shape = BranchShape;

// A shape is laid out along its axis from its first terminal to its second,
// its wire line at across 0; across is positive on the labels' side (up in
// the rail, right in a column), and parallel members are stacked on the
// negative side.
enum class Axis : std::uint8_t { Rail, Column };

// A size along the axis and two distances from the wire line, one to each side; the whole width
// across is neg + pos.
struct Extent {
  int along;
  int neg;
  int pos;
};

enum class Look : std::uint8_t { Inductor, Capacitor, Wire };

// A capacitor of infinite value is drawn as a plain wire, yet still passes through the label code.
// The value of an inductor is not looked at.
Look LookOf(const LadderElement& element) {
  if (!IsCapacitor(element.kind))
    return Look::Inductor;
  return std::isinf(element.value) ? Look::Wire : Look::Capacitor;
}

// The symbol alone, without its leads and label.
Extent SymbolExtent(Look look, const SymbolSizes& s, Axis axis) {
  switch (look) {
    case Look::Inductor: {
      // From the first arc's centre to the last, plus a radius at each end: at Full 2 * 16 + 2 * 8
      // = 48.
      const int along = (kTurnCount - 1) * s.turnPitch + 2 * s.turnRadius;
      // The arcs bulge up in the rail and left in a column.
      return axis == Axis::Rail ? Extent{along, 0, s.turnRadius} : Extent{along, s.turnRadius, 0};
    }
    case Look::Capacitor:
      return {s.plateGap, s.plateHalf, s.plateHalf};
    case Look::Wire:
      return {2 * s.lead, 0, 0};
  }
  return {0, 0, 0};
}

// Measured in the plain face, so the font in BranchStyle has to be that face for the reserved room
// to fit the label.
TextSize LabelSize(const LadderElement& element, const SymbolSizes& s) {
  return MeasureText(Face::Plain, ElementName(element), s.textSize);
}

// A column's label is written vertically, so on both axes its width runs along and its height
// across. At Full a capacitor needs 6 + 2 * 6 = 18 along; a label 30 wide raises that to 32.
Extent ElementExtent(const LadderElement& element, const SymbolSizes& s, Axis axis) {
  const Extent symbol = SymbolExtent(LookOf(element), s, axis);
  const TextSize label = LabelSize(element, s);
  // A label one pixel clear of its neighbours' on either side.
  return {.along = std::max(symbol.along + 2 * s.lead, label.width + 2),
          .neg = symbol.neg,
          .pos = symbol.pos + s.labelGap + label.height};
}

Extent ExtentOf(const Shape& shape, const SymbolSizes& s, Axis axis);

// The across offsets of parallel members: the first on the wire line, each
// next one below the one before.
std::vector<int> StackOffsets(const std::vector<Extent>& members, const SymbolSizes& s) {
  // Each step clears the lower side of the member above, the gap, and the upper side of this one,
  // label included. At Full in the rail, with labels 10 high, a capacitor under an inductor has
  // pos 13 + 3 + 10 = 26 and gets offset 0 - 0 - 8 - 26 = -34.
  std::vector<int> offsets(members.size(), 0);
  for (std::size_t k = 1; k < members.size(); ++k)
    offsets[k] = offsets[k - 1] - members[k - 1].neg - s.armGap - members[k].pos;
  return offsets;
}

// Goes back through ExtentOf, so nested groups are sized from the inside out. Drawing measures
// again instead of keeping results, and gets the same numbers from the same sizes and axis.
std::vector<Extent> MemberExtents(const Shape& shape, const SymbolSizes& s, Axis axis) {
  std::vector<Extent> extents;
  for (const Shape& member : shape.members)
    extents.push_back(ExtentOf(member, s, axis));
  return extents;
}

int LongestMember(const std::vector<Extent>& members) {
  int longest = 0;
  for (const Extent& member : members)
    longest = std::max(longest, member.along);
  return longest;
}

Extent GroupExtent(const Shape& shape, const SymbolSizes& s, Axis axis) {
  const std::vector<Extent> members = MemberExtents(shape, s, axis);
  Extent group{.along = 0, .neg = 0, .pos = 0};
  // In series the lengths add up, while across the widest member on each side decides, as they all
  // share one wire line.
  if (shape.join == ArmJoin::Series) {
    for (const Extent& member : members) {
      group.along += member.along;
      group.neg = std::max(group.neg, member.neg);
      group.pos = std::max(group.pos, member.pos);
    }
    return group;
  }
  const std::vector<int> offsets = StackOffsets(members, s);
  // The extra lead at each end joins the group to the two cross wires that DrawParallel puts
  // there.
  group.along = LongestMember(members) + 2 * s.lead;
  for (std::size_t k = 0; k < members.size(); ++k) {
    // Offsets are zero or negative, so subtracting one moves a member's lower edge further out.
    // The capacitor at -34 with neg 13 gives the group neg 47.
    group.neg = std::max(group.neg, members[k].neg - offsets[k]);
    group.pos = std::max(group.pos, members[k].pos + offsets[k]);
  }
  return group;
}

Extent ExtentOf(const Shape& shape, const SymbolSizes& s, Axis axis) {
  if (shape.element != nullptr)
    return ElementExtent(*shape.element, s, axis);
  // A shape with neither element nor members is a bare wire. Taking it here also means GroupExtent
  // gets at least one member.
  if (shape.members.empty())
    return {2 * s.lead, 0, 0};
  return GroupExtent(shape, s, axis);
}

// --- Drawing in a shape's own coordinates ---------------------------------

struct Frame {
  Axis axis;
  int x;  // the first terminal
  int y;
};

// Screen rows grow downward, hence the minus in the rail. From a frame at (100, 50), along 10 and
// across 4 give (110, 46) in the rail and (104, 60) in a column.
Point Map(const Frame& f, int along, int across) {
  if (f.axis == Axis::Rail)
    return {f.x + along, f.y - across};
  return {f.x + across, f.y + along};
}

void Wire(DrawingPort& port, const Frame& f, int a1, int c1, int a2, int c2) {
  // Lines of no length come up when a member fills its slot, as the longest one in a parallel
  // group does.
  if (a1 == a2 && c1 == c2)
    return;
  const Point from = Map(f, a1, c1);
  const Point to = Map(f, a2, c2);
  port.Line(from.x, from.y, to.x, to.y);
}

// The length must be at least the shape's own extent, or centring would start the symbol before
// the slot.
struct Slot {
  int along;   // where the shape starts
  int across;  // its wire line
  int length;  // its extent along
};

void UseWiringPen(DrawingPort& port) {
  port.SetColor(Colour::White);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Normal);
}

void DrawElementSymbol(DrawingPort& port, const SymbolSizes& s, Look look, const Frame& f,
                       Slot slot) {
  const Extent symbol = SymbolExtent(look, s, f.axis);
  // The symbol is centred and the wires fill the rest: a capacitor 6 long in a slot of 60 runs
  // from 27 to 33. An odd pixel left by the division goes to the second wire, so no gap opens.
  const int start = slot.along + (slot.length - symbol.along) / 2;
  const int end = start + symbol.along;
  Wire(port, f, slot.along, slot.across, start, slot.across);
  Wire(port, f, end, slot.across, slot.along + slot.length, slot.across);
  switch (look) {
    case Look::Inductor:
      // The half circle from 0 to 180 degrees bulges up, the one from 90 to 270 left, which
      // matches the sides SymbolExtent reserves.
      for (int turn = 0; turn < kTurnCount; ++turn) {
        const Point centre = Map(f, start + s.turnRadius + turn * s.turnPitch, slot.across);
        const bool rail = f.axis == Axis::Rail;
        port.Ellipse(centre.x, centre.y, rail ? 0 : 90, rail ? 180 : 270, s.turnRadius,
                     s.turnRadius);
      }
      break;
    case Look::Capacitor:
      Wire(port, f, start, slot.across - s.plateHalf, start, slot.across + s.plateHalf);
      Wire(port, f, end, slot.across - s.plateHalf, end, slot.across + s.plateHalf);
      break;
    case Look::Wire:
      Wire(port, f, start, slot.across, end, slot.across);
      break;
  }
}

// A label in the style's text size.
void WriteYellow(DrawingPort& port, const BranchStyle& style, TextDirection direction, Point at,
                 std::string_view text) {
  port.SetColor(Colour::Yellow);
  port.SetTextStyle(style.font, direction, style.sizes.textSize);
  port.OutTextXY(at.x, at.y, text);
}

void WriteLabel(DrawingPort& port, const BranchStyle& style, const LadderElement& element,
                const Frame& f, Slot slot) {
  const SymbolSizes& s = style.sizes;
  const std::string name = ElementName(element);
  const TextSize label = LabelSize(element, s);
  const int along = slot.along + (slot.length - label.width) / 2;
  const int near = slot.across + SymbolExtent(LookOf(element), s, f.axis).pos + s.labelGap;
  const bool rail = f.axis == Axis::Rail;
  // The point is the label's upper left corner. In the rail across grows upward, so the text
  // height is added to reach the top; in a column the nearer edge is already the left one.
  const Point at = rail ? Map(f, along, near + label.height) : Map(f, along, near);
  WriteYellow(port, style, rail ? TextDirection::Horizontal : TextDirection::Vertical, at, name);
}

void DrawShape(DrawingPort& port, const BranchStyle& style, const Shape& shape, const Frame& f,
               Slot slot, BranchLayer layer);

void DrawParallel(DrawingPort& port, const BranchStyle& style, const Shape& shape, const Frame& f,
                  Slot slot, BranchLayer layer) {
  const SymbolSizes& s = style.sizes;
  const std::vector<Extent> members = MemberExtents(shape, s, f.axis);
  const std::vector<int> offsets = StackOffsets(members, s);
  // The cross wires stand one lead inside the slot, so the space between them is at least as long
  // as the longest member.
  const int first = slot.along + s.lead;
  const int last = slot.along + slot.length - s.lead;
  const int inner = last - first;
  // Offsets fall from member to member, so the last is the lowest. back() needs a member, and
  // DrawShape has already dealt with empty shapes.
  const int bottom = slot.across + offsets.back();
  if (layer == BranchLayer::Wiring) {
    Wire(port, f, slot.along, slot.across, first, slot.across);
    Wire(port, f, last, slot.across, slot.along + slot.length, slot.across);
    Wire(port, f, first, slot.across, first, bottom);
    Wire(port, f, last, slot.across, last, bottom);
  }
  for (std::size_t k = 0; k < members.size(); ++k) {
    const int across = slot.across + offsets[k];
    // Shorter members are centred between the cross wires, and the wires below fill what is left
    // on either side. Both layers compute the same slot, so labels land on their symbols.
    const int start = first + (inner - members[k].along) / 2;
    const int end = start + members[k].along;
    if (layer == BranchLayer::Wiring) {
      Wire(port, f, first, across, start, across);
      Wire(port, f, end, across, last, across);
    }
    DrawShape(port, style, shape.members[k], f, {start, across, members[k].along}, layer);
  }
}

void DrawSeries(DrawingPort& port, const BranchStyle& style, const Shape& shape, const Frame& f,
                Slot slot, BranchLayer layer) {
  // Members follow each other without gaps or centring, which fills the slot exactly because
  // GroupExtent summed the same lengths.
  int along = slot.along;
  for (const Shape& member : shape.members) {
    const int length = ExtentOf(member, style.sizes, f.axis).along;
    DrawShape(port, style, member, f, {along, slot.across, length}, layer);
    along += length;
  }
}

void DrawShape(DrawingPort& port, const BranchStyle& style, const Shape& shape, const Frame& f,
               Slot slot, BranchLayer layer) {
  // Set again for every shape in the wiring layer; labels choose their own colour in WriteYellow.
  if (layer == BranchLayer::Wiring)
    UseWiringPen(port);
  if (shape.element != nullptr) {
    if (layer == BranchLayer::Wiring)
      DrawElementSymbol(port, style.sizes, LookOf(*shape.element), f, slot);
    else
      WriteLabel(port, style, *shape.element, f, slot);
  } else if (shape.members.empty()) {
    if (layer == BranchLayer::Wiring)
      Wire(port, f, slot.along, slot.across, slot.along + slot.length, slot.across);
  } else if (shape.join == ArmJoin::Series) {
    DrawSeries(port, style, shape, f, slot, layer);
  } else {
    DrawParallel(port, style, shape, f, slot, layer);
  }
}

// --- Ground and ends ------------------------------------------------------

void DrawGround(DrawingPort& port, const SymbolSizes& s, int x, int from, int groundRow) {
  UseWiringPen(port);
  port.Line(x, from, x, groundRow);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Thick);
  port.Line(x - s.groundHalf, groundRow, x + s.groundHalf, groundRow);
  // Puts the normal thickness back so that the thick ground bar does not affect lines drawn
  // afterwards.
  port.SetLineStyle(LineStyle::Solid, LineThickness::Normal);
}

std::string_view EndName(LadderEnd end) {
  return end == LadderEnd::Source ? texts::kSourceName.view() : texts::kLoadName.view();
}

// The rows of an end's column, from the rail down.
struct EndRows {
  int resistorTop;
  int resistorBottom;
  int generatorCentre;  // the source only
  int depth;            // where the wire to ground may start
};

// Rows are counted from the rail. At Full, with a label no wider than 44, the resistor runs from 6
// to 50 and the next part starts at 56; the source's generator is then centred at 71 and its depth
// is 71 + 15 + 6 = 92.
EndRows EndRowsOf(LadderEnd end, const SymbolSizes& s) {
  const TextSize label = MeasureText(Face::Plain, EndName(end), s.textSize);
  const int top = s.lead;
  const int bottom = top + s.resistorLength;
  // Below the resistor and below its label, whichever reaches further.
  const int below = top + std::max(s.resistorLength, label.width) + s.lead;
  if (end == LadderEnd::Load)
    return {top, bottom, 0, below};
  const int centre = below + s.generatorRadius;
  return {top, bottom, centre, centre + s.generatorRadius + s.lead};
}

}  // namespace

const SymbolSizes& SizesOf(SymbolScale scale) {
  return kSizes[static_cast<std::size_t>(scale)];
}

TextSize MeasureText(Face face, std::string_view text, int size) {
  if (const StrokeFont* font = FontOf(face)) {
    const TextBox box = TextBoxOf(*font, text, size);
    return {box.width, box.height};
  }
  // Without the font image, a generous box: no glyph is wider or taller.
  constexpr int kWidest = 12;
  constexpr int kTallest = 16;
  // Multiplies before dividing, so the whole-number division loses less than a pixel in each
  // measure; two characters at kTextSize give 24 by 16.
  return {static_cast<int>(text.size()) * kWidest * size / kTextSize, kTallest * size / kTextSize};
}

Room RoomOf(const LadderBranch& branch, const BranchStyle& style) {
  const SymbolSizes& s = style.sizes;
  if (branch.placement == BranchPlacement::Series) {
    const Extent e = ExtentOf(ShapeOf(branch), s, Axis::Rail);
    return {.left = 0, .right = e.along, .up = e.pos, .down = e.neg};
  }
  const Extent e = ExtentOf(ShapeOf(branch), s, Axis::Column);
  // The left side is a signed offset from x, hence the minus. The ground bar may be wider than the
  // symbol, so it takes part on both sides, and the added lead keeps a piece of wire above it.
  return {.left = -std::max(e.neg, s.groundHalf),
          .right = std::max(e.pos, s.groundHalf),
          .up = 0,
          .down = e.along + s.lead};
}

// For a series branch x is its left terminal, for a shunt branch its column. The ground row should
// lie at least RoomOf's down below the rail, or the wire to ground would run back up into the
// symbol.
void DrawBranch(DrawingPort& port, const BranchStyle& style, const LadderBranch& branch, int x,
                LadderRows rows, BranchLayer layer) {
  const Shape shape = ShapeOf(branch);
  const bool series = branch.placement == BranchPlacement::Series;
  const Frame f{.axis = series ? Axis::Rail : Axis::Column, .x = x, .y = rows.rail};
  const int length = ExtentOf(shape, style.sizes, f.axis).along;
  DrawShape(port, style, shape, f, {0, 0, length}, layer);
  if (!series && layer == BranchLayer::Wiring)
    DrawGround(port, style.sizes, x, rows.rail + length, rows.ground);
}

Room RoomOf(LadderEnd end, const BranchStyle& style) {
  const SymbolSizes& s = style.sizes;
  const TextSize label = MeasureText(Face::Plain, EndName(end), s.textSize);
  const int body =
      end == LadderEnd::Source ? std::max(s.resistorHalf, s.generatorRadius) : s.resistorHalf;
  // The name stands vertically to the right of the resistor, so its height, not its width, counts
  // here.
  const int labelled = s.resistorHalf + s.labelGap + label.height;
  return {.left = -std::max(body, s.groundHalf),
          .right = std::max({body, labelled, s.groundHalf}),
          .up = 0,
          .down = EndRowsOf(end, s).depth};
}

void DrawEnd(DrawingPort& port, const BranchStyle& style, LadderEnd end, int x, LadderRows rows,
             BranchLayer layer) {
  const SymbolSizes& s = style.sizes;
  const EndRows at = EndRowsOf(end, s);
  if (layer == BranchLayer::Labels) {
    WriteYellow(port, style, TextDirection::Vertical,
                {x + s.resistorHalf + s.labelGap, rows.rail + at.resistorTop}, EndName(end));
    return;
  }
  UseWiringPen(port);
  port.Rectangle(x - s.resistorHalf, rows.rail + at.resistorTop, x + s.resistorHalf,
                 rows.rail + at.resistorBottom);
  port.Line(x, rows.rail, x, rows.rail + at.resistorTop);
  if (end == LadderEnd::Load) {
    DrawGround(port, s, x, rows.rail + at.resistorBottom, rows.ground);
    return;
  }
  // The source goes on below its resistor with the generator; the load has already been grounded
  // above.
  const int centre = rows.rail + at.generatorCentre;
  port.Line(x, rows.rail + at.resistorBottom, x, centre - s.generatorRadius);
  port.Ellipse(x, centre, 0, 360, s.generatorRadius, s.generatorRadius);
  // An upper half circle on the left and a lower one on the right meet at the centre and form one
  // wave. At Full they reach 10 pixels to each side, inside the circle of radius 15.
  port.Ellipse(x - s.waveRadius, centre, 0, 180, s.waveRadius, s.waveRadius);
  port.Ellipse(x + s.waveRadius, centre, 180, 360, s.waveRadius, s.waveRadius);
  DrawGround(port, s, x, centre + s.generatorRadius, rows.ground);
}

}  // namespace filtr
