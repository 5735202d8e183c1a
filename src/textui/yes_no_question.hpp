// A yes/no question on one row: the prompt, the default letter in brackets,
// and the cursor on a blank after them, e.g. "Еще посчитаем?  [N]  ".
//
// Y or y answers yes, N or n no, Enter the default; other keys are ignored
// and nothing is echoed. When the key source closes, the default answers.
#pragma once

#include <string_view>

#include "textui/text_screen.hpp"

namespace filtr {

class TextKit;

enum class Answer : unsigned char { No, Yes };

Answer AskYesNo(TextKit& kit, std::string_view prompt, int row, int column, Attribute attribute,
                char defaultLetter);

}  // namespace filtr
