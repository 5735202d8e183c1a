/*
 * Runs FieldReadInteger and FieldReadReal on scripted keys and checks how the field ended, the
 * value left in the caller's variable and the text on the virtual screen. A test queues its keys
 * before the call, since the field reads them until it ends and a script that runs out fails the
 * test. What was visible in the middle of an entry is read from the snapshots taken at each key
 * read, so an index into them is the number of keys read before that moment.
 */
#include "textui/field_editor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/dialogue_texts.hpp"
#include "kit_fixture.hpp"
#include "textui/kit_texts.hpp"

namespace filtr {
namespace {

constexpr FieldLayout kSectionCountField{
    .prompt = texts::kSectionCountPrompt,
    .row = 10,
    .column = 33,
    .width = 3,
    .promptAttribute = 0x3F,
    .fieldAttribute = 0x38,
};
constexpr FieldLayout kCutoffField{
    .prompt = texts::kCutoffPrompt,
    .row = 12,
    .column = 33,
    .width = 10,
    .promptAttribute = 0x3F,
    .fieldAttribute = 0x38,
};
constexpr int kCutoffDecimals = 6;
const Key kBackspace = Key::Of(Key::Kind::Backspace);

class FieldTest : public KitTest {
 protected:
  // Without this the snapshot vectors stay empty, and the tests that index them have nothing to
  // look at.
  void SetUp() override { keys.Watch(kit); }

  // Types `text` as the field's first keys (an empty text by erasing the
  // shown value), then Enter; a refused entry is then left with a key and Esc.
  void Enter(std::string_view text, FieldEnd expected) {
    // Drops keys that a failed case left unread, so they can't run into the next one.
    keys.Clear();
    if (text.empty()) {
      // Twelve is more than either field's width, so nothing of the shown value is left when Enter
      // comes.
      for (int i = 0; i < 12; ++i)
        keys.Add({kBackspace});
    }
    keys.Type(text);
    keys.Add({kEnter});
    if (expected == FieldEnd::Escaped)
      keys.Add({Key::Char(' '), kEscape});
  }

  std::string FieldText(const FieldLayout& layout) const {
    // Columns count from 1 and string positions from 0. For the cutoff field 33 - 1 + 32 = 64, so
    // the text is taken from columns 65 to 74.
    return kit.screen()
        .RowBytes(layout.row)
        .substr(layout.column - 1 + layout.prompt.size(), layout.width);
  }

  // Works on its own copy: an accepted entry comes back as the new value, an escaped one as the
  // value passed in.
  Real ReadCutoff(Real value) {
    FieldReadReal(kit, kCutoffField, kCutoffDecimals, 0, 5000, value);
    return value;
  }
};

TEST_F(FieldTest, SectionCountEntries) {
  constexpr auto kRefused = FieldEnd::Escaped;
  constexpr auto kAccepted = FieldEnd::Accepted;
  struct Case {
    const char* typed;
    FieldEnd end;
    std::int16_t result;  // from 3
  };
  // The limits 2 and 20 are themselves accepted, 1 and 21 refused. The field is three wide, so
  // "99999" gets in only as "999", which is still above 20.
  const Case cases[] = {
      {"1", kRefused, 3},    {"21", kRefused, 3},   {"2.5", kRefused, 3},   {"", kRefused, 3},
      {"-2", kRefused, 3},   {"x", kRefused, 3},    {"99999", kRefused, 3}, {"2", kAccepted, 2},
      {"20", kAccepted, 20}, {" 7 ", kAccepted, 7}, {"+5", kAccepted, 5},
  };
  for (const Case& c : cases) {
    std::int16_t value = 3;
    Enter(c.typed, c.end);
    EXPECT_EQ(FieldReadInteger(kit, kSectionCountField, 2, 20, value), c.end) << c.typed;
    EXPECT_EQ(value, c.result) << '"' << c.typed << '"';
    // An empty script shows that a refused entry used up both the key for the message and the Esc,
    // and that an accepted one did not end before its Enter.
    EXPECT_TRUE(keys.Empty()) << '"' << c.typed << '"';
  }
}

TEST_F(FieldTest, CutoffEntries) {
  constexpr auto kRefused = FieldEnd::Escaped;
  constexpr auto kAccepted = FieldEnd::Accepted;
  struct Case {
    const char* typed;
    FieldEnd end;
    Real result;  // from 50
  };
  // "-0" compares equal to 0, so the sign of the zero is not checked.
  const Case cases[] = {
      {"5000.1", kRefused, 50}, {"-1", kRefused, 50},       {"50,5", kRefused, 50},
      {"1e999", kRefused, 50},  {"", kRefused, 50},         {".", kRefused, 50},
      {"0", kAccepted, 0},      {"5000", kAccepted, 5000},  {"1e3", kAccepted, 1000},
      {"5.", kAccepted, 5},     {".5", kAccepted, 0.5},     {"5e3", kAccepted, 5000},
      {"-0", kAccepted, 0},     {"1e-3", kAccepted, 0.001},
  };
  for (const Case& c : cases) {
    Enter(c.typed, c.end);
    Real value = 50;
    EXPECT_EQ(FieldReadReal(kit, kCutoffField, kCutoffDecimals, 0, 5000, value), c.end) << c.typed;
    EXPECT_EQ(value, c.result) << '"' << c.typed << '"';
    EXPECT_TRUE(keys.Empty()) << '"' << c.typed << '"';
  }
}

TEST_F(FieldTest, ValidEntryEndsTheFieldAndStaysAsTyped) {
  keys.Type("1e3");
  keys.Add({kEnter});
  Real value = 50;
  EXPECT_EQ(FieldReadReal(kit, kCutoffField, kCutoffDecimals, 0, 5000, value), FieldEnd::Accepted);
  EXPECT_EQ(value, 1000);
  // The typed form stays, padded to the width; the value is not written again as "1000.000000".
  EXPECT_EQ(FieldText(kCutoffField), "1e3       ");
}

TEST_F(FieldTest, OpensWithTheValueInFixedPointCutToTheWidth) {
  struct Case {
    Real value;
    int decimals;
    int width;
    const char* shown;
  };
  // With six decimals 12345.678 is "12345.678000", twelve characters, of which the first ten are
  // shown. Esc then leaves the variable at its full value, so the cut affects only the display.
  const Case cases[] = {
      {50, 6, 10, "50.000000 "}, {0.2, 3, 10, "0.200     "},       {75, 2, 8, "75.00   "},
      {1000, 2, 8, "1000.00 "},  {12345.678, 6, 10, "12345.6780"},
  };
  for (const Case& c : cases) {
    FieldLayout layout = kCutoffField;
    layout.width = c.width;
    Real value = c.value;
    keys.Add({kEscape});
    FieldReadReal(kit, layout, c.decimals, 0, 100000, value);
    EXPECT_EQ(FieldText(layout), c.shown);
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(FieldTest, PromptAndFieldColours) {
  keys.Add({kEscape});
  ReadCutoff(50);
  const TextScreen& s = kit.screen();
  EXPECT_EQ(s.RowBytes(12).substr(32, 32), texts::kCutoffPrompt.view());
  EXPECT_EQ(s.At(33, 12).attribute, 0x3F);
  EXPECT_EQ(s.At(64, 12).attribute, 0x3F);
  EXPECT_EQ(s.At(65, 12).attribute, 0x38);
  EXPECT_EQ(s.At(74, 12).attribute, 0x38);
}

TEST_F(FieldTest, CursorStandsAfterTheLastCharacterInInsertMode) {
  keys.Add({kEscape});
  ReadCutoff(50);
  ASSERT_EQ(keys.cursorsAtRead.size(), 1u);
  const Cursor cursor = keys.cursorsAtRead[0];
  EXPECT_EQ(cursor.column, 33 + 32 + 9);  // after "50.000000"
  EXPECT_EQ(cursor.row, 12);
  EXPECT_EQ(cursor.shape, Cursor::Shape::Insert);
}

TEST_F(FieldTest, EscAfterEditingKeepsTheValueAndShowsItAgain) {
  // Ctrl-C leaves the field just as Esc does, and the edited "12" is dropped in both cases.
  for (const Key breakKey : {kEscape, Key::Ctrl('C')}) {
    keys.Type("123");
    keys.Add({kBackspace, breakKey});
    Real value = 50;
    EXPECT_EQ(FieldReadReal(kit, kCutoffField, kCutoffDecimals, 0, 5000, value), FieldEnd::Escaped);
    EXPECT_EQ(value, 50);
    EXPECT_EQ(FieldText(kCutoffField), "50.000000 ");
  }
}

TEST_F(FieldTest, EditingKeysEditTheShownText) {
  struct Case {
    std::initializer_list<Key> keys;
    Real result;  // from 75 shown as "75.00"
  };
  using K = Key::Kind;
  // An editing key pressed first keeps the shown text, so a character typed after it is inserted
  // instead of replacing everything. In the fifth case Insert switches to overwriting: the 0 takes
  // the place of the 5 and "75.00" becomes "70.00".
  const Case cases[] = {
      {{kBackspace, kBackspace, kBackspace, kEnter}, 75},                    // "75"
      {{Key::Of(K::Home), Key::Char('1'), kEnter}, 175},                     // "175.00"
      {{Key::Of(K::Home), Key::Of(K::Delete), kEnter}, 5},                   // "5.00"
      {{Key::Of(K::Left), Key::Of(K::Left), Key::Char('5'), kEnter}, 75.5},  // "75.500"
      {{Key::Of(K::Home), Key::Of(K::Right), Key::Of(K::Insert), Key::Char('0'), kEnter}, 70},
      {{Key::Of(K::Home), Key::Of(K::End), Key::Char('1'), kEnter}, 75.001},
  };
  for (const Case& c : cases) {
    FieldLayout layout = kCutoffField;
    layout.width = 8;
    keys.Clear();
    keys.Add(c.keys);
    Real value = 75;
    FieldReadReal(kit, layout, 2, 0, 10000, value);
    EXPECT_DOUBLE_EQ(value, c.result);
  }
}

TEST_F(FieldTest, TypingStopsAtTheWidth) {
  keys.Type("123456");
  keys.Add({kEnter});
  std::int16_t value = 3;
  // The limits are wide enough for 123, so the result depends on the width alone: the characters
  // after the third are ignored.
  FieldReadInteger(kit, kSectionCountField, -1000, 1000, value);
  EXPECT_EQ(value, 123);
}

TEST_F(FieldTest, InvalidEntryMessageCoversPromptAndField) {
  keys.Type("50,5");
  keys.Add({kEnter, Key::Char('x'), kEscape});
  ReadCutoff(50);
  // The screen while the message waits for its key: the second key read.
  ASSERT_GE(keys.screensAtRead.size(), 6u);
  // Reads 0 to 3 are the characters and read 4 is Enter, so read 5 is the one that takes the x.
  const TextScreen& shown = keys.screensAtRead[5];
  // Prompt, field and one column more: 43 columns, from 33 to 75. The neighbours at 32 and 76 must
  // look the same as after the field has closed.
  const int span = 32 + 10 + 1;
  std::string expected(texts::kInvalidNumber.view());
  expected.resize(span, ' ');
  EXPECT_EQ(shown.RowBytes(12).substr(32, span), expected);
  for (int column = 33; column < 33 + span; ++column)
    EXPECT_EQ(shown.At(column, 12).attribute, 0x38) << column;
  EXPECT_EQ(shown.At(32, 12), kit.screen().At(32, 12));
  EXPECT_EQ(shown.At(33 + span, 12), kit.screen().At(33 + span, 12));
}

TEST_F(FieldTest, RefusedTextIsShownAgainAndEditedAnew) {
  keys.Type("5000.1");
  keys.Add({kEnter, Key::Char(' ')});
  // Back at the field: the rejected text, the cursor after it; editing keys
  // edit it, a first character would replace it.
  keys.Add({kBackspace, kBackspace, kEnter});
  Real value = 50;
  EXPECT_EQ(FieldReadReal(kit, kCutoffField, kCutoffDecimals, 0, 5000, value), FieldEnd::Accepted);
  EXPECT_EQ(value, 5000);
  // Six characters, Enter and the space are reads 0 to 7, so read 8 is the first Backspace, before
  // it has changed anything. The two Backspaces then turn "5000.1" into "5000", which is just
  // within the limit.
  const TextScreen& again = keys.screensAtRead[8];
  EXPECT_EQ(again.RowBytes(12).substr(32, 32), texts::kCutoffPrompt.view());
  EXPECT_EQ(again.RowBytes(12).substr(64, 10), "5000.1    ");
  EXPECT_EQ(keys.cursorsAtRead[8].column, 65 + 6);

  // This time a character comes first after the refusal and replaces the text. Were it appended,
  // "5000.17" would be refused again.
  keys.Type("5000.1");
  keys.Add({kEnter, Key::Char(' '), Key::Char('7'), kEnter});
  EXPECT_EQ(ReadCutoff(50), 7);
}

}  // namespace
}  // namespace filtr
