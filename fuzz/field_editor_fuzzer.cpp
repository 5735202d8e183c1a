// Fuzz target: a prompted numeric field of the parameter form driven by any
// stream of keys.
//
// The first byte of an input chooses one of the form's fields (its kind,
// width, decimals, range and default value); every further byte is one key.
// The field is read again and again, as the form reads one field after the
// other, until the keys run out. Besides the absence of crashes and sanitizer
// findings it checks the field's promises:
//   - the value never changes while the field is being edited (checked at
//     every key the field asks for);
//   - a field left with Esc, Ctrl-C or a closed terminal keeps its value;
//   - an accepted field ended on Enter, and its value is finite, within the
//     field's range, and the number the field shows.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/number_grammar.hpp"
#include "fuzz_check.hpp"
#include "terminal/key.hpp"
#include "terminal/screen_display.hpp"
#include "textui/field_editor.hpp"
#include "textui/sleeper.hpp"
#include "textui/text_kit.hpp"

namespace filtr {
namespace {

// The keys that bytes 0 to 15 stand for; every other byte is the character
// key of that code page 866 byte (those below a blank are ignored by fields).
constexpr std::array kSpecialKeys = {
    Key::Of(Key::Kind::Enter),
    Key::Of(Key::Kind::Escape),
    Key::Ctrl('C'),
    Key::Of(Key::Kind::Left),
    Key::Of(Key::Kind::Right),
    Key::Of(Key::Kind::Home),
    Key::Of(Key::Kind::End),
    Key::Of(Key::Kind::Backspace),
    Key::Of(Key::Kind::Delete),
    Key::Of(Key::Kind::Insert),
    Key::Of(Key::Kind::Tab),
    Key::Of(Key::Kind::Up),
    Key::Of(Key::Kind::Down),
    Key::Of(Key::Kind::PageUp),
    Key{Key::Kind::Function, 1},
    Key::Ctrl('A'),
};

Key KeyOfByte(std::uint8_t byte) {
  return byte < kSpecialKeys.size() ? kSpecialKeys[byte] : Key::Char(byte);
}

// Hands out one key per byte, then Closed for ever. Before each key it runs
// the check that the field has not touched its value yet.
class FuzzedKeys final : public KeySource {
 public:
  FuzzedKeys(std::span<const std::uint8_t> bytes, std::function<void()> beforeEachKey)
      : bytes_(bytes), beforeEachKey_(std::move(beforeEachKey)) {}

  bool Exhausted() const { return next_ >= bytes_.size(); }
  Key last() const { return last_; }

  std::optional<Key> ReadKey(std::optional<std::chrono::milliseconds>) override {
    beforeEachKey_();
    last_ = Exhausted() ? Key::Of(Key::Kind::Closed) : KeyOfByte(bytes_[next_++]);
    return last_;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::function<void()> beforeEachKey_;
  std::size_t next_ = 0;
  Key last_ = Key::Of(Key::Kind::Closed);
};

class NoDisplay final : public ScreenDisplay {
 public:
  void Present(const ScreenCells&, const Cursor&) override {}
  void Bell() override {}
};

class NoSleeper final : public Sleeper {
 public:
  void Sleep(std::chrono::milliseconds) override {}
};

// A field as the parameter form reads it, with the default of its value.
struct FieldShape {
  enum class Kind : std::uint8_t { Integer, Real };
  Kind kind;
  int width;
  int decimals;
  Real lowest;
  Real highest;
  Real startValue;
};

// The form's fields; the upper band edge starts from the default lower edge.
constexpr std::array kFormFields = {
    FieldShape{.kind = FieldShape::Kind::Integer,
               .width = 3,
               .decimals = 0,
               .lowest = 2,
               .highest = 20,
               .startValue = 3},
    FieldShape{.kind = FieldShape::Kind::Real,
               .width = 10,
               .decimals = 6,
               .lowest = 0,
               .highest = 5000,
               .startValue = 50},
    FieldShape{.kind = FieldShape::Kind::Real,
               .width = 10,
               .decimals = 6,
               .lowest = 50,
               .highest = 5000,
               .startValue = 80},
    FieldShape{.kind = FieldShape::Kind::Real,
               .width = 10,
               .decimals = 3,
               .lowest = 0,
               .highest = 10,
               .startValue = 0.2},
    FieldShape{.kind = FieldShape::Kind::Real,
               .width = 8,
               .decimals = 2,
               .lowest = 0,
               .highest = 10000,
               .startValue = 75},
    FieldShape{.kind = FieldShape::Kind::Real,
               .width = 8,
               .decimals = 2,
               .lowest = 0,
               .highest = 100000,
               .startValue = 1000},
    FieldShape{.kind = FieldShape::Kind::Real,
               .width = 6,
               .decimals = 2,
               .lowest = 0,
               .highest = 500,
               .startValue = 50},
};

constexpr std::string_view kPrompt = "Value ? ";
constexpr int kRow = 12;
constexpr int kColumn = 33;

FieldLayout LayoutOf(const FieldShape& shape) {
  return {.prompt = kPrompt,
          .row = kRow,
          .column = kColumn,
          .width = shape.width,
          .promptAttribute = 0x3F,
          .fieldAttribute = 0x38};
}

// The text the field shows, without the blanks that pad it.
std::string ShownText(const TextKit& kit, const FieldLayout& layout) {
  const std::string row = kit.screen().RowBytes(layout.row);
  const std::size_t start = static_cast<std::size_t>(layout.column - 1) + layout.prompt.size();
  std::string shown = row.substr(start, static_cast<std::size_t>(layout.width));
  shown.erase(shown.find_last_not_of(' ') + 1);
  return shown;
}

// Reads one field again and again until the keys run out; `Value` is the
// field's value type, `read` one FieldReadInteger or FieldReadReal.
template <typename Value, typename Read, typename Parse>
void ReadUntilKeysRunOut(const FieldShape& shape, std::span<const std::uint8_t> bytes, Read read,
                         Parse parse) {
  Value value = static_cast<Value>(shape.startValue);
  Value held = value;  // the value as the last accepted field left it
  FuzzedKeys keys(bytes,
                  [&] { FuzzCheck(value == held, "a field changes its value only on Enter"); });
  NoDisplay display;
  NoSleeper sleeper;
  TextKit kit(keys, display, sleeper);
  const FieldLayout layout = LayoutOf(shape);
  while (!keys.Exhausted()) {
    const FieldEnd end = read(kit, layout, value);
    if (end == FieldEnd::Escaped) {
      FuzzCheck(value == held, "a field left without Enter keeps its value");
      continue;
    }
    FuzzCheck(keys.last() == Key::Of(Key::Kind::Enter), "a field is accepted only on Enter");
    FuzzCheck(std::isfinite(static_cast<Real>(value)), "an accepted value is finite");
    FuzzCheck(value >= shape.lowest && value <= shape.highest,
              "an accepted value lies within the field's range");
    const auto shown = parse(ShownText(kit, layout));
    FuzzCheck(shown && *shown == value, "an accepted value is the number the field shows");
    held = value;
  }
}

void FuzzField(const FieldShape& shape, std::span<const std::uint8_t> keys) {
  if (shape.kind == FieldShape::Kind::Integer) {
    ReadUntilKeysRunOut<std::int16_t>(
        shape, keys,
        [&](TextKit& kit, const FieldLayout& layout, std::int16_t& value) {
          return FieldReadInteger(kit, layout, static_cast<std::int16_t>(shape.lowest),
                                  static_cast<std::int16_t>(shape.highest), value);
        },
        ParseInteger);
    return;
  }
  ReadUntilKeysRunOut<Real>(
      shape, keys,
      [&](TextKit& kit, const FieldLayout& layout, Real& value) {
        return FieldReadReal(kit, layout, shape.decimals, shape.lowest, shape.highest, value);
      },
      ParseReal);
}

}  // namespace
}  // namespace filtr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const auto& shape = filtr::kFormFields[data[0] % filtr::kFormFields.size()];
  filtr::FuzzField(shape, std::span(data + 1, size - 1));
  return 0;
}
