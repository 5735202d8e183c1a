// The texts of the design loop and of the program's start, code page 866.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

inline constexpr Cp866String kScreenTitle{" РАСЧЕТ ФИЛЬТРОВ ЧЕБЫШЕВА И БАТТЕРВОРТА "};
inline constexpr Cp866String kDriverRegistrationError{"Ошибка регистрации драйвера: "};
inline constexpr Cp866String kFontRegistrationError{"Ошибка регистрации шрифта: "};
inline constexpr Cp866String kGraphicsError{"Ошибка графики: "};
inline constexpr Cp866String kResultsInFile{"Результаты расчета помещены в файл filtr.txt"};
inline constexpr Cp866String kAskAgain{"Еще посчитаем? "};
inline constexpr Cp866String kClosingNotice{"Расчет окончен. До свидания!"};
inline constexpr Cp866String kNotATerminal{
    "filtr: стандартный ввод и вывод должны быть терминалом (запустите программу в окне "
    "терминала)"};

}  // namespace filtr::texts
