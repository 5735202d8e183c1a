/*
 * Keeps the boxes of a menu in one flat list, linked by index, and runs them on the kit's screen.
 * While building, a stack of indexes tells which box takes the next item or setting; while
 * running, a second stack tells which boxes are open, and its last entry gets the keys. Each round
 * draws that box, waits for a key and turns it into a move that shifts the current item, opens or
 * closes a box, or ends the run. Open boxes and current items live in the menu itself, so a later
 * run resumes where the last one stopped.
 */
#include "textui/menu.hpp"

#include <algorithm>

#include "textui/text_kit.hpp"

namespace filtr {

namespace {

// A box is the longest name with a blank and a border on each side.
constexpr int kNameMargin = 3;

}  // namespace

// The wider of the longest name and the set width decides: at left 10 an 8-character name gives
// right 21, and a set width of 20 moves it to 29. Width 0 yields left - 1 and so cannot win. The
// height follows the number of items, not their rows: three items at top 5 give bottom 9, with
// rows 6 to 8 inside.
ScreenRect Menu::BoxRect(int box) const {
  const Box& b = boxes_[box];
  int longest = 0;
  for (const Item& item : b.items)
    longest = std::max(longest, static_cast<int>(item.name.size()));
  const int right = std::max(b.level.left + longest + kNameMargin, b.level.left + b.width - 1);
  const int bottom = b.level.top + static_cast<int>(b.items.size()) + 1;
  return {b.level.left, b.level.top, right, bottom};
}

Menu MenuCreate() {
  return Menu();
}

void MenuAddLevel(Menu& menu, const MenuLevelSpec& level) {
  const int index = static_cast<int>(menu.boxes_.size());
  // The parent is linked before the new box is added, because emplace_back may move the boxes and
  // leave this reference dangling. A parent without items gets no link, and a second box under the
  // same item replaces the first link.
  if (!menu.building_.empty()) {
    Menu::Box& parent = menu.boxes_[menu.building_.back()];
    if (!parent.items.empty())
      parent.items.back().submenu = index;
  }
  Menu::Box& box = menu.boxes_.emplace_back();
  box.level = level;
  box.header = std::string(level.header);
  // The spec holds only a view of the caller's text, so the box relies on its own copy and drops
  // the view.
  box.level.header = {};
  menu.building_.push_back(index);
}

// Without a box being built this does nothing, and the width and item calls behave the same way.
void MenuSetEffects(Menu& menu, Explode explode, Shadow shadow, Sound sound) {
  if (menu.building_.empty())
    return;
  Menu::Box& box = menu.boxes_[menu.building_.back()];
  box.explode = explode;
  box.shadow = shadow;
  box.sound = sound;
}

void MenuSetWidth(Menu& menu, int width) {
  if (!menu.building_.empty())
    menu.boxes_[menu.building_.back()].width = width;
}

void MenuAddItem(Menu& menu, std::string_view name, int row, int selectLetter, std::int32_t key,
                 std::string_view help) {
  if (menu.building_.empty())
    return;
  menu.boxes_[menu.building_.back()].items.push_back({.name = std::string(name),
                                                      .row = row,
                                                      .selectLetter = selectLetter,
                                                      .key = key,
                                                      .help = std::string(help)});
}

void MenuEndLevel(Menu& menu) {
  if (!menu.building_.empty())
    menu.building_.pop_back();
}

void MenuHomeAll(Menu& menu) {
  for (Menu::Box& box : menu.boxes_)
    box.current = 0;
}

void MenuSetEffectDelay(Menu& menu, std::chrono::milliseconds delay) {
  menu.effectDelay_ = delay;
}

// Opens, draws and closes the boxes of one menu on the kit's screen, and
// carries out the keys.
class MenuRunner {
 public:
  // The runner holds references and no state of its own, so the one made in MenuRemove can close
  // boxes that another one opened in MenuRun.
  MenuRunner(TextKit& kit, Menu& menu) : kit_(kit), menu_(menu) {}

  // The box's current item is not reset here, so a reopened submenu shows the item it was left on.
  void OpenBox(int index) {
    Menu::Box& box = menu_.boxes_[index];
    TextScreen& screen = kit_.screen();
    const ScreenRect rect = menu_.BoxRect(index);
    const ScreenRect helpRow{1, box.level.helpRow, kScreenColumns, box.level.helpRow};
    box.beneath.clear();
    // The help row is saved before it is blanked, and the covered area after that. If the two
    // overlap, the second save holds the blanked cells, which is why closing must restore them in
    // reverse.
    box.beneath.emplace_back(screen, helpRow);
    screen.Fill(helpRow, {' ', box.level.attributes.help});
    box.beneath.emplace_back(screen, CoveredArea(rect, box.shadow));
    const MenuAttributes& colours = box.level.attributes;
    if (box.explode == Explode::On)
      ExplodeBox(kit_, rect, box.level.frame, colours.frame, colours.item,
                 {.sound = box.sound, .stepDelay = menu_.effectDelay_});
    if (box.shadow == Shadow::On)
      DrawShadow(screen, rect, colours.shadow);
    DrawFrame(screen, rect, box.level.frame, colours.frame);
    if (!box.header.empty())
      DrawHeader(screen, rect, box.header, colours.header);
    menu_.open_.push_back(index);
    DrawItems(index);
  }

  void CloseInnermost() {
    Menu::Box& box = menu_.boxes_[menu_.open_.back()];
    // Last saved goes back first, so that the original help row is written over any blanked copy
    // of it in the covered area.
    for (auto area = box.beneath.rbegin(); area != box.beneath.rend(); ++area)
      area->Restore(kit_.screen());
    box.beneath.clear();
    menu_.open_.pop_back();
  }

  void DrawItems(int index) {
    const Menu::Box& box = menu_.boxes_[index];
    const ScreenRect rect = menu_.BoxRect(index);
    const int innerWidth = rect.Width() - 2;
    for (int i = 0; i < static_cast<int>(box.items.size()); ++i) {
      const Menu::Item& item = box.items[i];
      const Attribute attribute =
          i == box.current ? box.level.attributes.highlighted : box.level.attributes.item;
      std::string text = " " + item.name;
      // Padding to the inner width makes the highlight a full bar: in a box 12 wide, an
      // 8-character name gets one blank before it and one after. A longer text would be cut here,
      // keeping the right border whole.
      text.resize(static_cast<std::size_t>(std::max(innerWidth, 0)), ' ');
      const int row = rect.top + item.row;
      kit_.screen().Write(rect.left + 1, row, text, attribute);
      // Column left + 1 holds the leading blank, so letter 1 of the name stands at left + 2. The
      // current item is skipped to keep its bar in one colour.
      if (item.selectLetter > 0 && item.selectLetter <= static_cast<int>(item.name.size()) &&
          i != box.current)
        kit_.screen().SetAttribute(rect.left + 1 + item.selectLetter, row,
                                   box.level.attributes.selectLetter);
    }
    std::string help = box.items.empty() ? std::string() : box.items[box.current].help;
    // Filling all 80 columns wipes what a longer help text left behind.
    help.resize(kScreenColumns, ' ');
    kit_.screen().Write(1, box.level.helpRow, help, box.level.attributes.help);
  }

  // Returns at once with key 0 when the menu has no boxes. Otherwise it opens the top box only if
  // none is open, and else goes on in the innermost one.
  MenuChoice Run() {
    if (menu_.boxes_.empty())
      return {0, Key::Of(Key::Kind::Closed)};
    if (menu_.open_.empty())
      OpenBox(0);
    const Cursor cursorBefore = kit_.cursor();
    kit_.cursor().shape = Cursor::Shape::Hidden;
    while (true) {
      // Read afresh in every round, since the last key may have opened or closed a box.
      const int index = menu_.open_.back();
      DrawItems(index);
      const Key key = kit_.KeyWait();
      // The optional tells "ended" from "go on", so an item whose key is 0 can still be chosen.
      if (const auto chosen = Act(index, key)) {
        // A select letter may just have moved the current item, so the box is drawn once more to
        // leave the highlight on the chosen one. The display shows it at the next Present.
        DrawItems(menu_.open_.back());
        kit_.cursor() = cursorBefore;
        return {*chosen, key};
      }
    }
  }

 private:
  enum class Move : std::uint8_t { None, Previous, Next, First, Last, Open, Choose, Back };

  Move MoveOf(const Key& key) {
    using Kind = Key::Kind;
    switch (key.kind) {
      case Kind::Up:
        return Move::Previous;
      case Kind::Down:
        return Move::Next;
      case Kind::Home:
        return Move::First;
      case Kind::End:
        return Move::Last;
      case Kind::Left:
      case Kind::Right:
        return Move::Open;
      case Kind::Enter:
        return Move::Choose;
      case Kind::Escape:
        return Move::Back;
      case Kind::Control:
        return MoveOfControl(key.value);
      default:
        return Move::None;
    }
  }

  Move MoveOfControl(unsigned char letter) {
    switch (letter) {
      case 'E':
      case 'W':
        return Move::Previous;
      case 'X':
      case 'Z':
        return Move::Next;
      case 'S':
      case 'D':
        return Move::Open;
      // Ctrl-Q blocks for a second key, which is used up even when it means nothing.
      case 'Q':
        return MoveOfQuickPrefix(kit_.KeyWait());
      default:
        return Move::None;
    }
  }

  // The second key after Ctrl-Q: R first item, C last item.
  static Move MoveOfQuickPrefix(const Key& key) {
    if (key.kind != Key::Kind::Character && key.kind != Key::Kind::Control)
      return Move::None;
    const unsigned char letter =
        key.value >= 'a' && key.value <= 'z' ? key.value - 'a' + 'A' : key.value;
    if (letter == 'R')
      return Move::First;
    if (letter == 'C')
      return Move::Last;
    return Move::None;
  }

  // Case is folded for a to z only; other bytes must match exactly. When two items share a letter,
  // the first one wins.
  std::optional<int> SelectLetterItem(const Menu::Box& box, const Key& key) const {
    if (key.kind != Key::Kind::Character)
      return std::nullopt;
    const auto upper = [](unsigned char c) {
      return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    };
    for (int i = 0; i < static_cast<int>(box.items.size()); ++i) {
      const Menu::Item& item = box.items[i];
      if (item.selectLetter > 0 && item.selectLetter <= static_cast<int>(item.name.size()) &&
          upper(static_cast<unsigned char>(item.name[item.selectLetter - 1])) == upper(key.value))
        return i;
    }
    return std::nullopt;
  }

  // Carries out one key in box `index`; the chosen key when the menu ends.
  std::optional<std::int32_t> Act(int index, const Key& key) {
    Menu::Box& box = menu_.boxes_[index];
    const int count = static_cast<int>(box.items.size());
    if (key.kind == Key::Kind::Closed)
      return count > 0 ? box.items[box.current].key : 0;
    // An empty box has no current item to read and would make the wrapping below divide by zero,
    // so it is handled here: Esc ends the menu with key 0 and other keys do nothing.
    if (count == 0)
      return key.kind == Key::Kind::Escape ? std::optional<std::int32_t>(0) : std::nullopt;
    Move move = MoveOf(key);
    // A select letter both moves to its item and chooses it, overriding the move found above.
    if (const auto letterItem = SelectLetterItem(box, key)) {
      box.current = *letterItem;
      move = Move::Choose;
    }
    // Taken after the select letter has set the current item, so that choosing acts on the new
    // one.
    const Menu::Item& item = box.items[box.current];
    switch (move) {
      case Move::Previous:
        // Adding count keeps the sum from going negative: with 4 items, item 0 gives (0 + 3) % 4 =
        // 3.
        box.current = (box.current + count - 1) % count;
        break;
      case Move::Next:
        box.current = (box.current + 1) % count;
        break;
      case Move::First:
        box.current = 0;
        break;
      case Move::Last:
        box.current = count - 1;
        break;
      case Move::Open:
        if (item.submenu >= 0)
          OpenBox(item.submenu);
        break;
      case Move::Choose:
        // A submenu of -1 marks an item that ends the menu; otherwise choosing it opens its box
        // and the run goes on.
        if (item.submenu < 0)
          return item.key;
        OpenBox(item.submenu);
        break;
      case Move::Back:
        if (menu_.open_.size() == 1)
          return item.key;
        CloseInnermost();
        break;
      case Move::None:
        break;
    }
    return std::nullopt;
  }

  TextKit& kit_;
  Menu& menu_;
};

MenuChoice MenuRun(TextKit& kit, Menu& menu) {
  return MenuRunner(kit, menu).Run();
}

// With no boxes left open, the next MenuRun starts at the top box. Keep leaves the current items
// as they were, so the highlight returns to the same places.
void MenuRemove(TextKit& kit, Menu& menu, MenuHoming homing) {
  MenuRunner runner(kit, menu);
  while (!menu.open_.empty())
    runner.CloseInnermost();
  if (homing == MenuHoming::Home)
    MenuHomeAll(menu);
}

}  // namespace filtr
