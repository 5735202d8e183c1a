// The texts of the schematic drawings, code page 866.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

inline constexpr Cp866String kCaptionVariant1{"вариант 1"};
inline constexpr Cp866String kCaptionVariant2{"вариант 2"};
inline constexpr Cp866String kFooter{"Результаты помещены в файл  FILTR.TXT"};
inline constexpr Cp866String kContinuation{" и т.д............."};
inline constexpr Cp866String kNegativeWarning1{"Отрицательные номиналы говорят о "};
inline constexpr Cp866String kNegativeWarning2{"нереализуемости данной схемы !!!"};

}  // namespace filtr::texts
