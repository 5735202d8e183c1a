#include "design/summary_language.hpp"

#include <cstdlib>

namespace filtr {

std::optional<SummaryLanguage> LanguageNamed(std::string_view name) {
  if (name == kEnglishName)
    return SummaryLanguage::English;
  if (name == kRussianName)
    return SummaryLanguage::Russian;
  return std::nullopt;
}

SummaryLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  std::string_view locale;
  for (const char* variable : {lcAll, lcMessages, lang}) {
    if (variable && *variable) {
      locale = variable;
      break;
    }
  }
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  return language == kRussianName ? SummaryLanguage::Russian : SummaryLanguage::English;
}

SummaryLanguage LanguageOfEnvironment() {
  return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace filtr
