/*
 * Draws a prompt and waits until a key settles the answer, ignoring the rest.
 */
#include "textui/yes_no_question.hpp"

#include <string>

#include "textui/text_kit.hpp"

namespace filtr {

namespace {

char Upper(unsigned char c) {
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

}  // namespace

Answer AskYesNo(TextKit& kit, std::string_view prompt, int row, int column, Attribute attribute,
                char defaultLetter) {
  // Any default letter other than Y or y means No.
  const Answer byDefault = Upper(defaultLetter) == 'Y' ? Answer::Yes : Answer::No;
  const std::string text = std::string(prompt) + " [" + defaultLetter + "] ";
  // The extra blank clears the cell under the cursor: "Quit?" with default N makes 10 characters,
  // so from column 5 the cursor stands at 15.
  kit.screen().Write(column, row, text + ' ', attribute);
  kit.ScreenPlaceCursor(column + static_cast<int>(text.size()), row);
  kit.cursor().shape = Cursor::Shape::Insert;
  while (true) {
    const Key key = kit.KeyWait();
    if (key.kind == Key::Kind::Enter || key.kind == Key::Kind::Closed)
      return byDefault;
    if (key.kind != Key::Kind::Character)
      continue;
    if (Upper(key.value) == 'Y')
      return Answer::Yes;
    if (Upper(key.value) == 'N')
      return Answer::No;
  }
}

}  // namespace filtr
