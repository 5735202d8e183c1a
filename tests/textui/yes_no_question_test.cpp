/*
 * Checks the yes/no prompt: which keys answer it, which are ignored, and what the screen and
 * cursor look like while it waits. The key source watches the kit and records both at each read.
 */
#include "textui/yes_no_question.hpp"

#include <gtest/gtest.h>

#include "driver/driver_texts.hpp"
#include "kit_fixture.hpp"

namespace filtr {
namespace {

class YesNoTest : public KitTest {
 protected:
  void SetUp() override { keys.Watch(kit); }

  Answer Ask(std::initializer_list<Key> script, char defaultLetter = 'N') {
    // Clearing first keeps keys left over from an earlier question from answering this one.
    keys.Clear();
    keys.Add(script);
    // The position is row 13, column 30, the reverse of the column-first order in screen().At.
    return AskYesNo(kit, texts::kAskAgain, 13, 30, 0x0F, defaultLetter);
  }
};

TEST_F(YesNoTest, Answers) {
  struct Case {
    std::initializer_list<Key> keys;
    char defaultLetter;
    Answer answer;
  };
  const Case cases[] = {
      {{Key::Char('Y')}, 'N', Answer::Yes},
      {{Key::Char('y')}, 'N', Answer::Yes},
      {{Key::Char('N')}, 'N', Answer::No},
      {{Key::Char('n')}, 'Y', Answer::No},
      {{kEnter}, 'N', Answer::No},
      {{kEnter}, 'Y', Answer::Yes},
      {{Key::Char('x'), kEscape, Key::Char('1'), Key::Ctrl('Y'), Key::Char('y')}, 'N', Answer::Yes},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ask(c.keys, c.defaultLetter), c.answer);
}

TEST_F(YesNoTest, ShowsPromptAndDefaultWithTheCursorOnTheBlankAfter) {
  Ask({Key::Char('x'), Key::Char('n')});
  // "Еще посчитаем? " (15) + " [N] " (5) + the blank.
  const std::string expected = std::string(texts::kAskAgain.view()) + " [N]  ";
  // The text fills columns 30 to 49 and the cursor's blank is column 50. Column 51 must stay
  // untouched.
  EXPECT_EQ(kit.screen().RowBytes(13).substr(29, 21), expected);
  EXPECT_EQ(kit.screen().At(30, 13).attribute, 0x0F);
  EXPECT_EQ(kit.screen().At(50, 13).attribute, 0x0F);
  EXPECT_EQ(kit.screen().At(51, 13), Cell{});
  ASSERT_EQ(keys.cursorsAtRead.size(), 2u);
  EXPECT_EQ(keys.cursorsAtRead[1].column, 50);
  EXPECT_EQ(keys.cursorsAtRead[1].row, 13);
  // Nothing echoed: the ignored x left the screen as it was.
  EXPECT_EQ(keys.screensAtRead[0], keys.screensAtRead[1]);
}

}  // namespace
}  // namespace filtr
