/*
 * Runs a one-line editor over a text copy of a number and writes the number back only when Enter
 * finds it valid. The two public functions differ in how they format, parse and range-check; each
 * hands RunField a callback that does the check and stores the result. Run repeats Edit until it
 * yields an end, and a refused text stays in the buffer for the next round.
 */
#include "textui/field_editor.hpp"

#include <algorithm>
#include <string>

#include "base/number_format.hpp"
#include "base/number_grammar.hpp"
#include "textui/kit_texts.hpp"
#include "textui/text_kit.hpp"

namespace filtr {

namespace {

// The line editor of one field; `accept` checks a text on Enter and stores
// its value when it is valid.
template <typename Accept>
class FieldSession {
 public:
  FieldSession(TextKit& kit, const FieldLayout& layout, std::string shown, Accept accept)
      : kit_(kit), layout_(layout), shown_(std::move(shown)), accept_(accept) {
    // The min makes this a cut only; a plain resize to the width would pad a short text with null
    // characters.
    shown_.resize(std::min(shown_.size(), Width()));
  }

  // The text is loaded once, before the loop, so a refused entry survives into the next round. The
  // prompt is drawn each round because the message has covered it.
  FieldEnd Run() {
    text_ = shown_;
    while (true) {
      DrawPromptAndField();
      if (const auto end = Edit())
        return *end;
    }
  }

 private:
  std::size_t Width() const { return static_cast<std::size_t>(std::max(layout_.width, 0)); }
  int FieldColumn() const { return layout_.column + static_cast<int>(layout_.prompt.size()); }

  void DrawPromptAndField() {
    kit_.screen().Write(layout_.column, layout_.row, layout_.prompt, layout_.promptAttribute);
    DrawField();
  }

  // The padding wipes characters left on the screen when the text gets shorter.
  void DrawField() {
    std::string padded = text_;
    padded.resize(Width(), ' ');
    kit_.screen().Write(FieldColumn(), layout_.row, padded, layout_.fieldAttribute);
  }

  void PlaceCursor() {
    kit_.cursor().column = FieldColumn() + static_cast<int>(position_);
    kit_.cursor().row = layout_.row;
    kit_.cursor().shape = insert_ ? Cursor::Shape::Insert : Cursor::Shape::Overwrite;
  }

  // Edits the text from its first key; the end of the field, or nullopt when
  // the text was refused and is to be edited again.
  std::optional<FieldEnd> Edit() {
    // Each round starts afresh at the end of the text, in insert mode, with the first key pending,
    // so a character typed right after a refusal replaces the refused text.
    position_ = text_.size();
    insert_ = true;
    bool firstKey = true;
    while (true) {
      DrawField();
      PlaceCursor();
      const Key key = kit_.KeyWait();
      // accept_ is not called here, so the caller's value stays untouched whatever was typed.
      if (IsBreak(key)) {
        text_ = shown_;
        DrawField();
        return FieldEnd::Escaped;
      }
      if (key.kind == Key::Kind::Enter) {
        // The text is parsed, not the old value: Enter on an untouched field stores the number as
        // it was shown.
        if (accept_(text_))
          return FieldEnd::Accepted;
        ShowInvalid();
        return std::nullopt;
      }
      if (key.kind == Key::Kind::Character && key.value >= ' ') {
        // With "125" shown, typing 7 first gives "7"; after Left it gives "1275", if the width
        // allows four characters.
        if (firstKey)
          text_.clear(), position_ = 0;
        Type(static_cast<char>(key.value));
      } else if (!EditWith(key.kind)) {
        continue;  // an ignored key leaves the first key still to come
      }
      firstKey = false;
    }
  }

  // Closed counts as a break too; otherwise Edit would ignore it and go on asking for keys.
  static bool IsBreak(const Key& key) {
    return key.kind == Key::Kind::Escape || key.kind == Key::Kind::Closed ||
           (key.kind == Key::Kind::Control && key.value == 'C');
  }

  // Keeps the text within the width, dropping a character that does not fit. In a field 3 wide
  // holding "12" with the cursor on the 2, typing 9 gives "192" in insert mode and "19" in
  // overwrite mode.
  void Type(char c) {
    if (insert_) {
      if (text_.size() < Width())
        text_.insert(position_++, 1, c);
    } else if (position_ < Width()) {
      if (position_ < text_.size())
        text_[position_++] = c;
      else
        text_.push_back(c), ++position_;
    }
  }

  // False when the key is no editing key.
  bool EditWith(Key::Kind kind) {
    // The position is unsigned and must stay within 0 to the text's length, hence the guards. A
    // key that finds nothing to do, such as Left at the start, still returns true and so ends the
    // first-key state.
    switch (kind) {
      case Key::Kind::Left:
        position_ -= position_ > 0 ? 1 : 0;
        return true;
      case Key::Kind::Right:
        position_ += position_ < text_.size() ? 1 : 0;
        return true;
      case Key::Kind::Home:
        position_ = 0;
        return true;
      case Key::Kind::End:
        position_ = text_.size();
        return true;
      case Key::Kind::Backspace:
        if (position_ > 0)
          text_.erase(--position_, 1);
        return true;
      case Key::Kind::Delete:
        if (position_ < text_.size())
          text_.erase(position_, 1);
        return true;
      case Key::Kind::Insert:
        insert_ = !insert_;
        return true;
      default:
        return false;
    }
  }

  // The message covers the prompt, the field and the cursor cell after it.
  void ShowInvalid() {
    std::string message(texts::kInvalidNumber.view());
    // The max pads a short message but never cuts a long one: prompt 8 and width 6 ask for at
    // least 15 characters.
    message.resize(std::max(message.size(), layout_.prompt.size() + Width() + 1), ' ');
    kit_.screen().Write(layout_.column, layout_.row, message, layout_.fieldAttribute);
    kit_.cursor().column =
        std::min(layout_.column + static_cast<int>(message.size()), kScreenColumns);
    // This key only dismisses the message; its result is dropped, so it neither edits the text nor
    // ends the field.
    kit_.KeyWait();
  }

  TextKit& kit_;
  // Held by reference, so the layout must outlive the session; RunField's session lasts only for
  // the one Run call.
  const FieldLayout& layout_;
  std::string shown_;  // the value's text, as the field opened
  Accept accept_;
  std::string text_;
  std::size_t position_ = 0;
  bool insert_ = true;
};

template <typename Accept>
FieldEnd RunField(TextKit& kit, const FieldLayout& layout, std::string shown, Accept accept) {
  return FieldSession<Accept>(kit, layout, std::move(shown), accept).Run();
}

}  // namespace

FieldEnd FieldReadInteger(TextKit& kit, const FieldLayout& layout, std::int16_t lowest,
                          std::int16_t highest, std::int16_t& value) {
  return RunField(kit, layout, TextFromInteger(value), [&](std::string_view text) {
    const auto number = ParseInteger(text);
    if (!number || *number < lowest || *number > highest)
      return false;
    // Both bounds are 16-bit, so after the range check the cast cannot change the number.
    value = static_cast<std::int16_t>(*number);
    return true;
  });
}

FieldEnd FieldReadReal(TextKit& kit, const FieldLayout& layout, int decimals, Real lowest,
                       Real highest, Real& value) {
  return RunField(kit, layout, TextFromReal(value, 0, decimals), [&](std::string_view text) {
    const auto number = ParseReal(text);
    if (!number || *number < lowest || *number > highest)
      return false;
    value = *number;
    return true;
  });
}

}  // namespace filtr
