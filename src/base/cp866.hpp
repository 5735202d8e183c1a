// Code page 866, the encoding of every text the program shows or writes.
//
// The program keeps its texts as code page 866 bytes: the cells of the text
// screen, the report file and the strings drawn with the stroke fonts all use
// it. Source files are UTF-8, so literals are converted once, at compile time,
// by Cp866String; a character outside the code page is a compile error. The
// terminal backend and the UTF-8 outputs convert back with Utf8FromCp866.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace filtr {

// The Unicode character of each code page 866 byte, the standard mapping.
inline constexpr std::array<char32_t, 256> kCp866ToUnicode = [] {
  std::array<char32_t, 256> table{};
  for (char32_t c = 0; c < 0x80; ++c)
    table[c] = c;
  for (char32_t c = 0; c < 0x30; ++c)
    table[0x80 + c] = 0x0410 + c;  // А..Я, а..п
  for (char32_t c = 0; c < 0x10; ++c)
    table[0xE0 + c] = 0x0440 + c;  // р..я
  constexpr char32_t kGraphics[48] = {
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0..B7
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8..BF
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0..C7
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8..CF
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0..D7
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8..DF
  };
  for (int c = 0; c < 48; ++c)
    table[0xB0 + c] = kGraphics[c];
  constexpr char32_t kTail[16] = {
      0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0..F7
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8..FF
  };
  for (int c = 0; c < 16; ++c)
    table[0xF0 + c] = kTail[c];
  return table;
}();

// The code page 866 byte of a Unicode character, if the code page has it.
constexpr std::optional<unsigned char> Cp866FromUnicode(char32_t c) {
  if (c < 0x80)
    return static_cast<unsigned char>(c);
  for (int b = 0x80; b < 0x100; ++b) {
    if (kCp866ToUnicode[b] == c)
      return static_cast<unsigned char>(b);
  }
  return std::nullopt;
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; nullopt when the
// bytes are not well-formed UTF-8.
constexpr std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    length = 1, c = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + length > text.size())
    return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80)
      return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return std::nullopt;
  pos += length;
  return c;
}

// A UTF-8 literal converted to code page 866 at compile time:
//   constexpr Cp866String kTitle{"Фильтр"};
template <std::size_t N>
class Cp866String {
 public:
  consteval Cp866String(const char (&utf8)[N]) {  // NOLINT: implicit on purpose
    const std::string_view text(utf8, N - 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
      const auto c = DecodeUtf8(text, pos);
      if (!c)
        throw "literal is not valid UTF-8";
      const auto b = Cp866FromUnicode(*c);
      if (!b)
        throw "character has no code page 866 byte";
      bytes_[size_++] = static_cast<char>(*b);
    }
  }

  constexpr std::string_view view() const { return {bytes_.data(), size_}; }
  constexpr operator std::string_view() const { return view(); }  // NOLINT
  constexpr std::size_t size() const { return size_; }

 private:
  std::array<char, N> bytes_{};
  std::size_t size_ = 0;
};

// Code page 866 bytes as UTF-8 text.
std::string Utf8FromCp866(std::string_view cp866);

// UTF-8 text as code page 866 bytes; nullopt when a character is not in the
// code page or the text is not well-formed UTF-8.
std::optional<std::string> Cp866FromUtf8(std::string_view utf8);

// Appends the UTF-8 encoding of one character.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace filtr
