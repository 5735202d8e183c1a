/*
 * Checks the virtual text screen, the kit's console-style output and its windows, cell by cell and
 * without a terminal. Plain screen tests write to a TextScreen directly. The kit tests go through
 * the fixture's kit, whose settings carry state from one call to the next, then read back cells,
 * cursor and text window. Drawing that waits or shows itself is measured by the counts in the
 * fixture's display and sleeper. Columns and rows count from 1, and rectangles are left, top,
 * right, bottom, with both ends included.
 */
#include "textui/text_kit.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/dialogue_texts.hpp"
#include "driver/driver_texts.hpp"
#include "kit_fixture.hpp"
#include "textui/window.hpp"

namespace filtr {
namespace {

// The light shade of code page 866. As a background it differs from a blank, so a test can tell an
// untouched cell from a cleared one.
constexpr unsigned char kShade = 0xB0;

// The character and attribute rows of the dumps, 1-based.
std::string TextRow(const TextScreen& screen, int row) {
  // One byte per cell, so column n is at index n - 1: substr(77) starts at column 78.
  return screen.RowBytes(row);
}

TEST(TextScreenTest, SavedAreaPutsBackExactly) {
  TextScreen screen;
  screen.Write(1, 1, "abcdef", 0x1E);
  screen.Fill({3, 2, 10, 5}, {'x', 0x70});
  const TextScreen before = screen;
  // Has to be taken before the fill below, as it holds the cells that Restore puts back. The area
  // cuts through both the text and the filled block, so each kind of cell is compared.
  const SavedArea saved(screen, {2, 1, 8, 4});
  screen.Fill(kWholeScreen, {'#', 0x4F});
  saved.Restore(screen);
  for (int row = 1; row <= 4; ++row) {
    for (int column = 2; column <= 8; ++column)
      EXPECT_EQ(screen.At(column, row), before.At(column, row)) << column << "," << row;
  }
  EXPECT_EQ(screen.At(1, 1).character, '#');  // outside the saved area
}

TEST(TextScreenTest, WritesOutsideTheScreenAreDropped) {
  TextScreen screen;
  const TextScreen blank = screen;
  // Row 26 and column 0 lie just past the edges, so neither call may change a cell.
  screen.Write(78, 26, "abc", 0x1F);
  screen.Put(0, 1, {'a', 0x1F});
  EXPECT_EQ(screen, blank);
  // Only columns 78 to 80 are left for "abc"; "def" is cut off and does not wrap to row 2, unlike
  // the kit's Write.
  screen.Write(78, 1, "abcdef", 0x1F);
  EXPECT_EQ(TextRow(screen, 1).substr(77), "abc");
  EXPECT_EQ(TextRow(screen, 2).substr(0, 3), "   ");
}

TEST(TextScreenTest, DumpsShowCharactersAndAttributesApart) {
  TextScreen screen;
  screen.Put(1, 1, {kShade, 0x1E});
  screen.Put(80, 25, {0x84, 0x0B});  // Cyrillic Д
  const std::string text = screen.DumpText();
  // The dump is UTF-8: the shade takes three bytes, while Д takes two and the newline makes three.
  EXPECT_EQ(text.substr(0, 3), "░");
  EXPECT_EQ(text.substr(text.size() - 3), "Д\n");
  const std::string attributes = screen.DumpAttributes();
  // Two hex digits per cell: 1E for the cell put at column 1, then 07, the attribute of an
  // untouched cell.
  EXPECT_EQ(attributes.substr(0, 4), "1E07");
  EXPECT_EQ(attributes.substr(attributes.size() - 3), "0B\n");
}

using KitScreenTest = KitTest;

// The fill character is good for one clear and then falls back to a blank, so the second clear
// writes blanks. That clear stays inside the text window and leaves the cursor at its top left
// corner.
TEST_F(KitScreenTest, ClearUsesTheFillCharacterOnceThenBlank) {
  kit.settings.screenFillChar = kShade;
  kit.settings.screenTextAttribute = 0x07;
  kit.ScreenClear();
  EXPECT_EQ(kit.screen().At(1, 1), (Cell{kShade, 0x07}));
  EXPECT_EQ(kit.screen().At(80, 25), (Cell{kShade, 0x07}));
  EXPECT_EQ(kit.settings.screenFillChar, ' ');
  kit.ScreenSetWindow(10, 5, 20, 6);
  kit.settings.screenTextAttribute = 0x1F;
  kit.ScreenClear();
  EXPECT_EQ(kit.screen().At(10, 5), (Cell{' ', 0x1F}));
  EXPECT_EQ(kit.screen().At(20, 6), (Cell{' ', 0x1F}));
  EXPECT_EQ(kit.screen().At(21, 6), (Cell{kShade, 0x07}));
  EXPECT_EQ(kit.cursor().column, 10);
  EXPECT_EQ(kit.cursor().row, 5);
}

TEST_F(KitScreenTest, ClearToRowEndStartsAtTheCursor) {
  kit.ScreenClear();
  kit.ScreenPlaceCursor(1, 24);
  // Writing to the screen directly leaves the kit's cursor at column 1, which is why the whole row
  // is filled below.
  kit.screen().Write(1, 24, "help text", 0x0B);
  kit.settings.screenFillChar = kShade;
  kit.ScreenClearToRowEnd();
  EXPECT_EQ(TextRow(kit.screen(), 24), std::string(80, static_cast<char>(kShade)));
  EXPECT_EQ(TextRow(kit.screen(), 23), std::string(80, ' '));
  EXPECT_EQ(kit.settings.screenFillChar, ' ');
}

TEST_F(KitScreenTest, CentredTitleTakesColumns21To60AndKeepsTheCursor) {
  kit.ScreenPlaceCursor(5, 7);
  // The title has 40 characters, so (80 - 40) / 2 = 20 columns stay free on each side.
  kit.ScreenWriteCentred(texts::kScreenTitle, 1, 0x1E);
  EXPECT_EQ(TextRow(kit.screen(), 1).substr(20, 40), texts::kScreenTitle.view());
  EXPECT_EQ(kit.screen().At(20, 1).attribute, 0x07);
  EXPECT_EQ(kit.screen().At(21, 1).attribute, 0x1E);
  EXPECT_EQ(kit.screen().At(60, 1).attribute, 0x1E);
  EXPECT_EQ(kit.screen().At(61, 1).attribute, 0x07);
  EXPECT_EQ(kit.cursor().column, 5);
  EXPECT_EQ(kit.cursor().row, 7);
}

TEST_F(KitScreenTest, ConsoleLinesScrollTheScreenAtRow25) {
  kit.settings.screenTextAttribute = 0x0A;
  kit.ScreenPlaceCursor(1, 24);
  kit.screen().Write(1, 1, "top row", 0x07);
  kit.screen().Write(1, 2, "second row", 0x07);
  // The first line goes to row 24 and moves the cursor to row 25. The second is written there, and
  // its line end scrolls everything up by one: the lines end in rows 23 and 24, and the old top
  // row is lost.
  kit.WriteLine("first line");
  kit.WriteLine("second line");
  EXPECT_EQ(TextRow(kit.screen(), 1).substr(0, 10), "second row");
  EXPECT_EQ(TextRow(kit.screen(), 23).substr(0, 10), "first line");
  EXPECT_EQ(TextRow(kit.screen(), 24).substr(0, 11), "second line");
  EXPECT_EQ(kit.screen().At(1, 24).attribute, 0x0A);
  EXPECT_EQ(TextRow(kit.screen(), 25), std::string(80, ' '));
  EXPECT_EQ(kit.cursor().column, 1);
  EXPECT_EQ(kit.cursor().row, 25);
}

TEST_F(KitScreenTest, ConsoleTextWrapsAtColumn80) {
  kit.ScreenPlaceCursor(79, 3);
  kit.Write("abc");
  EXPECT_EQ(TextRow(kit.screen(), 3).substr(78), "ab");
  EXPECT_EQ(kit.screen().At(1, 4).character, 'c');
  EXPECT_EQ(kit.cursor().column, 2);
  EXPECT_EQ(kit.cursor().row, 4);
}

TEST_F(KitScreenTest, KeyWaitShowsTheScreenFirst) {
  keys.Add({Key::Char('x')});
  EXPECT_EQ(kit.KeyWait(), Key::Char('x'));
  EXPECT_EQ(display.presents, 1);
}

// The parameter window of the form, as the dialogue opens it.
constexpr WindowSpec kParameterWindow{
    .rect = {30, 8, 76, 21},
    .bodyAttribute = 0x38,
    .frameAttribute = 0x3F,
    .headerAttribute = 0x4E,
    .header = texts::kParametersHeader,
    .explode = {.sound = Sound::On, .stepDelay = std::chrono::milliseconds(15)},
};

class KitWindowTest : public KitTest {
 protected:
  // The clear uses up the shade, so the fill character is a blank again before a window is opened.
  void SetUp() override {
    kit.settings.screenFillChar = kShade;
    kit.ScreenClear();
    kit.ScreenWriteCentred(texts::kScreenTitle, 1, 0x1E);
    kit.ScreenPlaceCursor(1, 24);
    kit.settings.windowShadowOn = true;
    kit.settings.windowExplodeOn = true;
    kit.settings.windowShadowAttribute = 0x0B;
  }
};

TEST_F(KitWindowTest, ShowDrawsFrameHeaderShadowAndInside) {
  const auto window = WindowCreate(kParameterWindow);
  ASSERT_TRUE(window);
  kit.WindowShow(*window);
  const TextScreen& s = kit.screen();
  EXPECT_EQ(s.At(30, 8), (Cell{0xD5, 0x3F}));
  EXPECT_EQ(s.At(76, 8), (Cell{0xB8, 0x3F}));
  EXPECT_EQ(s.At(30, 21), (Cell{0xD4, 0x3F}));
  EXPECT_EQ(s.At(76, 21), (Cell{0xBE, 0x3F}));
  EXPECT_EQ(s.At(31, 21), (Cell{0xCD, 0x3F}));
  EXPECT_EQ(s.At(30, 9), (Cell{0xB3, 0x3F}));
  // The header's 11 characters are centred in 47 columns: (47 - 11) / 2 = 18, so it runs from
  // column 30 + 18 = 48 to 58.
  EXPECT_EQ(s.RowBytes(8).substr(47, 11), texts::kParametersHeader.view());
  EXPECT_EQ(s.At(47, 8).attribute, 0x3F);
  EXPECT_EQ(s.At(48, 8).attribute, 0x4E);
  EXPECT_EQ(s.At(58, 8).attribute, 0x4E);
  EXPECT_EQ(s.At(59, 8).attribute, 0x3F);
  EXPECT_EQ(s.At(31, 9), (Cell{' ', 0x38}));
  EXPECT_EQ(s.At(75, 20), (Cell{' ', 0x38}));
  // Shadow: two columns right, one row below, over the background.
  EXPECT_EQ(s.At(77, 9), (Cell{kShade, 0x0B}));
  // The shadow changes the attribute and keeps the character beneath. Shifted by two columns and
  // one row, it ends at 76 + 2 = 78 and 21 + 1 = 22, and its bottom row starts at 30 + 2 = 32.
  EXPECT_EQ(s.At(78, 22), (Cell{kShade, 0x0B}));
  EXPECT_EQ(s.At(32, 22), (Cell{kShade, 0x0B}));
  EXPECT_EQ(s.At(31, 22), (Cell{kShade, 0x07}));
  EXPECT_EQ(s.At(77, 8), (Cell{kShade, 0x07}));
  EXPECT_EQ(s.At(79, 9), (Cell{kShade, 0x07}));
  // Showing a window also redirects later output: the text window becomes the area within the
  // frame, and the text attribute that of the body.
  EXPECT_EQ(kit.textWindow(), (ScreenRect{31, 9, 75, 20}));
  EXPECT_EQ(kit.settings.screenTextAttribute, 0x38);
}

TEST_F(KitWindowTest, ExplodeShowsEveryStepWithItsDelayAndOneBell) {
  const auto window = WindowCreate(kParameterWindow);
  ASSERT_TRUE(window);
  kit.WindowShow(*window);
  // 47 x 14 cells grow one cell per side and step: 23 steps.
  EXPECT_EQ(sleeper.sleeps, 23);
  EXPECT_EQ(sleeper.total, std::chrono::milliseconds(23 * 15));
  EXPECT_EQ(display.presents, 23);
  EXPECT_EQ(display.bells, 1);
}

TEST_F(KitWindowTest, WithoutExplodeNothingWaits) {
  // The kit's setting overrides the window's own explode values, its sound included.
  kit.settings.windowExplodeOn = false;
  kit.WindowShow(*WindowCreate(kParameterWindow));
  EXPECT_EQ(sleeper.sleeps, 0);
  EXPECT_EQ(display.bells, 0);
}

TEST_F(KitWindowTest, RemoveTopPutsEverythingBack) {
  const TextScreen before = kit.screen();
  const Cursor cursorBefore = kit.cursor();
  kit.WindowShow(*WindowCreate(kParameterWindow));
  kit.ScreenPlaceCursor(33, 10);
  kit.Write("typed");
  // Overlaps the first window, so the two must come off in reverse order for the background to
  // return intact.
  kit.WindowShow(*WindowCreate({.rect = {10, 3, 40, 12}, .header = "x"}));
  ASSERT_TRUE(kit.WindowRemoveTop());
  ASSERT_TRUE(kit.WindowRemoveTop());
  EXPECT_EQ(kit.screen(), before);
  EXPECT_EQ(kit.cursor(), cursorBefore);
  EXPECT_EQ(kit.textWindow(), kWholeScreen);
  EXPECT_EQ(kit.settings.screenTextAttribute, 0x07);
  // With no window left, removal reports false.
  EXPECT_FALSE(kit.WindowRemoveTop());
}

TEST(WindowCreateTest, RefusesWindowsThatDoNotFit) {
  EXPECT_TRUE(WindowCreate({.rect = {1, 1, 80, 25}}));
  EXPECT_FALSE(WindowCreate({.rect = {0, 1, 10, 5}}));
  EXPECT_FALSE(WindowCreate({.rect = {70, 20, 81, 25}}));
  // Two columns wide, so the frame would take both; without a frame the same rectangle is
  // accepted.
  EXPECT_FALSE(WindowCreate({.rect = {5, 5, 6, 9}}));  // no inside within the frame
  EXPECT_TRUE(WindowCreate({.rect = {5, 5, 6, 9}, .framed = Framed::No}));
}

}  // namespace
}  // namespace filtr
