#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace filtr {
namespace {

using Kind = Key::Kind;

std::vector<Key> DecodeAll(KeyDecoder& decoder, InputPause pause) {
  std::vector<Key> keys;
  while (const auto key = decoder.Next(pause))
    keys.push_back(*key);
  return keys;
}

std::vector<Key> DecodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  return DecodeAll(decoder, InputPause::Yes);
}

TEST(KeyDecoderTest, BytesAndSequences) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Key> keys;
  };
  const Key up = Key::Of(Kind::Up);
  const Case cases[] = {
      {"letters", "aZ5 ", {Key::Char('a'), Key::Char('Z'), Key::Char('5'), Key::Char(' ')}},
      {"enter", "\r\n", {Key::Of(Kind::Enter), Key::Of(Kind::Enter)}},
      {"tab, backspace",
       "\t\x7F\b",
       {Key::Of(Kind::Tab), Key::Of(Kind::Backspace), Key::Of(Kind::Backspace)}},
      {"control letters",
       "\x05\x11\x12\x13\x03\x1A",
       {Key::Ctrl('E'), Key::Ctrl('Q'), Key::Ctrl('R'), Key::Ctrl('S'), Key::Ctrl('C'),
        Key::Ctrl('Z')}},
      {"cursor keys",
       "\x1B[A\x1B[B\x1B[C\x1B[D",
       {up, Key::Of(Kind::Down), Key::Of(Kind::Right), Key::Of(Kind::Left)}},
      {"application mode",
       "\x1BOA\x1BOH\x1BOF\x1BOP",
       {up, Key::Of(Kind::Home), Key::Of(Kind::End), {Kind::Function, 1}}},
      {"modified", "\x1B[1;5A\x1B[1;2F", {up, Key::Of(Kind::End)}},
      {"tilde keys",
       "\x1B[1~\x1B[2~\x1B[3~\x1B[4~\x1B[5~\x1B[6~\x1B[7~\x1B[8~",
       {Key::Of(Kind::Home), Key::Of(Kind::Insert), Key::Of(Kind::Delete), Key::Of(Kind::End),
        Key::Of(Kind::PageUp), Key::Of(Kind::PageDown), Key::Of(Kind::Home), Key::Of(Kind::End)}},
      {"function keys",
       "\x1B[11~\x1B[15~\x1B[17~\x1B[24~\x1B[3;5~",
       {{Kind::Function, 1},
        {Kind::Function, 5},
        {Kind::Function, 6},
        {Kind::Function, 12},
        Key::Of(Kind::Delete)}},
      {"cyrillic", "Фя", {Key::Char(0x94), Key::Char(0xEF)}},
      {"outside the code page", "€a", {Key::Char('a')}},
      {"unknown sequences skipped", "\x1B[?1;2c\x1B[99~\x1B[200~x", {Key::Char('x')}},
      {"lone escape", "\x1B", {Key::Of(Kind::Escape)}},
      {"escape then letter", "\x1Bx", {Key::Of(Kind::Escape), Key::Char('x')}},
      {"double escape", "\x1B\x1B", {Key::Of(Kind::Escape), Key::Of(Kind::Escape)}},
      {"broken utf-8",
       "\xD0"
       "a\xBF",
       {Key::Char('a')}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeAll(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoderTest, MouseReportsAndStringsMakeNoKeys) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"x10 mouse", "\x1B[M !!"},
      {"x10 mouse, bytes that look like keys", "\x1B[M\r\x1B\x7F"},
      {"x10 mouse, high bytes", "\x1B[M\xC3\xFF\xD0"},
      {"sgr mouse press and release", "\x1B[<0;10;5M\x1B[<0;10;5m"},
      {"urxvt mouse", "\x1B[32;10;5M"},
      {"osc ended by bel", "\x1B]11;rgb:0000/0000/0000\x07"},
      {"osc ended by st", "\x1B]11;rgb:ffff/ffff/ffff\x1B\\"},
      {"osc with utf-8 and control bytes", "\x1B]2;Фильтр\r\n\t\x1B\\"},
      {"dcs", "\x1BP1$r0m\x1B\\"},
      {"apc", "\x1B_Gi=31;OK\x1B\\"},
      {"pm", "\x1B^note\x07"},
      {"empty string", "\x1B]\x07"},
      {"a long string", "\x1B]" + std::string(1000, 'x') + "\x1B\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeAll(c.bytes), std::vector<Key>{}) << c.name;
    EXPECT_EQ(DecodeAll(c.bytes + "q"), std::vector<Key>{Key::Char('q')}) << c.name;
  }
  // SS3 M is still the keypad's Enter; a string ended by an ESC that begins
  // a key leaves the key.
  EXPECT_EQ(DecodeAll("\x1BOM"), std::vector<Key>{Key::Of(Kind::Enter)});
  EXPECT_EQ(DecodeAll("\x1B]junk\x1B[A"), std::vector<Key>{Key::Of(Kind::Up)});
}

TEST(KeyDecoderTest, ACutReportWaitsForTheRest) {
  KeyDecoder decoder;
  for (const char* piece : {"\x1B", "[", "M", " ", "!"}) {
    decoder.Feed(piece);
    EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{}) << piece;
  }
  decoder.Feed("!a");
  EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{Key::Char('a')});

  // A string waits far longer than 32 bytes for its end.
  decoder.Feed("\x1B]2;");
  for (int i = 0; i < 100; ++i) {
    decoder.Feed("title ");
    EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{});
  }
  decoder.Feed("\x1B");
  EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{});
  decoder.Feed("\\b");
  EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{Key::Char('b')});
  EXPECT_FALSE(decoder.HasPending());
}

TEST(KeyDecoderTest, ACutReportAtAPauseIsEscAndTheBytesAfterIt) {
  // As Alt-] or Alt-P are: ESC and the key.
  EXPECT_EQ(DecodeAll("\x1B]"), (std::vector<Key>{Key::Of(Kind::Escape), Key::Char(']')}));
  EXPECT_EQ(DecodeAll("\x1BP"), (std::vector<Key>{Key::Of(Kind::Escape), Key::Char('P')}));
  EXPECT_EQ(DecodeAll("\x1B[M!"), (std::vector<Key>{Key::Of(Kind::Escape), Key::Char('['),
                                                    Key::Char('M'), Key::Char('!')}));
}

TEST(KeyDecoderTest, AStringTooLongToWaitForIsSkippedAsFarAsItCame) {
  KeyDecoder decoder;
  decoder.Feed("\x1B]" + std::string(5000, 'x'));
  EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{});
  EXPECT_FALSE(decoder.HasPending());
}

TEST(KeyDecoderTest, ASequenceCutAtTheEndWaitsForTheRest) {
  KeyDecoder decoder;
  decoder.Feed("a\x1B[");
  EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{Key::Char('a')});
  EXPECT_TRUE(decoder.HasPending());
  decoder.Feed("1;5");
  EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{});
  decoder.Feed("B");
  EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{Key::Of(Kind::Down)});
  EXPECT_FALSE(decoder.HasPending());
  decoder.Feed("\xD0");  // the first byte of "Д"
  EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{});
  decoder.Feed("\x94");
  EXPECT_EQ(DecodeAll(decoder, InputPause::No), std::vector<Key>{Key::Char(0x84)});
}

TEST(KeyDecoderTest, EscapeAloneIsTheEscKeyOnlyAfterAPause) {
  KeyDecoder decoder;
  decoder.Feed("\x1B");
  EXPECT_EQ(decoder.Next(InputPause::No), std::nullopt);
  EXPECT_EQ(decoder.Next(InputPause::Yes), Key::Of(Kind::Escape));
  decoder.Feed("\x1B[");
  EXPECT_EQ(DecodeAll(decoder, InputPause::Yes),
            (std::vector<Key>{Key::Of(Kind::Escape), Key::Char('[')}));
}

TEST(KeyDecoderTest, TypedAheadKeysComeOutInOrder) {
  KeyDecoder decoder;
  std::string bytes;
  std::vector<Key> expected;
  for (int i = 0; i < 200; ++i) {
    bytes +=
        "\x1B[B"
        "7\r";
    expected.insert(expected.end(), {Key::Of(Kind::Down), Key::Char('7'), Key::Of(Kind::Enter)});
  }
  decoder.Feed(bytes);
  EXPECT_EQ(DecodeAll(decoder, InputPause::No), expected);
}

TEST(KeyDecoderTest, TheTerminalsOwnSequencesComeFirst) {
  // The Linux console sends F1 as ESC [ [ A.
  KeyDecoder decoder({{"\x1B[[A", {Kind::Function, 1}}, {"\x1B[[B", {Kind::Function, 2}}});
  decoder.Feed("\x1B[[");
  EXPECT_EQ(decoder.Next(InputPause::No), std::nullopt);
  decoder.Feed("A\x1B[A");
  EXPECT_EQ(DecodeAll(decoder, InputPause::No),
            (std::vector<Key>{{Kind::Function, 1}, Key::Of(Kind::Up)}));
}

}  // namespace
}  // namespace filtr
