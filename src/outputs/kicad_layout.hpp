// The layout of one ladder of a design as a KiCad schematic, before it is
// written (outputs/kicad_schematic.hpp): every element a symbol under its
// report name (L1, C1, Cs1, ...) with its value, the source resistance R1 in
// series from the global label IN, the load R2 to ground at the global label
// OUT, wired source to load from left to right as the drawing of the ladder
// has it. Series branches lie along the line, shunt branches hang from it to
// a common ground row; the arms of a branch joined in series are chained and
// those in parallel stand side by side between two bus wires, the elements
// of each arm the other way. Every wire runs between two pin or wire ends,
// never into the middle of another wire, and every position lies on KiCad's
// 1.27 mm grid.
//
// Notes under the drawing name the design and the variant, where the values
// come from (designed, or the E series they were snapped to), which
// infinite couplings (IsDirectConnection) are drawn as wires and which
// negative elements make the ladder not buildable.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/build_analysis.hpp"
#include "analysis/design_analysis.hpp"
#include "design/built_ladder.hpp"
#include "design/design_run.hpp"
#include "design/three_port_run.hpp"

namespace filtr {

// A value as a schematic's Value field writes it: four significant digits,
// trailing zeros dropped, and the SI prefix of a mantissa from 1 to below
// 1000 in place of the unit: 4.7e-7 is "470n", 4.3e-11 "43p", 1.2954e-6
// "1.295u", 75 "75", 1500 "1.5k". Prefixes run from f to G; "u" is micro.
// A negative value keeps its sign ("-2.2p").
std::string EngineeringValue(Real value);

namespace kicad {

// --- The sheet, in grid steps ---------------------------------------------

// Every position is a whole number of 1.27 mm (50 mil) steps, KiCad's own
// grid, x to the right and y down as the schematic has them.
constexpr int kStepHundredths = 127;  // hundredths of a millimetre per step

struct GridPoint {
  int x = 0;
  int y = 0;
  auto operator<=>(const GridPoint&) const = default;
};

inline GridPoint Moved(GridPoint p, int dx, int dy) {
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

inline bool HasOnePin(SymbolKind kind) {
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
inline int TextSteps(std::string_view text) {
  return static_cast<int>(text.size());
}

inline std::array<GridPoint, 2> PinsOf(const PlacedSymbol& s) {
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

  // Everything of `other` moved down by `dy` steps.
  void Merge(const Sheet& other, int dy) {
    for (const Wire& w : other.wires_)
      AddWire(Moved(w.from, 0, dy), Moved(w.to, 0, dy));
    for (PlacedSymbol s : other.symbols_) {
      s.centre = Moved(s.centre, 0, dy);
      AddSymbol(std::move(s));
    }
    for (PortLabel l : other.labels_) {
      l.at = Moved(l.at, 0, dy);
      AddLabel(std::move(l));
    }
    for (const Note& n : other.notes_)
      AddNote(Moved(n.at, 0, dy), n.text);
  }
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

// The names of the sheet's labels, nets and terminations.
inline constexpr const char* kInputName = "IN";
inline constexpr const char* kOutputName = "OUT";
inline constexpr const char* kGroundName = "GND";
inline constexpr const char* kFlagName = "PWR_FLAG";
inline constexpr const char* kSourceResistor = "R1";
inline constexpr const char* kLoadResistor = "R2";
// A three-port's: the highpass arm's load, the label of the common node, and
// the numbers the arms' elements are drawn under.
inline constexpr const char* kThirdResistor = "R3";
inline constexpr const char* kCommonName = "COMMON";
inline constexpr int kLowpassReferences = 100;
inline constexpr int kHighpassReferences = 200;
inline constexpr int kHighpassGrounds = 50;

// The names of one row: the label at its start, the common node's label
// after its source resistor (none: empty), the resistors' references (no
// source resistor: empty), the output label and the flag (none: empty), the
// first ground's number.
struct RowNames {
  std::string input = kInputName;
  std::string common;
  std::string sourceResistor = kSourceResistor;
  std::string loadResistor = kLoadResistor;
  std::string output = kOutputName;
  std::string flag = "#FLG01";
  int firstGround = 1;
};

// A ladder as one row of the sheet, from its source end.
Sheet RowOf(const LadderNetwork& network, const RowNames& names);

// The sheet of the ladder: its symbols, wires, labels and notes; `state`
// after its synthesis.
Sheet SheetOf(const DesignState& state, const ExportedLadder& ladder);

// The title block's title.
std::string TitleOf(const DesignState& state, const ExportedLadder& ladder);

// A three-port design's sheet: the lowpass arm's row from IN through R1 to
// the COMMON label and on to LOW with its load R2, the highpass arm's row
// below it from a COMMON label to HIGH with its load R3 (an absorptive
// filter's termination without an output label); the arms' elements
// referenced L101, C101, ... and L201, C201, ... and named so in the notes.
Sheet ThreePortSheet(const ThreePortRun& run);

}  // namespace kicad
}  // namespace filtr
