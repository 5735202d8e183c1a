// The text-mode kit: the virtual screen with its settings, text window and
// cursor, the stack of shown windows, the console output, and the keys.
//
// One TextKit serves the whole dialogue. Every operation draws into the
// virtual screen; the screen is presented on the display whenever the kit is
// about to wait for a key and after each step of an opening effect, so the
// user always sees what a key will act on. Menus (menu.hpp), fields
// (field_editor.hpp) and the yes/no question (yes_no_question.hpp) are free
// functions on top of this class.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "terminal/key.hpp"
#include "terminal/screen_display.hpp"
#include "textui/sleeper.hpp"
#include "textui/text_screen.hpp"
#include "textui/window.hpp"

namespace filtr {

struct KitSettings {
  // The attribute of the screen when the program starts (light grey on black).
  static constexpr Attribute startupAttribute = 0x07;

  Attribute screenTextAttribute = startupAttribute;
  // The fill of the next ScreenClear or ScreenClearToRowEnd only; blank after.
  unsigned char screenFillChar = ' ';
  bool windowShadowOn = false;
  bool windowExplodeOn = false;
  Attribute windowShadowAttribute = 0x07;
};

class TextKit {
 public:
  TextKit(KeySource& keys, ScreenDisplay& display, Sleeper& sleeper);

  TextKit(const TextKit&) = delete;
  TextKit& operator=(const TextKit&) = delete;

  KitSettings settings;

  // Screen. Rows and columns are 1-based and absolute.
  void ScreenSetWindow(int left, int top, int right, int bottom);
  void ScreenClear();
  void ScreenClearToRowEnd();
  void ScreenPlaceCursor(int column, int row);
  // Starts at column 41 - (length div 2); the cursor does not move.
  void ScreenWriteCentred(std::string_view text, int row, Attribute attribute);

  // Waits for one keystroke.
  Key KeyWait();

  // Console output: text at the cursor in screenTextAttribute, wrapping at
  // column 80; a line end ('\n') moves to column 1 of the next row and at
  // row 25 scrolls the screen up one row.
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});

  // Windows. WindowShow saves the screen beneath, draws frame, header and
  // shadow (with the opening effect when windowExplodeOn), clears the inside
  // and makes it the text window. WindowRemoveTop puts back the screen,
  // cursor, text window and text attribute of before; false when no window
  // is shown.
  void WindowShow(const Window& window);
  bool WindowRemoveTop();

  // For the widgets built on the kit.
  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }
  ScreenRect textWindow() const { return textWindow_; }
  Cursor& cursor() { return cursor_; }
  const Cursor& cursor() const { return cursor_; }
  void Present();
  void Pause(std::chrono::milliseconds duration);
  void Bell();

 private:
  struct ShownWindow {
    SavedArea beneath;
    Cursor cursor;
    ScreenRect textWindow;
    Attribute textAttribute;
  };

  unsigned char TakeFillChar();
  void LineEnd();

  KeySource& keys_;
  ScreenDisplay& display_;
  Sleeper& sleeper_;
  TextScreen screen_;
  ScreenRect textWindow_ = kWholeScreen;
  Cursor cursor_;
  std::vector<ShownWindow> windows_;
};

}  // namespace filtr
