/*
 * Turns a laid-out sheet into the text of a KiCad schematic, one parenthesised item after another.
 * The text is built in one pass: a page is chosen from the sheet's box, and the offset that places
 * the drawing on it goes to a SchematicWriter, which also numbers the UUIDs. Library definitions
 * come first, then junctions, wires, notes, labels and symbols, and last the list of symbol
 * instances gathered on the way. Part data such as cores, turns and ratings arrive as fields keyed
 * by an element's reference and are attached to the symbol of that name. The ladder and the
 * three-port entry points differ only in the sheet, title and fields they hand over.
 */
#include "outputs/kicad_schematic.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "design/choice_names.hpp"
#include "model/element_name.hpp"
#include "outputs/part_text.hpp"

namespace filtr {
namespace kicad {

namespace {

// --- Writing --------------------------------------------------------------

// Steps as millimetres, exactly: 1.27 mm each.
std::string Millimetres(int steps) {
  // Whole hundredths keep the arithmetic free of rounding: 3 steps are 381 and give "3.81", 10
  // steps are 1270 and give "12.7", 100 steps give "127".
  const long hundredths = static_cast<long>(steps) * kStepHundredths;
  // The sign is written apart, since the remainder of a negative number is negative and would give
  // characters outside the digits below.
  const long whole = std::labs(hundredths);
  std::string out = hundredths < 0 ? "-" : "";
  AppendInteger(out, whole / 100);
  if (const long fraction = whole % 100; fraction != 0) {
    out += '.';
    // The tenths digit is written even when it is 0: 15 steps are 1905 hundredths, whose fraction
    // 5 must read "19.05", not "19.5".
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0)
      out += static_cast<char>('0' + fraction % 10);
  }
  return out;
}

// A quote or backslash inside the text would end or alter the string for KiCad's parser, so each
// gets a backslash before it. Other characters, line breaks included, pass unchanged.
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

// The text size that TextSteps counts on when it takes a character as at most one step wide; a
// larger font would outgrow the room the sheet reserves.
constexpr std::string_view kFont = "(font (size 1.27 1.27))";
constexpr std::string_view kWireStroke = "(stroke (width 0) (type default) (color 0 0 0 0))";
// Completes a body item: the strings below leave their outer parenthesis open, and Graphics
// appends this stroke and fill and then the closing one.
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
// With y up here, the flag rises from its pin at the origin, while the ground below hangs down
// from its own; on the sheet, where y runs down, they appear the same way round.
constexpr std::array<std::string_view, 1> kFlagBody = {
    "(polyline (pts (xy 0 0) (xy 0 1.27) (xy -1.016 1.905) (xy 0 2.54) (xy 1.016 1.905) "
    "(xy 0 1.27))"};
constexpr std::array<std::string_view, 4> kGroundBody = {
    "(polyline (pts (xy 0 0) (xy 0 -1.27))",
    "(polyline (pts (xy -1.27 -1.27) (xy 1.27 -1.27))",
    "(polyline (pts (xy -0.762 -1.778) (xy 0.762 -1.778))",
    "(polyline (pts (xy -0.254 -2.286) (xy 0.254 -2.286))",
};

// One row of the table of two-terminal symbols. The views point at constants of static lifetime,
// so a row can be copied freely.
struct LibrarySymbol {
  SymbolKind kind;
  // Serves as the library name and also as the default Reference and Value of the definition.
  std::string_view name;
  std::span<const std::string_view> body;
  std::string_view pinLength;  // from the pin's end to the body
};

// Each pin length is what remains from the pin's end at 3.81 to the body: 3.81 - 2.54 = 1.27 for
// the resistor and the inductor, 3.81 - 0.508 = 3.302 for the capacitor's plates. A body of
// another width needs another length, or the pin stops short of it.
constexpr std::array<LibrarySymbol, 3> kTwoTerminals{{
    {.kind = SymbolKind::Resistor, .name = "R", .body = kResistorBody, .pinLength = "1.27"},
    {.kind = SymbolKind::Inductor, .name = "L", .body = kInductorBody, .pinLength = "1.27"},
    {.kind = SymbolKind::Capacitor, .name = "C", .body = kCapacitorBody, .pinLength = "3.302"},
}};

// A kind that is neither in the table nor the flag falls through to the ground's name, so a new
// two-terminal kind needs its row in kTwoTerminals.
std::string_view LibraryName(SymbolKind kind) {
  for (const LibrarySymbol& s : kTwoTerminals) {
    if (s.kind == kind)
      return s.name;
  }
  return kind == SymbolKind::Flag ? kFlagName : kGroundName;
}

// The symbols are named after KiCad's standard libraries, which every
// installation has ("Device:R", "power:GND"), so that the electrical rules
// check finds their library; the sheet carries its own copy of each.
std::string LibraryId(SymbolKind kind) {
  // The same id heads the definition in lib_symbols and stands in the lib_id of each placed
  // symbol; KiCad joins the two by this text.
  const bool power = kind == SymbolKind::Flag || kind == SymbolKind::Ground;
  return Concat(power ? "power:" : "Device:", LibraryName(kind));
}

// `at` is x, y and angle in the library's coordinates. `hidden` is either empty or " hide" with
// its leading space, as it is joined directly to the font.
std::string LibraryProperty(std::string_view name, std::string_view value, int id,
                            std::string_view at, std::string_view hidden) {
  return Concat("      (property ", Quoted(name), " ", Quoted(value), " (id ", std::to_string(id),
                ") (at ", at, ") (effects ", kFont, hidden, "))\n");
}

// In KiCad's naming the suffix holds the unit and the body style; unit 0 is common to all units.
// The nested name carries no library prefix, unlike the enclosing symbol's.
std::string Graphics(std::string_view name, std::span<const std::string_view> body) {
  std::string out = Concat("      (symbol ", Quoted(Concat(name, "_0_1")), "\n");
  for (const std::string_view item : body)
    AppendAll(out, "        ", item, " ", kBodyStroke, ")\n");
  out += "      )\n";
  return out;
}

// `at` gives the end a wire connects to and the angle in which the pin runs from there towards the
// body.
std::string Pin(std::string_view type, std::string_view at, std::string_view length,
                std::string_view number, std::string_view name, std::string_view hidden) {
  return Concat("        (pin ", type, " line (at ", at, ") (length ", length, ")", hidden,
                " (name ", Quoted(name), " (effects ", kFont, ")) (number ", Quoted(number),
                " (effects ", kFont, ")))\n");
}

// The two pins run inwards from opposite ends, hence the angles 0 and 180. Pin 1 is the left one,
// and the numbers must agree with those SchematicWriter::Symbol lists for a placed part.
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
  // The pin is a power input, which the electrical rules check wants driven by some power output;
  // the flag supplies that. The pin's name and the Value both come from kGroundName, so they
  // cannot drift apart.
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
  // Kept off the bill of materials and the board, here and again where Symbol writes a placed
  // flag.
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

// Every definition is written whether or not the sheet uses it, so a ladder without inductors
// still carries "Device:L".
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

// Ordered from small to large, landscape: PageFor takes the first that fits, so the order decides
// the result.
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

// Where the drawing goes: the paper and the shift that brings the sheet's own coordinates onto it.
struct Page {
  std::string paper;  // the `paper` item's arguments
  GridPoint offset;   // added to every sheet position
};

// The smallest paper the drawing fits, the drawing centred across it; a
// drawing too large for A0 gets a page of its own size.
Page PageFor(const Sheet& sheet) {
  // The sheet's box starts as the single point (0, 0) and only grows, so both sizes are at least 0
  // and an empty sheet lands on A4.
  const int width = sheet.high().x - sheet.low().x;
  const int height = sheet.high().y - sheet.low().y;
  // Puts the top of the box 19 steps below the page's edge: with low().y = -6 the offset is 25,
  // and -6 + 25 = 19.
  const int top = StepsIn(kTopMarginMm) - sheet.low().y;
  for (const Paper& p : kPapers) {
    // On A4 the limits are 202 by 102 steps. A box 100 wide with low().x = -4 gets the x offset
    // (233 - 100) / 2 + 4 = 70 and so runs from step 66 to 166 of 233.
    if (width <= StepsIn(p.widthMm - 2 * kSideMarginMm) &&
        height <= StepsIn(p.heightMm - kTopMarginMm - kFootMarginMm))
      return {Quoted(p.name), {(StepsIn(p.widthMm) - width) / 2 - sheet.low().x, top}};
  }
  // Reached when either size is too large. The margins are added around the box, so 1000 steps of
  // width give 1000 + 31 = 1031 steps, written as 1309.37 mm.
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

// Positions are in sheet steps, without the page offset, which Property adds. They have to stay
// inside the room Sheet::AddSymbol covers for the same kind and direction, or texts may run over
// neighbours or the margin.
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
    // These share the placement by direction after the switch. Without a default label, a compiler
    // can warn when a new SymbolKind is not handled.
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

// Writes the items of one file. Its only changing state is the UUID counter, so the order of the
// calls fixes the numbering and the same sheet gives the same text each time.
class SchematicWriter {
 public:
  explicit SchematicWriter(GridPoint offset) : offset_(offset) {}

  // The next UUID, numbered in the order they are asked for.
  std::string NewUuid() {
    // Fills the hexadecimal digits from the right over a row of zeros: the 26th call has 26 % 16 =
    // 10, "a", then 1, and ends in "00000000001a". The test on i stops at the twelfth digit.
    // Numbers start at 1 and are unique within one writer only.
    std::string hex = "000000000000";
    for (unsigned long k = ++uuids_, i = hex.size(); k != 0 && i > 0; k /= 16)
      hex[--i] = "0123456789abcdef"[k % 16];
    return Concat("0f17e500-0000-4000-8000-", hex);
  }

  // The one place where the page offset is added, so callers pass sheet positions as they are.
  // With the offset (66, 19), the sheet's origin is written "83.82 24.13".
  std::string Xy(GridPoint p) const {
    return Concat(Millimetres(p.x + offset_.x), " ", Millimetres(p.y + offset_.y));
  }

  std::string Junction(GridPoint p) const {
    return Concat("  (junction (at ", Xy(p), ") (diameter 0) (color 0 0 0 0))\n");
  }

  // Asks for one UUID within the Concat call. C++ leaves the order in which arguments are
  // evaluated open, so two requests in one call could be numbered differently by different
  // compilers.
  std::string WireItem(const Wire& w) {
    return Concat("  (wire (pts (xy ", Xy(w.from), ") (xy ", Xy(w.to), ")) ", kWireStroke,
                  " (uuid ", NewUuid(), "))\n");
  }

  // Anchored at its lower left corner, so the text extends right and upwards from the point, as
  // Sheet::AddNote reserves it.
  std::string Note(const Sheet::Note& note) {
    return Concat("  (text ", Quoted(note.text), " (at ", Xy(note.at), " 0)\n    (effects ", kFont,
                  " (justify left bottom))\n    (uuid ", NewUuid(), ")\n  )\n");
  }

  std::string Label(const PortLabel& l) {
    // The side alone decides shape, angle and justification: a label whose text lies to the left
    // is an input, whatever its name.
    const bool left = l.side == LabelSide::Left;
    const std::string_view justify = left ? "(justify right)" : "(justify left)";
    // The intersheet references, hidden, where the label's text ends.
    const int reach = TextSteps(l.name) + 2;
    // For "IN" this is 2 + 2 = 4 steps from the point, one less than Sheet::AddLabel reserves.
    const GridPoint end = Moved(l.at, left ? -reach : reach, 0);
    return Concat("  (global_label ", Quoted(l.name), " (shape ", left ? "input" : "output",
                  ") (at ", Xy(l.at), left ? " 180" : " 0", ") (fields_autoplaced)\n    (effects ",
                  kFont, " ", justify, ")\n    (uuid ", NewUuid(),
                  ")\n    (property \"Intersheet References\" \"${INTERSHEET_REFS}\" (id 0) (at ",
                  Xy(end), " 0)\n      (effects ", kFont, " ", justify, " hide))\n  )\n");
  }

  // The symbol, and its line of `symbol_instances` in `instances`.
  std::string Symbol(const PlacedSymbol& s, std::string& instances,
                     std::span<const KicadField> fields) {
    // Taken once and used twice, in the symbol and in its instance path; KiCad finds the reference
    // and value of a symbol through that match.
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
    // Ids 0 to 3 belong to the four properties above, so extra fields count on from 4 in the order
    // they are listed.
    int id = 4;
    for (const KicadField& field : fields) {
      // Matched by the exact reference text. A field whose reference no symbol bears is dropped
      // without notice, so whoever fills the list must name elements just as the sheet does.
      if (field.reference == s.reference)
        out += Property(field.name, field.value, id++, s.centre, f.fieldAngle, " hide");
    }
    for (const std::string_view pin : HasOnePin(s.kind) ? std::vector<std::string_view>{"1"}
                                                        : std::vector<std::string_view>{"1", "2"})
      AppendAll(out, "    (pin ", Quoted(pin), " (uuid ", NewUuid(), "))\n");
    out += "  )\n";
    // Appended rather than written out, because these entries belong in a section of their own
    // after all the symbols.
    AppendAll(instances, "    (path ", Quoted(Concat("/", uuid)), "\n      (reference ",
              Quoted(s.reference), ") (unit 1) (value ", Quoted(s.value),
              ") (footprint \"\")\n    )\n");
    return out;
  }

 private:
  // `options` goes inside the effects, straight after the font, and so brings its own leading
  // space.
  std::string Property(std::string_view name, std::string_view value, int id, GridPoint at,
                       std::string_view angle, std::string_view options) const {
    return Concat("    (property ", Quoted(name), " ", Quoted(value), " (id ", std::to_string(id),
                  ") (at ", Xy(at), " ", angle, ")\n      (effects ", kFont, options, ")\n    )\n");
  }

  GridPoint offset_;
  // The last number given out; 0 before the first call.
  unsigned long uuids_ = 0;
};

}  // namespace

}  // namespace kicad

namespace {

// A winding's Core, Turns and Wire under the sheet's name of its inductor.
void AddWindingFields(std::vector<KicadField>& fields, std::span<const ElementWinding> windings,
                      int base) {
  // `base` shifts the element's number to the one on the sheet: with base 100, inductor 1 of the
  // arm is looked up as number 101. The three-port sheet needs this because both arms count their
  // elements from their own start.
  for (const ElementWinding& e : windings) {
    const std::string name = ElementName(ElementKind::Inductor, e.number + base);
    const ToroidWinding& w = e.winding;
    fields.push_back({name, "Core", w.core.Name()});
    fields.push_back({name, "Turns", std::to_string(w.wound.turns)});
    // Without a wire chosen, only Core and Turns are given.
    if (w.wire)
      fields.push_back(
          {name, "Wire",
           Concat("AWG ", std::to_string(w.wire->awg), ", ", FixedText(w.wireLengthMm, 0), " mm")});
  }
}

// A part's Voltage (a capacitor's) or Current (an inductor's) at the power.
void AddRatingFields(std::vector<KicadField>& fields, std::span<const ElementRating> ratings,
                     int base) {
  for (const ElementRating& r : ratings) {
    const std::string name = ElementName(r.kind, r.number + base);
    // Whatever is not a capacitor is taken as an inductor and gets a current.
    fields.push_back({name, IsCapacitor(r.kind) ? "Voltage" : "Current", RatingText(r)});
  }
}

}  // namespace

// Fields for a single ladder, whose elements keep their own numbers, hence the base 0. Ratings are
// added last and so follow the winding data on each symbol.
std::vector<KicadField> PartFieldsOf(const VariantBuild& build) {
  std::vector<KicadField> fields;
  AddWindingFields(fields, build.windings, 0);
  for (const ElementAirCoil& e : build.airCoils) {
    // Such a coil has no winding to describe, so its inductor gets none of these fields; any
    // rating it has is still added below.
    if (e.coil.fit == AirCoilFit::OutOfReach)
      continue;
    const std::string name = ElementName(ElementKind::Inductor, e.number);
    const AirCoil& c = e.coil;
    // Uses the field names of the toroid windings, so both sorts of inductor fill the same columns
    // in a parts list; only Pitch is extra.
    fields.push_back({name, "Core", Concat("air ", FixedText(c.formDiameterMm, 1), " mm")});
    fields.push_back({name, "Turns", std::to_string(c.turns)});
    fields.push_back({name, "Pitch", Concat(FixedText(c.pitchMm, 2), " mm")});
    fields.push_back(
        {name, "Wire",
         Concat("AWG ", std::to_string(c.wire.awg), ", ", FixedText(c.wireLengthMm, 0), " mm")});
  }
  AddRatingFields(fields, build.ratings, 0);
  return fields;
}

namespace {

std::string SchematicText(const kicad::Sheet& sheet, const std::string& title,
                          std::span<const KicadField> fields) {
  using namespace kicad;  // the sheet's and the file's vocabulary
  // The page must be known before anything is written, since each position depends on its offset.
  const Page page = PageFor(sheet);
  SchematicWriter writer(page.offset);
  // The first UUID asked for, so the sheet itself has number 1.
  const std::string root = writer.NewUuid();
  // The version tells KiCad which file format to expect. The numbered property ids and the
  // separate symbol_instances section belong to that format, so it cannot be changed alone. The
  // parenthesis opened here is closed by the last line appended.
  std::string out = Concat("(kicad_sch (version 20211123) (generator filtr)\n\n  (uuid ", root,
                           ")\n\n  (paper ", page.paper, ")\n\n  (title_block\n    (title ",
                           Quoted(title), ")\n    (company \"filtr\")\n  )\n\n");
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
  // Filled while the symbols are written, as the UUIDs it refers to are only made then.
  std::string instances;
  for (const PlacedSymbol& s : sheet.symbols())
    out += writer.Symbol(s, instances, fields);
  // The root sheet has the path "/", the start of every instance path in the list that follows.
  AppendAll(out, "\n  (sheet_instances\n    (path \"/\" (page \"1\"))\n  )\n\n",
            "  (symbol_instances\n", instances, "  )\n)\n");
  return out;
}

}  // namespace

// With an empty `fields` the symbols carry just the four standard properties.
std::string KicadSchematic(const DesignState& state, const ExportedLadder& ladder,
                           std::span<const KicadField> fields) {
  return SchematicText(kicad::SheetOf(state, ladder), kicad::TitleOf(state, ladder), fields);
}

std::string ThreePortKicadSchematic(const ThreePortRun& run) {
  // The bases must be those ThreePortSheet draws the arms with: inductor 2 becomes number 102 in
  // the lowpass arm and 202 in the highpass arm. With another base, the fields would match no
  // symbol or the wrong one.
  std::vector<KicadField> fields;
  AddWindingFields(fields, run.lowWindings, kicad::kLowpassReferences);
  AddWindingFields(fields, run.highWindings, kicad::kHighpassReferences);
  AddRatingFields(fields, run.lowRatings, kicad::kLowpassReferences);
  AddRatingFields(fields, run.highRatings, kicad::kHighpassReferences);
  return SchematicText(kicad::ThreePortSheet(run),
                       Concat("filtr ", NameOf(kThreePortKindNames, run.parameters.kind), " ",
                              NameOf(kResponseNames, run.parameters.response),
                              ", n = ", std::to_string(run.parameters.n)),
                       fields);
}

}  // namespace filtr
