/*
 * Converts text between code page 866 and UTF-8 character by character, with the Unicode code
 * point as the middle step in both directions.
 */
#include "base/cp866.hpp"

namespace filtr {

// The lead byte carries the top bits and each later byte six more: U+0410 becomes 0xD0 0x90.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf8FromCp866(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (const char b : cp866)
    AppendUtf8(out, kCp866ToUnicode[static_cast<unsigned char>(b)]);
  return out;
}

std::optional<std::string> Cp866FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // DecodeUtf8 moves pos past the character it read, which is what advances this loop.
    const auto c = DecodeUtf8(utf8, pos);
    if (!c)
      return std::nullopt;
    const auto b = Cp866FromUnicode(*c);
    if (!b)
      return std::nullopt;
    out += static_cast<char>(*b);
  }
  return out;
}

}  // namespace filtr
