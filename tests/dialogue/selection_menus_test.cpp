#include "dialogue/selection_menus.hpp"

#include <gtest/gtest.h>

#include "base/cp866.hpp"
#include "kit_fixture.hpp"
#include "model/design_state.hpp"

namespace filtr {
namespace {

class SelectionMenusTest : public KitTest {
 protected:
  std::int32_t Run(Menu& menu, std::initializer_list<Key> script) {
    keys.Add(script);
    const std::int32_t key = MenuRun(kit, menu).key;
    EXPECT_TRUE(keys.Empty()) << "the menu ended before its keys were used";
    return key;
  }

  // The text of a row from a column on, as UTF-8.
  std::string Text(int row, int column, int length) const {
    return Utf8FromCp866(kit.screen().RowBytes(row).substr(column - 1, length));
  }
  Attribute AttributeAt(int column, int row) const {
    return kit.screen().At(column, row).attribute;
  }

  static constexpr Key kRight = Key::Of(Key::Kind::Right);
  static constexpr Key kHome = Key::Of(Key::Kind::Home);
  static constexpr Key kEnd = Key::Of(Key::Kind::End);
};

TEST_F(SelectionMenusTest, BoxesStandWhereTheDialogueExpectsThem) {
  struct Case {
    Menu menu;
    int box;
    ScreenRect rect;
  };
  Case cases[] = {
      {BuildFilterKindMenu(), 0, {.left = 5, .top = 2, .right = 17, .bottom = 6}},
      {BuildFilterKindMenu(), 1, {.left = 22, .top = 2, .right = 44, .bottom = 5}},
      {BuildResponseMenu(), 0, {.left = 5, .top = 8, .right = 23, .bottom = 11}},
      {BuildTerminationMenu(), 0, {.left = 5, .top = 13, .right = 22, .bottom = 16}},
  };
  for (Case& c : cases)
    EXPECT_EQ(c.menu.BoxRect(c.box), c.rect) << c.rect.left << "," << c.rect.top;
}

TEST_F(SelectionMenusTest, FilterKindBoxAsShown) {
  Menu menu = BuildFilterKindMenu();
  EXPECT_EQ(Run(menu, {kEnter}), static_cast<std::int32_t>(FilterKind::LowPass));
  EXPECT_EQ(Text(2, 5, 13), "╒═ Фильтр ══╕");
  EXPECT_EQ(Text(3, 5, 13), "│ ФНЧ       │");
  EXPECT_EQ(Text(5, 5, 13), "│ Полосовик │");
  EXPECT_EQ(Text(6, 5, 13), "╘═══════════╛");
  EXPECT_EQ(AttributeAt(5, 2), 0x1F);
  EXPECT_EQ(AttributeAt(8, 2), 0x6E);  // header
  EXPECT_EQ(AttributeAt(7, 3), 0x78);  // the chosen item stays highlighted
  EXPECT_EQ(AttributeAt(7, 4), 0x1B);
  EXPECT_EQ(Text(24, 1, 31), " Расчет фильтра низкой частоты ");
  EXPECT_EQ(AttributeAt(80, 24), 0x0B);
  EXPECT_EQ(display.bells, 1);
}

TEST_F(SelectionMenusTest, FilterKindKeys) {
  struct Case {
    const char* what;
    std::initializer_list<Key> keys;
    std::int32_t chosen;
  };
  const Case cases[] = {
      {"second item", {kDown, kEnter}, 2},
      {"wrap upwards to the bandpass heading, polynomial", {kUp, kEnter, kEnter}, 4},
      {"quasi-polynomial", {kEnd, kEnter, kDown, kEnter}, 5},
      {"Esc on the bandpass heading", {kEnd, kEscape}, kBandPassHeadingKey},
      {"Ctrl-Q C and Ctrl-Q R",
       {Key::Ctrl('Q'), Key::Char('C'), Key::Ctrl('Q'), Key::Char('R'), kEnter},
       1},
      {"letters do nothing", {Key::Char('2'), Key::Char('F'), kDown, kEnter}, 2},
      {"Right opens the submenu, wrap down to the first", {kEnd, kRight, kDown, kDown, kEnter}, 4},
      {"Esc in the submenu, then Enter reopens it as it was",
       {kEnd, kEnter, kDown, kEscape, kEnter, kEnter},
       5},
  };
  for (const Case& c : cases) {
    Menu menu = BuildFilterKindMenu();
    EXPECT_EQ(Run(menu, c.keys), c.chosen) << c.what;
  }
}

TEST_F(SelectionMenusTest, ChosenSubmenuStaysBesideTheFilterKindBox) {
  Menu menu = BuildFilterKindMenu();
  Run(menu, {kEnd, kEnter, kEnter});
  EXPECT_EQ(Text(2, 22, 23), "╒═════════════════════╕");
  EXPECT_EQ(Text(3, 22, 23), "│ Полиномиальный      │");
  EXPECT_EQ(Text(4, 22, 23), "│ Квазиполиномиальный │");
  EXPECT_EQ(Text(24, 1, 18), " Симметричная АЧХ ");
}

TEST_F(SelectionMenusTest, ResponseBoxIsNineteenWideWithItsHeaderCentred) {
  Menu menu = BuildResponseMenu();
  EXPECT_EQ(Run(menu, {kDown, kEscape}), static_cast<std::int32_t>(ResponseKind::Chebyshev));
  EXPECT_EQ(Text(8, 5, 19), "╒═ Характеристика═╕");
  EXPECT_EQ(Text(10, 5, 19), "│ Чебышева        │");
  EXPECT_EQ(AttributeAt(7, 10), 0x78);
  EXPECT_EQ(Text(24, 1, 80), std::string(80, ' '));  // no help text
}

TEST_F(SelectionMenusTest, TerminationBoxIsSilent) {
  Menu menu = BuildTerminationMenu();
  EXPECT_EQ(Run(menu, {kEscape}), static_cast<std::int32_t>(Termination::OneSided));
  EXPECT_EQ(Text(13, 5, 18), "╒═══ Нагрузка ═══╕");
  EXPECT_EQ(Text(14, 5, 18), "│ с 1-ой стороны │");
  EXPECT_EQ(display.bells, 0);
  EXPECT_EQ(Text(24, 1, 42), " Фильтр является нагрузкой источника тока ");
}

TEST_F(SelectionMenusTest, OpeningEffectStepsWaitTenMilliseconds) {
  Menu menu = BuildTerminationMenu();
  Run(menu, {kEnter});
  ASSERT_GT(sleeper.sleeps, 0);
  EXPECT_EQ(sleeper.total, std::chrono::milliseconds(10) * sleeper.sleeps);
}

// Each box puts back the help row as it was when the box opened, so taking
// the menus off innermost first gives back exactly the screen of before.
TEST_F(SelectionMenusTest, RemovingTheMenusGivesTheScreenBack) {
  kit.settings.screenFillChar = 0xB0;
  kit.ScreenClear();
  const TextScreen before = kit.screen();
  Menu kind = BuildFilterKindMenu();
  Menu response = BuildResponseMenu();
  Run(kind, {kEnd, kEnter, kEnter});
  Run(response, {kEnter});
  MenuRemove(kit, response, MenuHoming::Keep);
  MenuRemove(kit, kind, MenuHoming::Keep);
  EXPECT_EQ(kit.screen().DumpText(), before.DumpText());
  EXPECT_EQ(kit.screen().DumpAttributes(), before.DumpAttributes());
}

}  // namespace
}  // namespace filtr
