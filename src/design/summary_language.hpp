// The language of the batch summary: Russian when the locale's language is
// Russian, English otherwise; `--lang en|ru` chooses it outright. The
// locale is that of the messages as POSIX resolves it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty; its language is the part
// before any '_', '.' or '@' ("ru_RU.UTF-8", "ru" and "ru@petr" are Russian;
// "C", "POSIX", "en_GB.UTF-8" and no locale at all are English).
#pragma once

#include <optional>
#include <string_view>

namespace filtr {

enum class SummaryLanguage { English, Russian };

// The names --lang takes.
inline constexpr std::string_view kEnglishName = "en";
inline constexpr std::string_view kRussianName = "ru";

// The language a name of --lang stands for; nothing for any other text.
std::optional<SummaryLanguage> LanguageNamed(std::string_view name);

// The language of the locale variables given (null: not set).
SummaryLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The language of this process' environment.
SummaryLanguage LanguageOfEnvironment();

}  // namespace filtr
