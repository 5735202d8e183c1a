/*
 * Compares ScreenGlyph with iconv's decoding for the printable bytes, and requires glyphs that are
 * no control characters and do not repeat across the whole byte range. A last test takes a line
 * from UTF-8 to CP866 and back through the glyphs, so both conversions and ScreenGlyph must agree.
 */
#include "terminal/screen_glyphs.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "base/cp866.hpp"

namespace filtr {
namespace {

// The C library's CP866 converter is the standard mapping.
char32_t StandardCharacter(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-32LE", "CP866");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = sizeof out;
  iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // UTF-32LE puts the low byte first: for 0x84 the bytes 14 04 00 00 give 0x0414. The top byte is
  // cast before its shift to keep it out of an int's sign bit.
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

TEST(ScreenGlyphsTest, PrintableBytesShowTheirStandardCharacter) {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F)
      continue;
    EXPECT_EQ(ScreenGlyph(b), StandardCharacter(b)) << "byte " << b;
  }
}

TEST(ScreenGlyphsTest, ControlBytesShowPrintableDistinctGlyphs) {
  // The terminal must never receive a control character from a cell, and
  // each byte stays recognisable.
  for (int b = 0; b < 0x100; ++b) {
    EXPECT_FALSE(IsControl(ScreenGlyph(b))) << "byte " << b;
    // Starts at 1 because byte 0 shows a space, as 0x20 does.
    for (int other = 1; other < b; ++other)
      EXPECT_NE(ScreenGlyph(b), ScreenGlyph(other)) << "bytes " << other << " and " << b;
  }
  EXPECT_EQ(ScreenGlyph(0x00), U' ');
}

TEST(ScreenGlyphsTest, FrameShadeAndCyrillicAsTheMenusUseThem) {
  const std::string utf8 = "╒═╕│╘╛░▒▓█ ФНЧПолосовикЁё";
  const auto cp866 = Cp866FromUtf8(utf8);
  ASSERT_TRUE(cp866);
  std::string shown;
  for (const char c : *cp866)
    AppendUtf8(shown, ScreenGlyph(static_cast<unsigned char>(c)));
  EXPECT_EQ(shown, utf8);
}

}  // namespace
}  // namespace filtr
