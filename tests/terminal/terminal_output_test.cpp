// The pure pieces of the terminal backend: colours and reply splitting.
#include <gtest/gtest.h>

#include "terminal/terminal_colours.hpp"
#include "terminal/terminal_replies.hpp"

namespace filtr {
namespace {

TEST(TerminalColoursTest, AttributesInEachMode) {
  struct Case {
    Attribute attribute;
    ColourMode mode;
    const char* sgr;
  };
  const Case cases[] = {
      {0x1E, ColourMode::Direct, "\x1B[0;38;2;255;255;85;48;2;0;0;170m"},
      {0x38, ColourMode::Direct, "\x1B[0;38;2;85;85;85;48;2;0;170;170m"},
      {0x6E, ColourMode::Direct, "\x1B[0;38;2;255;255;85;48;2;170;85;0m"},
      {0x1E, ColourMode::Ansi16, "\x1B[0;93;44m"},
      {0x07, ColourMode::Ansi16, "\x1B[0;37;40m"},
      {0x78, ColourMode::Ansi16, "\x1B[0;90;47m"},
      {0xF4, ColourMode::Ansi16, "\x1B[0;31;107m"},  // bit 7 is a bright background
      {0x4E, ColourMode::Ansi8, "\x1B[0;1;33;41m"},
      {0x0B, ColourMode::Ansi8, "\x1B[0;1;36;40m"},
      {0xF1, ColourMode::Ansi8, "\x1B[0;34;47m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SgrOfAttribute(c.attribute, c.mode), c.sgr)
        << std::hex << int(c.attribute) << " mode " << int(c.mode);
  }
}

TEST(TerminalRepliesTest, RepliesAreTakenAndKeysKept) {
  const std::string input =
      "a\x1B[A"             // a key, a cursor key
      "\x1B_Gi=1;OK\x1B\\"  // a graphics answer
      "\x1B[6;8t"           // a size report
      "\xD0\x94"            // a Cyrillic letter typed meanwhile
      "\x1B[?62;4c"         // the device attributes that end the query
      "z";
  const SplitInput split = SplitTerminalInput(input);
  EXPECT_TRUE(split.deviceAttributesSeen);
  EXPECT_EQ(split.keys, "a\x1B[A\xD0\x94");
  EXPECT_EQ(split.replies, "\x1B_Gi=1;OK\x1B\\\x1B[6;8t\x1B[?62;4c");
  EXPECT_EQ(split.consumed, input.size() - 1);  // the z stays for later
}

TEST(TerminalRepliesTest, AnX10MouseReportStaysWholeWithTheKeys) {
  // Its three bytes may be anything, an ESC or a 'c' included.
  const std::string input = "\x1B[M\x1B[c\x1B[?62c";
  const SplitInput split = SplitTerminalInput(input);
  EXPECT_TRUE(split.deviceAttributesSeen);
  EXPECT_EQ(split.keys, "\x1B[M\x1B[c");
  EXPECT_EQ(split.replies, "\x1B[?62c");
  const SplitInput cut = SplitTerminalInput("\x1B[M !");
  EXPECT_EQ(cut.keys, "");
  EXPECT_EQ(cut.consumed, 0u);
}

TEST(TerminalRepliesTest, ACutReplyWaits) {
  const std::string input = "k\x1BP1$r";
  const SplitInput split = SplitTerminalInput(input);
  EXPECT_FALSE(split.deviceAttributesSeen);
  EXPECT_EQ(split.keys, "k");
  EXPECT_EQ(split.consumed, 1u);
}

}  // namespace
}  // namespace filtr
