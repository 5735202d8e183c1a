#include "terminal/locale_encoding.hpp"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace filtr {

namespace {

// "UTF-8", "utf8", "UTF_8" alike.
bool NamesUtf8(std::string_view codeset) {
  std::string letters;
  for (const char c : codeset) {
    if (c != '-' && c != '_')
      letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return letters == "utf8";
}

// The locale name LC_CTYPE takes from the environment, as setlocale does.
std::string_view LocaleNameOfEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0')
      return value;
  }
  return {};
}

// The character set part of a locale name: "KOI8-R" of "ru_RU.KOI8-R@x".
std::string_view CodesetOfName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos)
    return {};
  const std::string_view rest = name.substr(dot + 1);
  return rest.substr(0, rest.find('@'));
}

}  // namespace

LocaleEncoding CheckLocaleEncoding() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string kept = current != nullptr ? current : "C";
  const char* chosen = std::setlocale(LC_CTYPE, "");
  bool utf8 = true;
  if (chosen != nullptr) {
    const std::string_view name = chosen;
    utf8 = name == "C" || name == "POSIX" || NamesUtf8(nl_langinfo(CODESET));
  } else {
    // Not installed: its name may still tell.
    const std::string_view codeset = CodesetOfName(LocaleNameOfEnvironment());
    utf8 = codeset.empty() || NamesUtf8(codeset);
  }
  std::setlocale(LC_CTYPE, kept.c_str());
  return utf8 ? LocaleEncoding::Utf8 : LocaleEncoding::Other;
}

}  // namespace filtr
