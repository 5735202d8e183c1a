#include "outputs/kicad_schematic.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "design/choice_names.hpp"
#include "model/branch_shape.hpp"
#include "model/element_name.hpp"

namespace filtr {

namespace {

// --- The sheet, in grid steps ---------------------------------------------

// Every position is a whole number of 1.27 mm (50 mil) steps, KiCad's own
// grid, x to the right and y down as the schematic has them.
constexpr int kStepHundredths = 127;  // hundredths of a millimetre per step

struct GridPoint {
  int x = 0;
  int y = 0;
  auto operator<=>(const GridPoint&) const = default;
};

GridPoint Moved(GridPoint p, int dx, int dy) {
  return {p.x + dx, p.y + dy};
}

// A two-terminal symbol lies along its direction with its pins' ends
// kPinReach steps either side of its centre; a slot for one holds it with a
// lead wire of kLead steps at each end.
constexpr int kPinReach = 3;
constexpr int kLead = 1;
constexpr int kElementSlot = 2 * (kPinReach + kLead);
// From a parallel group's ends to its bus wires.
constexpr int kBusLead = 2;
// Between the text of one parallel arm and the next arm.
constexpr int kArmGap = 1;
// The wire between two pieces of the line.
constexpr int kPieceGap = 2;
// Texts beside a symbol: above and below one along the line, right of one
// in a column (then kBesideRows above and below its centre).
constexpr int kTextAcross = 2;
constexpr int kBesideRows = 1;
// The room a symbol takes across its wire line, text aside.
constexpr int kBodyAcross = 2;
// A flag's height; its text is right of its upper half.
constexpr int kFlagText = 4;

// A Flag marks the ground net as driven from outside the sheet, so that the
// electrical rules check finds the grounds' power pins driven.
enum class SymbolKind : std::uint8_t { Resistor, Inductor, Capacitor, Ground, Flag };

bool HasOnePin(SymbolKind kind) {
  return kind == SymbolKind::Ground || kind == SymbolKind::Flag;
}

enum class Direction : std::uint8_t { Horizontal, Vertical };

struct PlacedSymbol {
  SymbolKind kind;
  GridPoint centre;  // the pin of a ground or a flag
  Direction direction;
  std::string reference;
  std::string value;
};

enum class LabelSide : std::uint8_t { Left, Right };

struct PortLabel {
  std::string name;
  GridPoint at;
  LabelSide side;  // where the label's text lies from its point
};

struct Wire {
  GridPoint from;
  GridPoint to;
};

// A text's width in steps: a character of the 1.27 mm font is a little
// narrower than a step.
int TextSteps(std::string_view text) {
  return static_cast<int>(text.size());
}

std::array<GridPoint, 2> PinsOf(const PlacedSymbol& s) {
  if (HasOnePin(s.kind))
    return {s.centre, s.centre};
  if (s.direction == Direction::Horizontal)
    return {Moved(s.centre, -kPinReach, 0), Moved(s.centre, kPinReach, 0)};
  return {Moved(s.centre, 0, -kPinReach), Moved(s.centre, 0, kPinReach)};
}

// What the sheet holds before it is written, and the box it covers.
class Sheet {
 public:
  void AddWire(GridPoint from, GridPoint to) {
    if (from == to)
      return;
    wires_.push_back({from, to});
    Cover(from);
    Cover(to);
  }

  void AddSymbol(PlacedSymbol symbol) {
    const GridPoint c = symbol.centre;
    const int text = std::max(TextSteps(symbol.reference), TextSteps(symbol.value));
    if (symbol.kind == SymbolKind::Ground) {
      Cover(Moved(c, -1, 0));
      Cover(Moved(c, 1, 2));
    } else if (symbol.kind == SymbolKind::Flag) {
      Cover(Moved(c, -1, -kFlagText));
      Cover(Moved(c, kFlagText / 2 + text, 0));
    } else if (symbol.direction == Direction::Horizontal) {
      Cover(Moved(c, -std::max(kPinReach, text / 2), -kTextAcross - 1));
      Cover(Moved(c, std::max(kPinReach, text / 2), kTextAcross + 1));
    } else {
      Cover(Moved(c, -kBodyAcross, -kPinReach));
      Cover(Moved(c, kTextAcross + text, kPinReach));
    }
    symbols_.push_back(std::move(symbol));
  }

  void AddLabel(PortLabel label) {
    const int reach = TextSteps(label.name) + 3;
    Cover(Moved(label.at, label.side == LabelSide::Left ? -reach : reach, -1));
    Cover(Moved(label.at, 0, 1));
    labels_.push_back(std::move(label));
  }

  // A line of text from `at` rightwards.
  void AddNote(GridPoint at, std::string text) {
    Cover(Moved(at, TextSteps(text), -1));
    Cover(at);
    notes_.push_back({at, std::move(text)});
  }

  // The points where three or more wire ends, pins and labels meet.
  std::vector<GridPoint> Junctions() const {
    std::map<GridPoint, int> ends;
    for (const Wire& w : wires_) {
      ++ends[w.from];
      ++ends[w.to];
    }
    for (const PlacedSymbol& s : symbols_) {
      const auto pins = PinsOf(s);
      ++ends[pins[0]];
      if (pins[1] != pins[0])
        ++ends[pins[1]];
    }
    for (const PortLabel& l : labels_)
      ++ends[l.at];
    std::vector<GridPoint> junctions;
    for (const auto& [point, count] : ends) {
      if (count >= 3)
        junctions.push_back(point);
    }
    return junctions;
  }

  struct Note {
    GridPoint at;
    std::string text;
  };

  const std::vector<Wire>& wires() const { return wires_; }
  const std::vector<PlacedSymbol>& symbols() const { return symbols_; }
  const std::vector<PortLabel>& labels() const { return labels_; }
  const std::vector<Note>& notes() const { return notes_; }
  GridPoint low() const { return low_; }
  GridPoint high() const { return high_; }

 private:
  void Cover(GridPoint p) {
    low_ = {std::min(low_.x, p.x), std::min(low_.y, p.y)};
    high_ = {std::max(high_.x, p.x), std::max(high_.y, p.y)};
  }

  std::vector<Wire> wires_;
  std::vector<PlacedSymbol> symbols_;
  std::vector<PortLabel> labels_;
  std::vector<Note> notes_;
  GridPoint low_;
  GridPoint high_;
};

// --- The composition of a branch ------------------------------------------

// A branch as a tree (model/branch_shape.hpp).
using Shape = BranchShape;

// A shape is laid out along its axis from its first end to its second, its
// wire line at across 0. Along the line (Rail) across points down, in a
// column to the right; parallel members stand on the positive side.
enum class Axis : std::uint8_t { Rail, Column };

struct Extent {
  int along = 0;
  int low = 0;  // across, from the wire line: low <= 0 <= high
  int high = 0;
};

// An infinite capacitor is a wire.
bool IsWire(const LadderElement& e) {
  return IsCapacitor(e.kind) && std::isinf(e.value);
}

std::string ValueText(const LadderElement& e) {
  return EngineeringValue(e.value);
}

Extent ElementExtent(const LadderElement& e, Axis axis) {
  if (IsWire(e))
    return {.along = kElementSlot, .low = 0, .high = 0};
  if (axis == Axis::Rail)
    return {.along = kElementSlot, .low = -kTextAcross - 1, .high = kTextAcross + 1};
  const int text = std::max(TextSteps(ElementName(e)), TextSteps(ValueText(e)));
  return {.along = kElementSlot, .low = -kBodyAcross, .high = kTextAcross + text};
}

Extent ExtentOf(const Shape& shape, Axis axis);

std::vector<Extent> MemberExtents(const Shape& shape, Axis axis) {
  std::vector<Extent> extents;
  for (const Shape& member : shape.members)
    extents.push_back(ExtentOf(member, axis));
  return extents;
}

// The across offsets of parallel members: the first on the wire line, each
// next one clear of the one before.
std::vector<int> StackOffsets(const std::vector<Extent>& members) {
  std::vector<int> offsets(members.size(), 0);
  for (std::size_t k = 1; k < members.size(); ++k)
    offsets[k] = offsets[k - 1] + members[k - 1].high + kArmGap - members[k].low;
  return offsets;
}

int LongestMember(const std::vector<Extent>& members) {
  int longest = 0;
  for (const Extent& member : members)
    longest = std::max(longest, member.along);
  return longest;
}

Extent GroupExtent(const Shape& shape, Axis axis) {
  const std::vector<Extent> members = MemberExtents(shape, axis);
  Extent group;
  if (shape.join == ArmJoin::Series) {
    for (const Extent& member : members) {
      group.along += member.along;
      group.low = std::min(group.low, member.low);
      group.high = std::max(group.high, member.high);
    }
    return group;
  }
  const std::vector<int> offsets = StackOffsets(members);
  group.along = LongestMember(members) + 2 * kBusLead;
  for (std::size_t k = 0; k < members.size(); ++k) {
    group.low = std::min(group.low, members[k].low + offsets[k]);
    group.high = std::max(group.high, members[k].high + offsets[k]);
  }
  return group;
}

Extent ExtentOf(const Shape& shape, Axis axis) {
  if (shape.element != nullptr)
    return ElementExtent(*shape.element, axis);
  return GroupExtent(shape, axis);
}

// --- Laying a shape out ---------------------------------------------------

struct Frame {
  Axis axis;
  GridPoint origin;  // the first end
};

GridPoint At(const Frame& f, int along, int across) {
  if (f.axis == Axis::Rail)
    return Moved(f.origin, along, across);
  return Moved(f.origin, across, along);
}

void LayShape(Sheet& sheet, const Shape& shape, const Frame& f, int along, int across);

void LayElement(Sheet& sheet, const LadderElement& e, const Frame& f, int along, int across) {
  const int end = along + kElementSlot;
  if (IsWire(e)) {
    sheet.AddWire(At(f, along, across), At(f, end, across));
    return;
  }
  sheet.AddWire(At(f, along, across), At(f, along + kLead, across));
  sheet.AddWire(At(f, end - kLead, across), At(f, end, across));
  sheet.AddSymbol(
      {.kind = e.kind == ElementKind::Inductor ? SymbolKind::Inductor : SymbolKind::Capacitor,
       .centre = At(f, along + kElementSlot / 2, across),
       .direction = f.axis == Axis::Rail ? Direction::Horizontal : Direction::Vertical,
       .reference = ElementName(e),
       .value = ValueText(e)});
}

void LaySeries(Sheet& sheet, const Shape& shape, const Frame& f, int along, int across) {
  for (const Shape& member : shape.members) {
    LayShape(sheet, member, f, along, across);
    along += ExtentOf(member, f.axis).along;
  }
}

// The members side by side between two buses; each bus is cut at every
// member's line, so that each wire ends where another begins.
void LayParallel(Sheet& sheet, const Shape& shape, const Frame& f, int along, int across) {
  const std::vector<Extent> members = MemberExtents(shape, f.axis);
  const std::vector<int> offsets = StackOffsets(members);
  const int inner = LongestMember(members);
  const int first = along + kBusLead;
  const int last = first + inner;
  sheet.AddWire(At(f, along, across), At(f, first, across));
  sheet.AddWire(At(f, last, across), At(f, last + kBusLead, across));
  for (std::size_t k = 0; k < members.size(); ++k) {
    const int line = across + offsets[k];
    if (k > 0) {
      const int previous = across + offsets[k - 1];
      sheet.AddWire(At(f, first, previous), At(f, first, line));
      sheet.AddWire(At(f, last, previous), At(f, last, line));
    }
    const int start = first + (inner - members[k].along) / 2;
    const int end = start + members[k].along;
    sheet.AddWire(At(f, first, line), At(f, start, line));
    sheet.AddWire(At(f, end, line), At(f, last, line));
    LayShape(sheet, shape.members[k], f, start, line);
  }
}

void LayShape(Sheet& sheet, const Shape& shape, const Frame& f, int along, int across) {
  if (shape.element != nullptr)
    LayElement(sheet, *shape.element, f, along, across);
  else if (shape.join == ArmJoin::Series)
    LaySeries(sheet, shape, f, along, across);
  else
    LayParallel(sheet, shape, f, along, across);
}

// --- The ladder on the sheet ----------------------------------------------

constexpr const char* kInputName = "IN";
constexpr const char* kOutputName = "OUT";
constexpr const char* kGroundName = "GND";
constexpr const char* kFlagName = "PWR_FLAG";
constexpr const char* kSourceResistor = "R1";
constexpr const char* kLoadResistor = "R2";

// The line runs at y = 0 from the input label at x = 0, through the source
// resistance and the branches from the source end, to the load and the
// output label; every column ends at the lowest column's foot, on a ground.
class LadderLayout {
 public:
  explicit LadderLayout(Sheet& sheet) : sheet_(sheet) {}

  void Source(Real ohms) {
    sheet_.AddLabel({.name = kInputName, .at = {0, 0}, .side = LabelSide::Left});
    if (!(ohms > 0) || std::isinf(ohms))
      return;
    sheet_.AddWire({0, 0}, {kLead, 0});
    sheet_.AddWire({kElementSlot - kLead, 0}, {kElementSlot, 0});
    sheet_.AddSymbol({.kind = SymbolKind::Resistor,
                      .centre = {kElementSlot / 2, 0},
                      .direction = Direction::Horizontal,
                      .reference = kSourceResistor,
                      .value = EngineeringValue(ohms)});
    x_ = kElementSlot;
  }

  void Branch(const LadderBranch& b) {
    const Shape shape = ShapeOf(b);
    if (b.placement == BranchPlacement::Series) {
      const int start = x_ + reserve_ + kPieceGap;
      sheet_.AddWire({x_, 0}, {start, 0});
      LayShape(sheet_, shape, {.axis = Axis::Rail, .origin = {start, 0}}, 0, 0);
      x_ = start + ExtentOf(shape, Axis::Rail).along;
      reserve_ = 0;
      return;
    }
    const Extent e = ExtentOf(shape, Axis::Column);
    const int column = OpenColumn(e);
    LayShape(sheet_, shape, {.axis = Axis::Column, .origin = {column, 0}}, 0, 0);
    feet_.push_back({column, e.along});
  }

  void Load(Real ohms) {
    const std::string value = EngineeringValue(ohms);
    const int text = std::max(TextSteps(kLoadResistor), TextSteps(value));
    const int column =
        OpenColumn({.along = kElementSlot, .low = -kBodyAcross, .high = kTextAcross + text});
    sheet_.AddWire({column, 0}, {column, kLead});
    sheet_.AddWire({column, kElementSlot - kLead}, {column, kElementSlot});
    sheet_.AddSymbol({.kind = SymbolKind::Resistor,
                      .centre = {column, kElementSlot / 2},
                      .direction = Direction::Vertical,
                      .reference = kLoadResistor,
                      .value = value});
    feet_.push_back({column, kElementSlot});
    output_ = x_ + reserve_ + kPieceGap;
    sheet_.AddWire({x_, 0}, {output_, 0});
    sheet_.AddLabel({.name = kOutputName, .at = {output_, 0}, .side = LabelSide::Right});
  }

  // Each column down to the ground row, and a ground there.
  void Ground() {
    int row = 0;
    for (const GridPoint& foot : feet_)
      row = std::max(row, foot.y);
    for (const GridPoint& foot : feet_) {
      sheet_.AddWire(foot, {foot.x, row});
      AddGround({foot.x, row});
    }
    // One more ground under the output label, its flag on it.
    AddGround({output_, row});
    sheet_.AddSymbol({.kind = SymbolKind::Flag,
                      .centre = {output_, row},
                      .direction = Direction::Horizontal,
                      .reference = "#FLG01",
                      .value = kFlagName});
  }

 private:
  void AddGround(GridPoint at) {
    sheet_.AddSymbol({.kind = SymbolKind::Ground,
                      .centre = at,
                      .direction = Direction::Vertical,
                      .reference = Concat("#PWR0", std::to_string(++grounds_)),
                      .value = kGroundName});
  }

  // A column clear of what stands before it on the line, wired to it.
  int OpenColumn(const Extent& e) {
    const int column = x_ + reserve_ + kPieceGap - e.low;
    sheet_.AddWire({x_, 0}, {column, 0});
    x_ = column;
    reserve_ = e.high;
    return column;
  }

  Sheet& sheet_;
  int x_ = 0;        // where the line has come to
  int reserve_ = 0;  // the room the last column's texts take right of it
  int grounds_ = 0;
  int output_ = 0;               // where the output label is
  std::vector<GridPoint> feet_;  // the lower end of every column
};

// --- The notes ------------------------------------------------------------

std::string_view FixedName(FixedParts fixed) {
  switch (fixed) {
    case FixedParts::All:
      return "every L and C";
    case FixedParts::Capacitors:
      return "the capacitors";
    case FixedParts::Inductors:
      return "the inductors";
  }
  return {};
}

std::string ValuesNote(const ExportedLadder& ladder) {
  const std::string series(ladder.series ? SeriesName(*ladder.series) : std::string_view());
  switch (ladder.values) {
    case LadderValues::Designed:
      return "Designed values to 4 significant digits: L in henries, C in farads, R in ohms.";
    case LadderValues::Snapped:
      return Concat("Standard values: every L and C snapped to the nearest value of ", series,
                    " (--series ", series, ").");
    case LadderValues::Solved:
    case LadderValues::Optimised:
      break;
  }
  const bool all = ladder.fixed == FixedParts::All;
  return Concat(
      "Standard-part design: ", FixedName(ladder.fixed), " at values of ", series,
      all ? "" : ", the others solved to the ideal response",
      ladder.values == LadderValues::Optimised ? ", neighbours searched (--optimise)" : "", ".");
}

std::vector<std::string> NotesOf(const DesignState& state, const ExportedLadder& ladder) {
  std::vector<std::string> notes = {
      Concat("filtr ", NameOf(kKindNames, state.filterKind), " ",
             NameOf(kResponseNames, state.responseKind), " ladder, n = ", std::to_string(state.n()),
             ", variant ", std::to_string(static_cast<int>(ladder.variant)), "."),
      ValuesNote(ladder),
      Concat(kSourceResistor, ": the source resistance; ", kLoadResistor, ": the load."),
  };
  std::string wires;
  std::string negative;
  for (const LadderBranch& b : ladder.network->branches()) {
    for (const LadderElement& e : b.elements()) {
      if (IsWire(e))
        AppendAll(wires, wires.empty() ? "" : ", ", ElementName(e));
      else if (e.value < 0)
        AppendAll(negative, negative.empty() ? "" : ", ", ElementName(e));
    }
  }
  if (!wires.empty())
    notes.push_back(Concat(wires, ": infinite, drawn as a direct connection."));
  if (!negative.empty())
    notes.push_back(Concat("Not buildable: negative elements ", negative, "."));
  return notes;
}

// --- Writing --------------------------------------------------------------

// Steps as millimetres, exactly: 1.27 mm each.
std::string Millimetres(int steps) {
  const long hundredths = static_cast<long>(steps) * kStepHundredths;
  const long whole = std::labs(hundredths);
  std::string out = hundredths < 0 ? "-" : "";
  AppendInteger(out, whole / 100);
  if (const long fraction = whole % 100; fraction != 0) {
    out += '.';
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0)
      out += static_cast<char>('0' + fraction % 10);
  }
  return out;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

constexpr std::string_view kFont = "(font (size 1.27 1.27))";
constexpr std::string_view kWireStroke = "(stroke (width 0) (type default) (color 0 0 0 0))";
constexpr std::string_view kBodyStroke =
    "(stroke (width 0.254) (type default) (color 0 0 0 0)) (fill (type none))";

// --- Our own symbols ------------------------------------------------------

// In the library's coordinates: millimetres, y up. The two-terminal symbols
// lie along x with their pins' ends at +-3.81 mm (kPinReach steps) and the
// pins reaching in to the body; the ground's one pin is at its origin.
constexpr std::array<std::string_view, 1> kResistorBody = {
    "(rectangle (start -2.54 1.016) (end 2.54 -1.016)"};
constexpr std::array<std::string_view, 4> kInductorBody = {
    "(arc (start -2.54 0) (mid -1.905 0.635) (end -1.27 0)",
    "(arc (start -1.27 0) (mid -0.635 0.635) (end 0 0)",
    "(arc (start 0 0) (mid 0.635 0.635) (end 1.27 0)",
    "(arc (start 1.27 0) (mid 1.905 0.635) (end 2.54 0)",
};
constexpr std::array<std::string_view, 2> kCapacitorBody = {
    "(polyline (pts (xy -0.508 1.524) (xy -0.508 -1.524))",
    "(polyline (pts (xy 0.508 1.524) (xy 0.508 -1.524))",
};
constexpr std::array<std::string_view, 1> kFlagBody = {
    "(polyline (pts (xy 0 0) (xy 0 1.27) (xy -1.016 1.905) (xy 0 2.54) (xy 1.016 1.905) "
    "(xy 0 1.27))"};
constexpr std::array<std::string_view, 4> kGroundBody = {
    "(polyline (pts (xy 0 0) (xy 0 -1.27))",
    "(polyline (pts (xy -1.27 -1.27) (xy 1.27 -1.27))",
    "(polyline (pts (xy -0.762 -1.778) (xy 0.762 -1.778))",
    "(polyline (pts (xy -0.254 -2.286) (xy 0.254 -2.286))",
};

struct LibrarySymbol {
  SymbolKind kind;
  std::string_view name;
  std::span<const std::string_view> body;
  std::string_view pinLength;  // from the pin's end to the body
};

constexpr std::array<LibrarySymbol, 3> kTwoTerminals{{
    {.kind = SymbolKind::Resistor, .name = "R", .body = kResistorBody, .pinLength = "1.27"},
    {.kind = SymbolKind::Inductor, .name = "L", .body = kInductorBody, .pinLength = "1.27"},
    {.kind = SymbolKind::Capacitor, .name = "C", .body = kCapacitorBody, .pinLength = "3.302"},
}};

std::string_view LibraryName(SymbolKind kind) {
  for (const LibrarySymbol& s : kTwoTerminals) {
    if (s.kind == kind)
      return s.name;
  }
  return kind == SymbolKind::Flag ? kFlagName : kGroundName;
}

std::string LibraryId(SymbolKind kind) {
  return Concat("filtr:", LibraryName(kind));
}

std::string LibraryProperty(std::string_view name, std::string_view value, int id,
                            std::string_view at, std::string_view hidden) {
  return Concat("      (property ", Quoted(name), " ", Quoted(value), " (id ", std::to_string(id),
                ") (at ", at, ") (effects ", kFont, hidden, "))\n");
}

std::string Graphics(std::string_view name, std::span<const std::string_view> body) {
  std::string out = Concat("      (symbol ", Quoted(Concat(name, "_0_1")), "\n");
  for (const std::string_view item : body)
    AppendAll(out, "        ", item, " ", kBodyStroke, ")\n");
  out += "      )\n";
  return out;
}

std::string Pin(std::string_view type, std::string_view at, std::string_view length,
                std::string_view number, std::string_view name, std::string_view hidden) {
  return Concat("        (pin ", type, " line (at ", at, ") (length ", length, ")", hidden,
                " (name ", Quoted(name), " (effects ", kFont, ")) (number ", Quoted(number),
                " (effects ", kFont, ")))\n");
}

std::string TwoTerminalSymbol(const LibrarySymbol& s) {
  std::string out =
      Concat("    (symbol ", Quoted(LibraryId(s.kind)),
             " (pin_numbers hide) (pin_names (offset 0) hide) (in_bom yes) (on_board yes)\n");
  out += LibraryProperty("Reference", s.name, 0, "0 2.54 0", "");
  out += LibraryProperty("Value", s.name, 1, "0 -2.54 0", "");
  out += LibraryProperty("Footprint", "", 2, "0 0 0", " hide");
  out += LibraryProperty("Datasheet", "", 3, "0 0 0", " hide");
  out += Graphics(s.name, s.body);
  AppendAll(out, "      (symbol ", Quoted(Concat(s.name, "_1_1")), "\n",
            Pin("passive", "-3.81 0 0", s.pinLength, "1", "~", ""),
            Pin("passive", "3.81 0 180", s.pinLength, "2", "~", ""), "      )\n    )\n");
  return out;
}

// A power symbol: its pin joins the net its Value names.
std::string GroundSymbol() {
  std::string out = Concat("    (symbol ", Quoted(LibraryId(SymbolKind::Ground)),
                           " (power) (pin_names (offset 0)) (in_bom yes) (on_board yes)\n");
  out += LibraryProperty("Reference", "#PWR", 0, "0 -3.81 0", " hide");
  out += LibraryProperty("Value", kGroundName, 1, "0 -3.81 0", " hide");
  out += LibraryProperty("Footprint", "", 2, "0 0 0", " hide");
  out += LibraryProperty("Datasheet", "", 3, "0 0 0", " hide");
  out += Graphics(kGroundName, kGroundBody);
  AppendAll(out, "      (symbol ", Quoted(Concat(kGroundName, "_1_1")), "\n",
            Pin("power_in", "0 0 270", "0", "1", kGroundName, " hide"), "      )\n    )\n");
  return out;
}

// Not a power symbol itself: its visible power output joins the net it is
// wired to, ground here, and names no net of its own.
std::string FlagSymbol() {
  std::string out =
      Concat("    (symbol ", Quoted(LibraryId(SymbolKind::Flag)),
             " (pin_numbers hide) (pin_names (offset 0) hide) (in_bom no) (on_board no)\n");
  out += LibraryProperty("Reference", "#FLG", 0, "0 1.905 0", " hide");
  out += LibraryProperty("Value", kFlagName, 1, "0 3.81 0", "");
  out += LibraryProperty("Footprint", "", 2, "0 0 0", " hide");
  out += LibraryProperty("Datasheet", "", 3, "0 0 0", " hide");
  out += Graphics(kFlagName, kFlagBody);
  AppendAll(out, "      (symbol ", Quoted(Concat(kFlagName, "_1_1")), "\n",
            Pin("power_out", "0 0 90", "0", "1", "pwr", ""), "      )\n    )\n");
  return out;
}

std::string LibrarySymbols() {
  std::string out = "  (lib_symbols\n";
  for (const LibrarySymbol& s : kTwoTerminals)
    out += TwoTerminalSymbol(s);
  out += GroundSymbol();
  out += FlagSymbol();
  out += "  )\n";
  return out;
}

// --- The page -------------------------------------------------------------

struct Paper {
  std::string_view name;
  int widthMm;
  int heightMm;
};

constexpr std::array<Paper, 5> kPapers{{
    {"A4", 297, 210},
    {"A3", 420, 297},
    {"A2", 594, 420},
    {"A1", 841, 594},
    {"A0", 1189, 841},
}};

// Clear of the page's frame at the sides and the top, and of the title
// block at the foot.
constexpr int kSideMarginMm = 20;
constexpr int kTopMarginMm = 25;
constexpr int kFootMarginMm = 55;

int StepsIn(int mm) {
  return mm * 100 / kStepHundredths;
}

struct Page {
  std::string paper;  // the `paper` item's arguments
  GridPoint offset;   // added to every sheet position
};

// The smallest paper the drawing fits, the drawing centred across it; a
// drawing too large for A0 gets a page of its own size.
Page PageFor(const Sheet& sheet) {
  const int width = sheet.high().x - sheet.low().x;
  const int height = sheet.high().y - sheet.low().y;
  const int top = StepsIn(kTopMarginMm) - sheet.low().y;
  for (const Paper& p : kPapers) {
    if (width <= StepsIn(p.widthMm - 2 * kSideMarginMm) &&
        height <= StepsIn(p.heightMm - kTopMarginMm - kFootMarginMm))
      return {Quoted(p.name), {(StepsIn(p.widthMm) - width) / 2 - sheet.low().x, top}};
  }
  const int pageWidth = width + StepsIn(2 * kSideMarginMm);
  const int pageHeight = height + StepsIn(kTopMarginMm + kFootMarginMm);
  return {Concat("\"User\" ", Millimetres(pageWidth), " ", Millimetres(pageHeight)),
          {StepsIn(kSideMarginMm) - sheet.low().x, top}};
}

// --- The file -------------------------------------------------------------

// Where a symbol's Reference and Value stand. A field's angle is the
// symbol's own, so that 90 turns the text of a symbol turned by 270 back to
// the horizontal.
struct Fields {
  std::string_view symbolAngle;
  std::string_view fieldAngle;
  GridPoint reference;
  std::string referenceOptions;
  GridPoint value;
  std::string valueOptions;
};

Fields FieldsOf(const PlacedSymbol& s) {
  const GridPoint c = s.centre;
  switch (s.kind) {
    case SymbolKind::Ground:
      return {"0", "0", Moved(c, 0, kPinReach), " hide", Moved(c, 0, kPinReach), " hide"};
    case SymbolKind::Flag:
      return {"0",
              "0",
              Moved(c, kFlagText / 2, -kFlagText / 2),
              " hide",
              Moved(c, kFlagText / 2, -kFlagText / 2),
              " (justify left)"};
    case SymbolKind::Resistor:
    case SymbolKind::Inductor:
    case SymbolKind::Capacitor:
      break;
  }
  if (s.direction == Direction::Horizontal)
    return {"0", "0", Moved(c, 0, -kTextAcross), "", Moved(c, 0, kTextAcross), ""};
  return {"270",
          "90",
          Moved(c, kTextAcross, -kBesideRows),
          " (justify left)",
          Moved(c, kTextAcross, kBesideRows),
          " (justify left)"};
}

class SchematicWriter {
 public:
  explicit SchematicWriter(GridPoint offset) : offset_(offset) {}

  // The next UUID, numbered in the order they are asked for.
  std::string NewUuid() {
    std::string hex = "000000000000";
    for (unsigned long k = ++uuids_, i = hex.size(); k != 0 && i > 0; k /= 16)
      hex[--i] = "0123456789abcdef"[k % 16];
    return Concat("0f17e500-0000-4000-8000-", hex);
  }

  std::string Xy(GridPoint p) const {
    return Concat(Millimetres(p.x + offset_.x), " ", Millimetres(p.y + offset_.y));
  }

  std::string Junction(GridPoint p) const {
    return Concat("  (junction (at ", Xy(p), ") (diameter 0) (color 0 0 0 0))\n");
  }

  std::string WireItem(const Wire& w) {
    return Concat("  (wire (pts (xy ", Xy(w.from), ") (xy ", Xy(w.to), ")) ", kWireStroke,
                  " (uuid ", NewUuid(), "))\n");
  }

  std::string Note(const Sheet::Note& note) {
    return Concat("  (text ", Quoted(note.text), " (at ", Xy(note.at), " 0)\n    (effects ", kFont,
                  " (justify left bottom))\n    (uuid ", NewUuid(), ")\n  )\n");
  }

  std::string Label(const PortLabel& l) {
    const bool left = l.side == LabelSide::Left;
    const std::string_view justify = left ? "(justify right)" : "(justify left)";
    // The intersheet references, hidden, where the label's text ends.
    const int reach = TextSteps(l.name) + 2;
    const GridPoint end = Moved(l.at, left ? -reach : reach, 0);
    return Concat("  (global_label ", Quoted(l.name), " (shape ", left ? "input" : "output",
                  ") (at ", Xy(l.at), left ? " 180" : " 0", ") (fields_autoplaced)\n    (effects ",
                  kFont, " ", justify, ")\n    (uuid ", NewUuid(),
                  ")\n    (property \"Intersheet References\" \"${INTERSHEET_REFS}\" (id 0) (at ",
                  Xy(end), " 0)\n      (effects ", kFont, " ", justify, " hide))\n  )\n");
  }

  // The symbol, and its line of `symbol_instances` in `instances`.
  std::string Symbol(const PlacedSymbol& s, std::string& instances) {
    const std::string uuid = NewUuid();
    const Fields f = FieldsOf(s);
    // Turned by 270°, pin 1 is the upper one.
    std::string out = Concat("  (symbol (lib_id ", Quoted(LibraryId(s.kind)), ") (at ",
                             Xy(s.centre), " ", f.symbolAngle, ") (unit 1)\n    (in_bom ",
                             s.kind == SymbolKind::Flag ? "no) (on_board no" : "yes) (on_board yes",
                             ")\n    (uuid ", uuid, ")\n");
    out += Property("Reference", s.reference, 0, f.reference, f.fieldAngle, f.referenceOptions);
    out += Property("Value", s.value, 1, f.value, f.fieldAngle, f.valueOptions);
    out += Property("Footprint", "", 2, s.centre, f.fieldAngle, " hide");
    out += Property("Datasheet", "", 3, s.centre, f.fieldAngle, " hide");
    for (const std::string_view pin : HasOnePin(s.kind) ? std::vector<std::string_view>{"1"}
                                                        : std::vector<std::string_view>{"1", "2"})
      AppendAll(out, "    (pin ", Quoted(pin), " (uuid ", NewUuid(), "))\n");
    out += "  )\n";
    AppendAll(instances, "    (path ", Quoted(Concat("/", uuid)), "\n      (reference ",
              Quoted(s.reference), ") (unit 1) (value ", Quoted(s.value),
              ") (footprint \"\")\n    )\n");
    return out;
  }

 private:
  std::string Property(std::string_view name, std::string_view value, int id, GridPoint at,
                       std::string_view angle, std::string_view options) const {
    return Concat("    (property ", Quoted(name), " ", Quoted(value), " (id ", std::to_string(id),
                  ") (at ", Xy(at), " ", angle, ")\n      (effects ", kFont, options, ")\n    )\n");
  }

  GridPoint offset_;
  unsigned long uuids_ = 0;
};

Sheet SheetOf(const DesignState& state, const ExportedLadder& ladder) {
  Sheet sheet;
  LadderLayout layout(sheet);
  const LadderNetwork& network = *ladder.network;
  layout.Source(network.sourceOhms);
  const auto branches = network.branches();
  for (auto it = branches.rbegin(); it != branches.rend(); ++it)
    layout.Branch(*it);
  layout.Load(network.loadOhms);
  layout.Ground();
  // Under everything: the arms of a series branch may reach below the
  // grounds.
  constexpr int kNotesBelow = 5;
  constexpr int kNoteRows = 2;
  GridPoint at{0, sheet.high().y + kNotesBelow};
  for (std::string& note : NotesOf(state, ladder)) {
    sheet.AddNote(at, std::move(note));
    at.y += kNoteRows;
  }
  return sheet;
}

std::string TitleOf(const DesignState& state, const ExportedLadder& ladder) {
  return Concat("filtr ", NameOf(kKindNames, state.filterKind), " ",
                NameOf(kResponseNames, state.responseKind), " ladder, variant ",
                std::to_string(static_cast<int>(ladder.variant)));
}

}  // namespace

ExportedLadder LadderToBuild(const DesignRun& run, Variant variant) {
  return LadderToBuild(run.VariantOf(variant), run.BuildOf(variant));
}

ExportedLadder LadderToBuild(const VariantAnalysis& variant, const VariantBuild& build) {
  ExportedLadder ladder;
  ladder.variant = variant.variant;
  ladder.network = &build.Built(variant.network);
  if (!build.standard)
    return ladder;
  ladder.series = build.standard->ladder.series();
  ladder.values = LadderValues::Snapped;
  if (build.standardDesign) {
    const StandardDesign& d = *build.standardDesign;
    ladder.fixed = d.fixed;
    ladder.values = d.optimised ? LadderValues::Optimised : LadderValues::Solved;
  }
  return ladder;
}

std::string EngineeringValue(Real value) {
  constexpr std::array<std::string_view, 9> kPrefixes = {"f", "p", "n", "u", "m",
                                                         "",  "k", "M", "G"};
  constexpr int kUnitPrefix = 5;
  constexpr int kDigits = 4;
  if (value == 0 || !std::isfinite(value))
    return SignificantText(value, kDigits);
  const Real magnitude = std::abs(value);
  const int thousands = static_cast<int>(std::floor(std::log10(magnitude) / 3));
  int prefix = std::clamp(thousands + kUnitPrefix, 0, static_cast<int>(kPrefixes.size()) - 1);
  std::string mantissa =
      SignificantText(magnitude / std::pow(Real{1000}, prefix - kUnitPrefix), kDigits);
  // 999.96 rounds to the next prefix's 1.
  if (mantissa == "1000" && prefix + 1 < static_cast<int>(kPrefixes.size())) {
    ++prefix;
    mantissa = "1";
  }
  return Concat(value < 0 ? "-" : "", mantissa, kPrefixes[prefix]);
}

std::string KicadSchematic(const DesignState& state, const ExportedLadder& ladder) {
  const Sheet sheet = SheetOf(state, ladder);
  const Page page = PageFor(sheet);
  SchematicWriter writer(page.offset);
  const std::string root = writer.NewUuid();
  std::string out = Concat("(kicad_sch (version 20211123) (generator filtr)\n\n  (uuid ", root,
                           ")\n\n  (paper ", page.paper, ")\n\n  (title_block\n    (title ",
                           Quoted(TitleOf(state, ladder)), ")\n    (company \"filtr\")\n  )\n\n");
  out += LibrarySymbols();
  out += "\n";
  for (const GridPoint& p : sheet.Junctions())
    out += writer.Junction(p);
  out += "\n";
  for (const Wire& w : sheet.wires())
    out += writer.WireItem(w);
  out += "\n";
  for (const Sheet::Note& note : sheet.notes())
    out += writer.Note(note);
  for (const PortLabel& label : sheet.labels())
    out += writer.Label(label);
  out += "\n";
  std::string instances;
  for (const PlacedSymbol& s : sheet.symbols())
    out += writer.Symbol(s, instances);
  AppendAll(out, "\n  (sheet_instances\n    (path \"/\" (page \"1\"))\n  )\n\n",
            "  (symbol_instances\n", instances, "  )\n)\n");
  return out;
}

}  // namespace filtr
