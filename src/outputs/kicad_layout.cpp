#include "outputs/kicad_layout.hpp"

#include <cmath>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "design/choice_names.hpp"
#include "model/branch_shape.hpp"
#include "model/element_name.hpp"

namespace filtr {
namespace kicad {

namespace {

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

// The line runs at y = 0 from the input label at x = 0, through the source
// resistance and the branches from the source end, to the load and the
// output label; every column ends at the lowest column's foot, on a ground.
class LadderLayout {
 public:
  LadderLayout(Sheet& sheet, const RowNames& names) : sheet_(sheet), names_(names) {}

  void Source(Real ohms) {
    sheet_.AddLabel({.name = names_.input, .at = {0, 0}, .side = LabelSide::Left});
    if (!(ohms > 0) || std::isinf(ohms) || names_.sourceResistor.empty())
      return;
    sheet_.AddWire({0, 0}, {kLead, 0});
    sheet_.AddWire({kElementSlot - kLead, 0}, {kElementSlot, 0});
    sheet_.AddSymbol({.kind = SymbolKind::Resistor,
                      .centre = {kElementSlot / 2, 0},
                      .direction = Direction::Horizontal,
                      .reference = names_.sourceResistor,
                      .value = EngineeringValue(ohms)});
    x_ = kElementSlot;
    if (!names_.common.empty()) {
      // The common node, labelled where the resistor ends.
      sheet_.AddWire({x_, 0}, {x_ + kPieceGap, 0});
      x_ += kPieceGap;
      sheet_.AddLabel({.name = names_.common, .at = {x_, 0}, .side = LabelSide::Right});
    }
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
                      .reference = names_.loadResistor,
                      .value = value});
    feet_.push_back({column, kElementSlot});
    if (names_.output.empty())
      return;
    output_ = x_ + reserve_ + kPieceGap;
    sheet_.AddWire({x_, 0}, {output_, 0});
    sheet_.AddLabel({.name = names_.output, .at = {output_, 0}, .side = LabelSide::Right});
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
    if (names_.flag.empty())
      return;
    // One more ground under the output label, its flag on it.
    const int x = names_.output.empty() ? feet_.back().x : output_;
    if (!names_.output.empty())
      AddGround({x, row});
    sheet_.AddSymbol({.kind = SymbolKind::Flag,
                      .centre = {x, row},
                      .direction = Direction::Horizontal,
                      .reference = names_.flag,
                      .value = kFlagName});
  }

 private:
  void AddGround(GridPoint at) {
    sheet_.AddSymbol({.kind = SymbolKind::Ground,
                      .centre = at,
                      .direction = Direction::Vertical,
                      .reference = Concat("#PWR0", std::to_string(names_.firstGround + grounds_++)),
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
  RowNames names_;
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
    case LadderValues::Given:
      return "The ladder file's values to 4 significant digits: L in henries, C in farads, R in "
             "ohms.";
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

// Under everything: the arms of a series branch may reach below the
// grounds.
void AddNotes(Sheet& sheet, std::vector<std::string> notes) {
  constexpr int kNotesBelow = 5;
  constexpr int kNoteRows = 2;
  GridPoint at{0, sheet.high().y + kNotesBelow};
  for (std::string& note : notes) {
    sheet.AddNote(at, std::move(note));
    at.y += kNoteRows;
  }
}

}  // namespace

Sheet RowOf(const LadderNetwork& network, const RowNames& names) {
  Sheet sheet;
  LadderLayout layout(sheet, names);
  layout.Source(network.sourceOhms);
  const auto branches = network.branches();
  for (auto it = branches.rbegin(); it != branches.rend(); ++it)
    layout.Branch(*it);
  layout.Load(network.loadOhms);
  layout.Ground();
  return sheet;
}

Sheet SheetOf(const DesignState& state, const ExportedLadder& ladder) {
  Sheet sheet = RowOf(*ladder.network, RowNames{});
  AddNotes(sheet, NotesOf(state, ladder));
  return sheet;
}

namespace {

// The arm with its elements numbered from `base` (L101, C101, ...), so that
// both arms' references differ on one sheet.
LadderNetwork Renumbered(LadderNetwork arm, int base) {
  for (LadderBranch& b : arm.branches())
    for (LadderElement& e : b.elements())
      e.number += base;
  return arm;
}

}  // namespace

Sheet ThreePortSheet(const ThreePortRun& run) {
  const bool absorptive = IsAbsorptive(run.parameters.kind);
  const bool throughLow = ThroughArm(run.parameters.kind) == DiplexerArm::Low;
  Sheet sheet = RowOf(Renumbered(run.built.low, kLowpassReferences),
                      {.input = kInputName,
                       .common = kCommonName,
                       .sourceResistor = kSourceResistor,
                       .loadResistor = kLoadResistor,
                       .output = absorptive && !throughLow ? "" : "LOW",
                       .flag = "#FLG01",
                       .firstGround = 1});
  const Sheet high = RowOf(Renumbered(run.built.high, kHighpassReferences),
                           {.input = kCommonName,
                            .common = "",
                            .sourceResistor = "",
                            .loadResistor = kThirdResistor,
                            .output = absorptive && throughLow ? "" : "HIGH",
                            .flag = "",
                            .firstGround = kHighpassGrounds});
  constexpr int kRowGap = 8;
  sheet.Merge(high, sheet.high().y + kRowGap - high.low().y);
  const std::string series(run.series ? SeriesName(*run.series) : std::string_view());
  std::vector<std::string> notes = {
      Concat("filtr ", NameOf(kThreePortKindNames, run.parameters.kind), " ",
             NameOf(kResponseNames, run.parameters.response),
             ", n = ", std::to_string(run.parameters.n), ", crossover ",
             SignificantText(run.parameters.crossoverHertz / 1e6, 6), " MHz."),
      run.series ? Concat("Standard values: every L and C snapped to the nearest value of ", series,
                          " (--series ", series, ").")
                 : std::string("Designed values to 4 significant digits: L in henries, C in "
                               "farads, R in ohms."),
      "L1xx, C1xx: the lowpass arm's L1, C1, ...; L2xx, C2xx: the highpass arm's; both from the "
      "common port.",
      Concat(kSourceResistor, ": the source resistance at IN; ", kLoadResistor, ": the ",
             absorptive && !throughLow ? "lowpass arm's termination" : "load at LOW", "; ",
             kThirdResistor, ": the ",
             absorptive && throughLow ? "highpass arm's termination" : "load at HIGH", ".")};
  AddNotes(sheet, std::move(notes));
  return sheet;
}

std::string TitleOf(const DesignState& state, const ExportedLadder& ladder) {
  return Concat("filtr ", NameOf(kKindNames, state.filterKind), " ",
                NameOf(kResponseNames, state.responseKind), " ladder, variant ",
                std::to_string(static_cast<int>(ladder.variant)));
}

}  // namespace kicad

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

}  // namespace filtr
