// Whether the user's locale agrees with the UTF-8 the terminal backend reads
// and writes.
//
// The character set is the one of LC_CTYPE as setlocale(LC_CTYPE, "") makes
// it from LC_ALL, LC_CTYPE and LANG; the program's own locale is left as it
// was. A locale that is not installed still names its character set
// ("ru_RU.KOI8-R"), and that name counts. The C and POSIX locales, and a name
// without a character set that is not installed, say nothing about the
// terminal: they pass, as UTF-8 is what terminals use today.
#pragma once

#include <cstdint>

namespace filtr {

enum class LocaleEncoding : std::uint8_t { Utf8, Other };

LocaleEncoding CheckLocaleEncoding();

}  // namespace filtr
