// The texts of the design loop and of the program's start, code page 866.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

inline constexpr Cp866String kScreenTitle{" РАСЧЕТ ФИЛЬТРОВ ЧЕБЫШЕВА И БАТТЕРВОРТА "};
inline constexpr Cp866String kDriverRegistrationError{"Ошибка регистрации драйвера: "};
inline constexpr Cp866String kFontRegistrationError{"Ошибка регистрации шрифта: "};
inline constexpr Cp866String kGraphicsError{"Ошибка графики: "};
inline constexpr Cp866String kResultsInFile{"Результаты расчета помещены в файл filtr.txt"};
inline constexpr Cp866String kGraphicsLost{"Ошибка графики: связь с окном потеряна"};
inline constexpr Cp866String kAskAgain{"Еще посчитаем? "};
inline constexpr Cp866String kClosingNotice{"Расчет окончен. До свидания!"};
inline constexpr Cp866String kNotATerminal{
    "filtr: стандартный ввод и вывод должны быть терминалом (запустите программу в окне "
    "терминала)"};
inline constexpr Cp866String kNoTerminalType{
    "filtr: не задан тип терминала (переменная TERM пуста); задайте его, например "
    "TERM=xterm-256color"};
inline constexpr Cp866String kUnknownTerminalType{
    "filtr: тип терминала из переменной TERM не найден в базе terminfo; задайте известный, "
    "например TERM=xterm-256color"};
inline constexpr Cp866String kDumbTerminal{
    "filtr: терминал из переменной TERM не умеет ставить курсор, а программе нужен "
    "полноэкранный терминал; задайте его тип, например TERM=xterm-256color"};
// In English and ASCII alone: it is shown on a terminal whose character set
// is not UTF-8, where ASCII reads the same in every Cyrillic code page
// (KOI8-R, CP866, CP1251, ISO-8859-5) and Russian in UTF-8 would not.
inline constexpr Cp866String kUtf8Required{
    "filtr: the terminal must use UTF-8, but the locale (LC_ALL, LC_CTYPE or LANG) names "
    "another character set; set a UTF-8 locale, e.g. LANG=ru_RU.UTF-8"};

}  // namespace filtr::texts
