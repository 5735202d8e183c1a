// Pull-down menus: boxes of items, each item with a 32-bit key, a help line
// and possibly a submenu box of its own.
//
// A menu is built once (MenuCreate, MenuAddLevel, MenuAddItem, ...,
// MenuEndLevel), run with MenuRun and taken off the screen with MenuRemove.
// After MenuRun its open boxes stay on the screen as they are, the chosen
// item highlighted. Every box opens by saving its help row and the screen
// area beneath it; closing a box puts both back exactly. Boxes are vertical:
// item r of a box stands on row top + r.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key.hpp"
#include "textui/box_painter.hpp"
#include "textui/text_screen.hpp"

namespace filtr {

class TextKit;

struct MenuAttributes {
  Attribute frame;
  Attribute header;
  Attribute item;
  Attribute highlighted;
  Attribute selectLetter;
  Attribute help;
  Attribute disabled;  // the kit's menus have no disabled items
  Attribute shadow;
};

struct MenuLevelSpec {
  int left;
  int top;
  int helpRow;
  FrameChars frame;
  MenuAttributes attributes;
  std::string_view header;  // empty: none
};

enum class MenuHoming : std::uint8_t { Keep, Home };

struct MenuChoice {
  std::int32_t key;
  Key lastKey;  // the key that ended the menu
};

class Menu {
 public:
  // The rectangle of box `box` (0 the top box, then in the order added).
  ScreenRect BoxRect(int box) const;
  int BoxCount() const { return static_cast<int>(boxes_.size()); }
  // The current item of a box, 0-based.
  int CurrentItem(int box) const { return boxes_[box].current; }
  bool IsOnScreen() const { return !open_.empty(); }

 private:
  struct Item {
    std::string name;
    int row;
    int selectLetter;  // 1-based position in the name; 0 none
    std::int32_t key;
    std::string help;
    int submenu = -1;  // index of the box this item opens
  };
  struct Box {
    MenuLevelSpec level{};
    std::string header;
    Explode explode = Explode::Off;
    Shadow shadow = Shadow::Off;
    Sound sound = Sound::Off;
    int width = 0;  // 0: from the items
    std::vector<Item> items;
    int current = 0;
    std::vector<SavedArea> beneath;  // help row, then the covered area
  };

  friend Menu MenuCreate();
  friend void MenuAddLevel(Menu&, const MenuLevelSpec&);
  friend void MenuSetEffects(Menu&, Explode, Shadow, Sound);
  friend void MenuSetWidth(Menu&, int);
  friend void MenuAddItem(Menu&, std::string_view, int, int, std::int32_t, std::string_view);
  friend void MenuEndLevel(Menu&);
  friend void MenuHomeAll(Menu&);
  friend void MenuSetEffectDelay(Menu&, std::chrono::milliseconds);
  friend MenuChoice MenuRun(TextKit&, Menu&);
  friend void MenuRemove(TextKit&, Menu&, MenuHoming);
  friend class MenuRunner;

  Menu() = default;

  std::vector<Box> boxes_;
  std::vector<int> building_;  // boxes being built, innermost last
  std::vector<int> open_;      // boxes on the screen, innermost last
  std::chrono::milliseconds effectDelay_{0};
};

// An empty menu (no select keys, no hook).
Menu MenuCreate();
// A new box; when a box is being built it becomes the submenu of that box's
// last item. Later calls act on the new box until MenuEndLevel.
void MenuAddLevel(Menu& menu, const MenuLevelSpec& level);
void MenuSetEffects(Menu& menu, Explode explode, Shadow shadow, Sound sound);
// The box's width, frame included, when wider than its items need.
void MenuSetWidth(Menu& menu, int width);
void MenuAddItem(Menu& menu, std::string_view name, int row, int selectLetter, std::int32_t key,
                 std::string_view help);
void MenuEndLevel(Menu& menu);
// The first item of every box becomes current.
void MenuHomeAll(Menu& menu);
void MenuSetEffectDelay(Menu& menu, std::chrono::milliseconds delay);

// Runs the menu until an item is chosen (Enter on an item without submenu,
// or Esc in the top box, which chooses the current item) and returns the
// chosen item's key. Keys: Up, Ctrl-E, Ctrl-W previous (wrapping); Down,
// Ctrl-X, Ctrl-Z next (wrapping); Home, Ctrl-Q R first; End, Ctrl-Q C last;
// Enter, and Left, Right, Ctrl-S, Ctrl-D on an item with a submenu, open it;
// Esc in a submenu closes it. All other keys are ignored. When the key
// source closes, the menu ends with the current item of its innermost open
// box.
MenuChoice MenuRun(TextKit& kit, Menu& menu);

// Closes the open boxes, innermost first, putting back the screen.
void MenuRemove(TextKit& kit, Menu& menu, MenuHoming homing);

}  // namespace filtr
