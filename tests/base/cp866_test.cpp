#include "base/cp866.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "dialogue/dialogue_texts.hpp"

namespace filtr {
namespace {

// The C library's own CP866 converter is the reference for the table.
std::string ReferenceUtf8(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP866");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = 1, outLeft = sizeof out;
  iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  return std::string(out, sizeof out - outLeft);
}

TEST(Cp866Test, EveryByteMapsAsTheStandardCodePage) {
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    EXPECT_EQ(Utf8FromCp866(std::string_view(&byte, 1)), ReferenceUtf8(b)) << "byte " << b;
  }
}

TEST(Cp866Test, UnicodeToByteInvertsTheTable) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(Cp866FromUnicode(kCp866ToUnicode[b]), b) << "byte " << b;
  }
  EXPECT_FALSE(Cp866FromUnicode(U'∞'));
  EXPECT_FALSE(Cp866FromUnicode(U'€'));
}

TEST(Cp866Test, CompileTimeLiteralsAreCodePageBytes) {
  constexpr Cp866String shade{"░╒═╕│Ёё"};
  EXPECT_EQ(shade.view(), "\xB0\xD5\xCD\xB8\xB3\xF0\xF1");
  // The Latin p in a prompt stays Latin; the Cyrillic one is 0xE0.
  EXPECT_EQ(texts::kCutoffPrompt.view().substr(0, 9), "\x97\xA0\xE1\xE2\xAE\xE2\xA0 \xE1");
  EXPECT_EQ(texts::kCutoffPrompt.view()[9], 'p');
  EXPECT_EQ(texts::kSourcePrompt.view()[3], '\xE0');
}

TEST(Cp866Test, Utf8RoundTripAndRefusals) {
  const std::string text = "Фильтр низкой частоты ~ R нагр.";
  const auto cp866 = Cp866FromUtf8(text);
  ASSERT_TRUE(cp866);
  EXPECT_EQ(cp866->size(), 31u);
  EXPECT_EQ(Utf8FromCp866(*cp866), text);

  EXPECT_FALSE(Cp866FromUtf8("∞"));             // not in the code page
  EXPECT_FALSE(Cp866FromUtf8("\xD0"));          // cut sequence
  EXPECT_FALSE(Cp866FromUtf8("\xC0\xAF"));      // overlong '/'
  EXPECT_FALSE(Cp866FromUtf8("\xED\xA0\x80"));  // surrogate
}

}  // namespace
}  // namespace filtr
