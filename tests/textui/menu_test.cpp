/*
 * Checks the text-mode menus against a scripted keyboard and an in-memory screen. Builder
 * functions assemble the three menus used here, each test feeds a key script to a run, and the
 * assertions then read back cells, the help row, the chosen key, bells or simulated delays. A menu
 * keeps its open boxes and current items between runs, so several tests run the same object twice
 * and depend on the order of runs and removals. Screen columns and rows count from 1, while
 * positions within a row string and the numbers from CurrentItem count from 0.
 */
#include "textui/menu.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "dialogue/dialogue_texts.hpp"
#include "driver/driver_texts.hpp"
#include "kit_fixture.hpp"
#include "model/design_names.hpp"

namespace filtr {
namespace {

constexpr unsigned char kLightShade = 0xB0;

// Frame, header, item and highlight have different values, so one attribute check tells which of
// them painted a cell. The item and disabled colours are equal, as are those for help, select
// letter and shadow, so a check cannot tell these apart.
constexpr MenuAttributes kColours{
    .frame = 0x1F,
    .header = 0x6E,
    .item = 0x1B,
    .highlighted = 0x78,
    .selectLetter = 0x0B,
    .help = 0x0B,
    .disabled = 0x1B,
    .shadow = 0x0B,
};

// The key is the number a run returns when the item is chosen; the tests compare against it, not
// against the item's position.
struct ItemRow {
  std::string_view name;
  std::int32_t key;
  std::string_view help;
};

MenuLevelSpec Level(int left, int top, std::string_view header) {
  return {.left = left,
          .top = top,
          .helpRow = 24,
          .frame = kDoubleSingleFrame,
          .attributes = kColours,
          .header = header};
}

// Rows are relative to the box and start at 1, just under the top border. The count restarts with
// each call, so a level must get its items in a single call or rows would repeat.
void AddItems(Menu& menu, std::initializer_list<ItemRow> items) {
  int row = 1;
  for (const ItemRow& item : items)
    MenuAddItem(menu, item.name, row++, 0, item.key, item.help);
}

// The filter-kind menu with its bandpass submenu.
Menu FilterKindMenu() {
  // Building works on the innermost open level: effects and items go to the level added last,
  // until MenuEndLevel closes it. Keys 1 to 5 run through both boxes, so the returned key alone
  // tells which box the choice came from. Key 3 belongs to the bandpass item itself and comes back
  // only when that item is chosen without entering its submenu.
  Menu menu = MenuCreate();
  MenuAddLevel(menu, Level(5, 2, texts::kFilterMenuHeader));
  MenuSetEffects(menu, Explode::On, Shadow::On, Sound::On);
  AddItems(menu, {{texts::kLowPassItem, 1, texts::kLowPassHelp},
                  {texts::kHighPassItem, 2, texts::kHighPassHelp},
                  {texts::kBandPassItem, 3, texts::kBandPassHelp}});
  // Added right after the third item, this level becomes that item's submenu. Adding it earlier
  // would hang it on another item.
  MenuAddLevel(menu, Level(22, 2, ""));
  MenuSetEffects(menu, Explode::On, Shadow::On, Sound::On);
  AddItems(menu, {{texts::kPolynomialItem, 4, texts::kPolynomialHelp},
                  {texts::kQuasiPolynomialItem, 5, texts::kQuasiPolynomialHelp}});
  MenuEndLevel(menu);
  MenuEndLevel(menu);
  MenuHomeAll(menu);
  MenuSetEffectDelay(menu, std::chrono::milliseconds(10));
  return menu;
}

Menu ResponseMenu() {
  Menu menu = MenuCreate();
  MenuAddLevel(menu, Level(5, 8, texts::kResponseMenuHeader));
  MenuSetEffects(menu, Explode::On, Shadow::On, Sound::On);
  // The width includes both borders: columns 5 to 23 make 19, which leaves 17 for the items.
  MenuSetWidth(menu, 19);
  AddItems(menu, {{texts::kButterworthName, 1, ""}, {texts::kChebyshevName, 2, ""}});
  MenuEndLevel(menu);
  MenuHomeAll(menu);
  MenuSetEffectDelay(menu, std::chrono::milliseconds(10));
  return menu;
}

Menu TerminationMenu() {
  Menu menu = MenuCreate();
  MenuAddLevel(menu, Level(5, 13, texts::kTerminationMenuHeader));
  // The only menu here with its sound off; the bell count in OpeningEffectsPerBox depends on it.
  MenuSetEffects(menu, Explode::On, Shadow::On, Sound::Off);
  AddItems(menu, {{texts::kOneSidedItem, 1, texts::kOneSidedHelp},
                  {texts::kTwoSidedItem, 2, texts::kTwoSidedHelp}});
  MenuEndLevel(menu);
  MenuHomeAll(menu);
  MenuSetEffectDelay(menu, std::chrono::milliseconds(10));
  return menu;
}

class MenuTest : public KitTest {
 protected:
  void SetUp() override {
    // The fill character must be set directly before the clear, because a clear uses it once and
    // then falls back to blank. The shaded background, the title and the text in row 24 give the
    // restore tests something to lose if a box puts back the wrong cells.
    kit.settings.screenFillChar = kLightShade;
    kit.ScreenClear();
    kit.ScreenWriteCentred(texts::kScreenTitle, 1, 0x1E);
    kit.screen().Write(1, 24, "row 24 before the menu", 0x4F);
  }

  // Plays the script and returns the chosen item's key. Keys left unread fail the test, which also
  // catches a run that ends too early. The menu comes by reference because its state after the run
  // is part of what the tests examine.
  std::int32_t Run(Menu& menu, std::initializer_list<Key> script) {
    keys.Add(script);
    const MenuChoice choice = MenuRun(kit, menu);
    EXPECT_TRUE(keys.Empty()) << "keys left over";
    return choice.key;
  }

  // The highlighted item's name as shown on its row.
  Attribute AttributeOfItem(const Menu& menu, int box, int item) const {
    // Items count from 1 here, since rect.top is the border row: item 3 of a box with top 2 is on
    // row 5. The column read is the blank before the name, which carries the item's colour too.
    const ScreenRect rect = menu.BoxRect(box);
    return kit.screen().At(rect.left + 1, rect.top + item).attribute;
  }

  std::string HelpRow() const { return kit.screen().RowBytes(24); }
};

// Corners are inclusive, and the boxes have their size before any run. Height is the items plus
// two borders: three items from row 2 end at row 6. Only the response menu sets a width; the
// others get theirs from their contents.
TEST_F(MenuTest, BoxGeometryOfTheDesignMenus) {
  struct Case {
    Menu menu;
    int box;
    ScreenRect rect;
  };
  const Case cases[] = {
      {FilterKindMenu(), 0, {5, 2, 17, 6}},
      {FilterKindMenu(), 1, {22, 2, 44, 5}},
      {ResponseMenu(), 0, {5, 8, 23, 11}},
      {TerminationMenu(), 0, {5, 13, 22, 16}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.menu.BoxRect(c.box), c.rect) << c.rect.left << "," << c.rect.top;
}

TEST_F(MenuTest, HeadersAreCentredInTheTopBorder) {
  struct Case {
    Menu menu;
    std::string_view header;
    int column;
  };
  Case cases[] = {
      {FilterKindMenu(), texts::kFilterMenuHeader, 7},        // 13 wide, 8 long
      {ResponseMenu(), texts::kResponseMenuHeader, 7},        // 19 wide, 15 long
      {TerminationMenu(), texts::kTerminationMenuHeader, 9},  // 18 wide, 10 long
  };
  // The header starts at left plus half the spare width, rounded down: (13 - 8) / 2 = 2 gives
  // column 7, and (18 - 10) / 2 = 4 gives column 9. The cells just before and after it must still
  // be border, so no padding is drawn around the header.
  for (Case& c : cases) {
    Run(c.menu, {kEnter});
    const ScreenRect rect = c.menu.BoxRect(0);
    const std::string top = kit.screen().RowBytes(rect.top);
    EXPECT_EQ(top.substr(c.column - 1, c.header.size()), c.header);
    EXPECT_EQ(kit.screen().At(c.column, rect.top).attribute, 0x6E);
    EXPECT_EQ(kit.screen().At(c.column - 1, rect.top), (Cell{0xCD, 0x1F}));
    EXPECT_EQ(kit.screen().At(c.column + c.header.size(), rect.top), (Cell{0xCD, 0x1F}));
    EXPECT_EQ(kit.screen().At(rect.left, rect.top), (Cell{0xD5, 0x1F}));
    EXPECT_EQ(kit.screen().At(rect.right, rect.bottom), (Cell{0xBE, 0x1F}));
  }
}

TEST_F(MenuTest, ItemsShowABlankTheNameAndBlanksToTheInnerWidth) {
  Menu menu = ResponseMenu();
  // Moving down first leaves the first item in its normal colour on row 9 and puts the highlight
  // on row 10, so one run shows both states. Column 22 is the last inner column, which proves that
  // the highlight reaches past the name to the border.
  Run(menu, {kDown, kEnter});
  const std::string row9 = kit.screen().RowBytes(9);
  std::string expected(17, ' ');
  expected.replace(1, texts::kButterworthName.size(), texts::kButterworthName.view());
  EXPECT_EQ(row9.substr(5, 17), expected);
  EXPECT_EQ(kit.screen().At(6, 9).attribute, 0x1B);
  EXPECT_EQ(kit.screen().At(22, 10).attribute, 0x78);  // Чебышева highlighted
  EXPECT_EQ(kit.screen().At(23, 10), (Cell{0xB3, 0x1F}));
}

TEST_F(MenuTest, MovesWrapAroundBothWays) {
  struct Case {
    // An initializer_list does not own its keys. They live as long as the cases array because it
    // is initialised in place; a copied Case would still point at the same storage.
    std::initializer_list<Key> keys;
    std::int32_t chosen;
  };
  // With two items a step either way lands on the other one, so an odd number of steps gives 2 and
  // an even number gives 1. Ctrl-Q is a prefix: C then goes to the last item and R to the first,
  // in either letter case. An unknown second key is swallowed and the next key works normally,
  // while a C without the prefix does nothing.
  const Case cases[] = {
      {{kUp, kEnter}, 2},
      {{kDown, kDown, kEnter}, 1},
      {{kDown, kDown, kDown, kEnter}, 2},
      {{Key::Ctrl('E'), kEnter}, 2},
      {{Key::Ctrl('W'), Key::Ctrl('W'), kEnter}, 1},
      {{Key::Ctrl('X'), kEnter}, 2},
      {{Key::Ctrl('Z'), Key::Ctrl('Z'), kEnter}, 1},
      {{Key::Of(Key::Kind::End), kEnter}, 2},
      {{kDown, Key::Of(Key::Kind::Home), kEnter}, 1},
      {{Key::Ctrl('Q'), Key::Char('C'), kEnter}, 2},
      {{Key::Ctrl('Q'), Key::Char('c'), Key::Ctrl('Q'), Key::Char('R'), kEnter}, 1},
      {{Key::Ctrl('Q'), Key::Char('x'), kDown, kEnter}, 2},
      {{Key::Char('C'), Key::Char('2'), Key::Of(Key::Kind::Function), Key::Of(Key::Kind::Tab),
        kEnter},
       1},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    Menu menu = ResponseMenu();
    EXPECT_EQ(Run(menu, cases[i].keys), cases[i].chosen) << "case " << i;
  }
}

TEST_F(MenuTest, RowTwentyFourShowsTheCurrentHelp) {
  Menu menu = TerminationMenu();
  keys.Add({kDown, kEnter});
  MenuRun(kit, menu);
  // Padding to 80 makes the comparison cover the full row, so leftovers of the longer text or of
  // what stood there before the menu would show.
  std::string expected(texts::kTwoSidedHelp.view());
  expected.resize(80, ' ');
  EXPECT_EQ(HelpRow(), expected);
  EXPECT_EQ(kit.screen().At(80, 24).attribute, 0x0B);
}

TEST_F(MenuTest, EnterOnAnItemWithASubmenuOpensIt) {
  Menu menu = FilterKindMenu();
  EXPECT_EQ(Run(menu, {kDown, kDown, kEnter, kDown, kEnter}), 5);
  EXPECT_EQ(kit.screen().At(22, 2), (Cell{0xD5, 0x1F}));
  EXPECT_EQ(AttributeOfItem(menu, 1, 2), 0x78);
  EXPECT_EQ(AttributeOfItem(menu, 0, 3), 0x78);  // the submenu's parent stays highlighted
}

TEST_F(MenuTest, SideKeysOpenASubmenuOnlyWhereThereIsOne) {
  for (const Key side :
       {Key::Of(Key::Kind::Left), Key::Of(Key::Kind::Right), Key::Ctrl('S'), Key::Ctrl('D')}) {
    Menu menu = FilterKindMenu();
    // The first side key meets an item without a submenu and must do nothing. Up then wraps to the
    // third item, where the same key opens the submenu, and Enter picks its first item, key 4.
    EXPECT_EQ(Run(menu, {side, kUp, side, kEnter}), 4);
    MenuRemove(kit, menu, MenuHoming::Keep);
  }
}

TEST_F(MenuTest, EscInTheSubmenuRestoresScreenAndHelpRow) {
  Menu menu = FilterKindMenu();
  keys.Add({kUp});
  // Run once to the point just before the submenu opens, by choosing with
  // Esc: the top box with "Полосовик" current.
  keys.Add({kEscape});
  ASSERT_EQ(MenuRun(kit, menu).key, 3);
  // Taken while the top box is already on the screen, so the later comparison isolates what the
  // submenu changed, including the help text in row 24.
  const TextScreen before = kit.screen();
  // Open the submenu, move in it, leave it with Esc, end at the top.
  EXPECT_EQ(Run(menu, {kEnter, kDown, kEscape, kEscape}), 3);
  EXPECT_EQ(kit.screen(), before);
  EXPECT_EQ(menu.CurrentItem(0), 2);
  // Reopened within the run, the submenu keeps its current item.
  EXPECT_EQ(Run(menu, {kEnter, kEnter}), 5);
}

TEST_F(MenuTest, EscAtTheTopChoosesTheCurrentItem) {
  struct Case {
    // A builder function instead of a finished menu gives each case a fresh one with its first
    // item current.
    Menu (*build)();
    std::initializer_list<Key> keys;
    std::int32_t chosen;
  };
  const Case cases[] = {
      {ResponseMenu, {kEscape}, 1},
      {ResponseMenu, {kDown, kEscape}, 2},
      {TerminationMenu, {kDown, kEscape}, 2},
      {FilterKindMenu, {kUp, kEscape}, 3},
  };
  for (const Case& c : cases) {
    Menu menu = c.build();
    EXPECT_EQ(Run(menu, c.keys), c.chosen);
  }
}

TEST_F(MenuTest, RemoveRestoresTheWholeScreen) {
  const TextScreen before = kit.screen();
  Menu filter = FilterKindMenu();
  Run(filter, {kUp, kEnter, kDown, kEnter});
  // Without this check the comparison after the removal would also pass if the run had drawn
  // nothing.
  EXPECT_NE(kit.screen(), before);
  MenuRemove(kit, filter, MenuHoming::Keep);
  EXPECT_EQ(kit.screen(), before);
  EXPECT_FALSE(filter.IsOnScreen());
  EXPECT_EQ(filter.CurrentItem(0), 2);  // not homed
  EXPECT_EQ(filter.CurrentItem(1), 1);
}

TEST_F(MenuTest, MenusRemovedInTheOrderShownRestoreAllButTheHelpRow) {
  // Each box gives back row 24 as it was when the box opened, so removing
  // the first menu first leaves row 24 as the last menu found it.
  const TextScreen before = kit.screen();
  Menu filter = FilterKindMenu();
  Menu response = ResponseMenu();
  Menu termination = TerminationMenu();
  Run(filter, {kUp, kEnter, kDown, kEnter});
  Run(response, {kDown, kEnter});
  // Must be read before the termination menu runs, because that menu saves this row on opening and
  // gives it back when removed.
  const std::string helpRowOfResponse = HelpRow();
  Run(termination, {kEnter});
  MenuRemove(kit, filter, MenuHoming::Keep);
  MenuRemove(kit, response, MenuHoming::Keep);
  MenuRemove(kit, termination, MenuHoming::Keep);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns && row != 24; ++column)
      EXPECT_EQ(kit.screen().At(column, row), before.At(column, row)) << column << "," << row;
  }
  EXPECT_EQ(HelpRow(), helpRowOfResponse);

  // Removed last shown first, they restore the screen exactly.
  const TextScreen start = kit.screen();
  // The first Enter opens the submenu again, because the earlier removal kept the third item
  // current. After a removal a run starts in the top box, even if it last ended in the submenu.
  Run(filter, {kEnter, kEnter});
  Run(response, {kEnter});
  Run(termination, {kEnter});
  MenuRemove(kit, termination, MenuHoming::Keep);
  MenuRemove(kit, response, MenuHoming::Keep);
  MenuRemove(kit, filter, MenuHoming::Keep);
  EXPECT_EQ(kit.screen(), start);
}

TEST_F(MenuTest, RemoveWithHomingMakesFirstItemsCurrent) {
  Menu menu = FilterKindMenu();
  Run(menu, {kUp, kEnter, kDown, kEnter});
  MenuRemove(kit, menu, MenuHoming::Home);
  EXPECT_EQ(menu.CurrentItem(0), 0);
  EXPECT_EQ(menu.CurrentItem(1), 0);
}

TEST_F(MenuTest, AMenuStaysOnTheScreenAndRunsOnWhereItEnded) {
  Menu menu = FilterKindMenu();
  Run(menu, {kUp, kEnter, kEnter});
  const TextScreen shown = kit.screen();
  const int bells = display.bells;
  // Running again reopens nothing: the submenu is still the current box.
  EXPECT_EQ(Run(menu, {kDown, kEnter}), 5);
  EXPECT_EQ(display.bells, bells);
  EXPECT_EQ(kit.screen().At(22, 2), shown.At(22, 2));
}

TEST_F(MenuTest, OpeningEffectsPerBox) {
  Menu filter = FilterKindMenu();
  Run(filter, {kUp, kEnter, kEnter});
  EXPECT_EQ(display.bells, 2);  // the top box and its submenu
  Menu termination = TerminationMenu();
  Run(termination, {kEnter});
  EXPECT_EQ(display.bells, 2);  // this box opens silently
  // 13 x 5: 6 steps; 23 x 4: 11 steps; 18 x 4: 8 steps; 10 ms each.
  EXPECT_EQ(sleeper.total, std::chrono::milliseconds((6 + 11 + 8) * 10));
}

}  // namespace
}  // namespace filtr
