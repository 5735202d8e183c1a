#include "schematics/value_list.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/number_format.hpp"
#include "model/design_names.hpp"
#include "schematics/drawing_texts.hpp"
#include "schematics/schematic_text.hpp"

namespace filtr {

namespace {

enum class Numbering { None, FromLoad };

struct RowFormat {
  ValueRow row;
  std::string_view name;
  Numbering numbering;
  int width;
  std::string_view unit;
  int column;
};

// Rows: row, name, numbering, field width of the value, unit, column.
// clang-format off
constexpr std::array<RowFormat, 5> kRowFormats{{
    {ValueRow::Load,      texts::kLoadName,      Numbering::None,     6, texts::kOhm,       459},
    {ValueRow::Source,    texts::kSourceName,    Numbering::None,     7, texts::kOhm,       459},
    {ValueRow::Capacitor, texts::kCapacitorName, Numbering::FromLoad, 7, texts::kPicofarad, 387},
    {ValueRow::Inductor,  texts::kInductorName,  Numbering::FromLoad, 8, texts::kNanohenry, 515},
    {ValueRow::Coupling,  texts::kCouplingName,  Numbering::FromLoad, 7, texts::kPicofarad, 459},
}};
// clang-format on

static_assert(
    [] {
      for (std::size_t i = 0; i < kRowFormats.size(); ++i) {
        if (static_cast<std::size_t>(kRowFormats[i].row) != i)
          return false;
      }
      return true;
    }(),
    "kRowFormats is indexed by ValueRow");

constexpr int kContinuationColumn = 387;

// The values are written with one decimal.
constexpr int kDecimals = 1;

// A list shows at most this many entries; the leading list puts the
// continuation on the next row instead.
constexpr int kMaxListEntries = 8;

const RowFormat& FormatOf(ValueRow row) {
  return kRowFormats[static_cast<int>(row)];
}

enum class ListRole { Leading, Following };

// Entries 1 to 8 of the list on rows 1 to 8 of the pane; the continuation on
// row 9 when the list leads and has more. Returns the last row written.
int WriteList(DrawingPort& port, int font, ValueRow row, const ElementList& list, int top,
              ListRole role) {
  const int shown = std::min(list.size(), kMaxListEntries);
  for (int k = 1; k <= shown; ++k) {
    WriteValueRow(port, font, row, k, list[k - 1], top + kValueRowPitch * k);
  }
  if (role == ListRole::Leading && list.size() > kMaxListEntries) {
    WriteContinuation(port, font, top + kValueRowPitch * (kMaxListEntries + 1));
    return kMaxListEntries + 1;
  }
  return shown;
}

ListRole RoleOf(LeadingList list, LeadingList leading) {
  return list == leading ? ListRole::Leading : ListRole::Following;
}

}  // namespace

std::string ValueRowText(ValueRow row, int number, Real value) {
  const RowFormat& format = FormatOf(row);
  std::string text(format.name);
  if (format.numbering == Numbering::FromLoad)
    text += TextFromInteger(number);
  text += texts::kEquals.view();
  text += TextFromReal(value, format.width, kDecimals);
  text += format.unit;
  return text;
}

void WriteValueRow(DrawingPort& port, int font, ValueRow row, int number, Real value, int y) {
  WriteText(port, {.font = font, .colour = Colour::White}, {FormatOf(row).column, y},
            ValueRowText(row, number, value));
}

void WriteContinuation(DrawingPort& port, int font, int y) {
  WriteText(port, {.font = font, .colour = Colour::White}, {kContinuationColumn, y},
            texts::kContinuation);
}

void WriteVariantPane(DrawingPort& port, int font, const LadderVariant& variant, int top,
                      LeadingList leading) {
  WriteValueRow(port, font, ValueRow::Load, 0, variant.loadResistance, top);
  const int capacitorRows = WriteList(port, font, ValueRow::Capacitor, variant.capacitors, top,
                                      RoleOf(LeadingList::Capacitors, leading));
  const int inductorRows = WriteList(port, font, ValueRow::Inductor, variant.inductors, top,
                                     RoleOf(LeadingList::Inductors, leading));
  const int leadingRows = leading == LeadingList::Capacitors ? capacitorRows : inductorRows;
  WriteValueRow(port, font, ValueRow::Source, 0, variant.sourceResistance,
                top + kValueRowPitch * (leadingRows + 1));
}

}  // namespace filtr
