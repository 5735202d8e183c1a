/*
 * Draws text and windows into the virtual screen and hands it to the display when a key is
 * awaited. The cursor, text window and text attribute are shared state: console output uses and
 * moves the cursor, and showing a window replaces all three. Each shown window stacks the values
 * it replaced along with the cells beneath, so windows come off in reverse order.
 */
#include "textui/text_kit.hpp"

#include <algorithm>
#include <utility>

#include "textui/box_painter.hpp"

namespace filtr {

namespace {

// A 10-character text starts at 41 - 5 = 36 and ends at 45, leaving 35 columns on either side.
constexpr int kCentreColumn = 41;

}  // namespace

TextKit::TextKit(KeySource& keys, ScreenDisplay& display, Sleeper& sleeper)
    : keys_(keys), display_(display), sleeper_(sleeper) {}

// The area is clipped to the screen; if nothing remains, the old text window stays. The cursor
// does not move.
void TextKit::ScreenSetWindow(int left, int top, int right, int bottom) {
  const ScreenRect rect = ClipToScreen({left, top, right, bottom});
  if (!rect.IsEmpty())
    textWindow_ = rect;
}

// Reading the fill character also resets it to a blank, so it serves one clear only.
unsigned char TextKit::TakeFillChar() {
  return std::exchange(settings.screenFillChar, static_cast<unsigned char>(' '));
}

void TextKit::ScreenClear() {
  screen_.Fill(textWindow_, {TakeFillChar(), settings.screenTextAttribute});
  cursor_.column = textWindow_.left;
  cursor_.row = textWindow_.top;
}

void TextKit::ScreenClearToRowEnd() {
  screen_.Fill({cursor_.column, cursor_.row, textWindow_.right, cursor_.row},
               {TakeFillChar(), settings.screenTextAttribute});
}

void TextKit::ScreenPlaceCursor(int column, int row) {
  cursor_.column = std::clamp(column, 1, kScreenColumns);
  cursor_.row = std::clamp(row, 1, kScreenRows);
}

void TextKit::ScreenWriteCentred(std::string_view text, int row, Attribute attribute) {
  screen_.Write(kCentreColumn - static_cast<int>(text.size()) / 2, row, text, attribute);
}

Key TextKit::KeyWait() {
  Present();
  // A read that brings no key is simply repeated, so callers get a real Key every time.
  while (true) {
    if (const auto key = keys_.ReadKey(std::nullopt))
      return *key;
  }
}

void TextKit::LineEnd() {
  cursor_.column = 1;
  if (cursor_.row < kScreenRows) {
    ++cursor_.row;
    return;
  }
  // The whole screen scrolls, not just the text window, and the cursor stays on the last row.
  screen_.ScrollUp(kWholeScreen, {' ', settings.screenTextAttribute});
}

void TextKit::Write(std::string_view text) {
  for (const char c : text) {
    if (c == '\n') {
      LineEnd();
      continue;
    }
    screen_.Put(cursor_.column, cursor_.row,
                {static_cast<unsigned char>(c), settings.screenTextAttribute});
    // The wrap comes right after column 80 is written, so WriteLine with 80 characters from column
    // 1 moves down two rows.
    if (cursor_.column < kScreenColumns)
      ++cursor_.column;
    else
      LineEnd();
  }
}

void TextKit::WriteLine(std::string_view text) {
  Write(text);
  LineEnd();
}

void TextKit::WindowShow(const Window& window) {
  const WindowSpec& definition = window.definition();
  const ScreenRect box = window.rect();
  const Shadow shadow = settings.windowShadowOn ? Shadow::On : Shadow::Off;
  // Must come before any drawing and before the settings change, as it records the state to return
  // to.
  windows_.push_back({SavedArea(screen_, CoveredArea(box, shadow)), cursor_, textWindow_,
                      settings.screenTextAttribute});
  if (definition.framed == Framed::Yes) {
    if (settings.windowExplodeOn)
      ExplodeBox(*this, box, definition.frame, definition.frameAttribute, definition.bodyAttribute,
                 definition.explode);
    DrawFrame(screen_, box, definition.frame, definition.frameAttribute);
    DrawHeader(screen_, box, window.header(), definition.headerAttribute);
  } else if (definition.cleared == Cleared::Yes) {
    screen_.Fill(box, {' ', definition.bodyAttribute});
  }
  if (definition.cleared == Cleared::Yes)
    screen_.Fill(window.inside(), {' ', definition.bodyAttribute});
  if (shadow == Shadow::On)
    DrawShadow(screen_, box, settings.windowShadowAttribute);
  textWindow_ = window.inside();
  settings.screenTextAttribute = definition.bodyAttribute;
  cursor_.column = textWindow_.left;
  cursor_.row = textWindow_.top;
}

bool TextKit::WindowRemoveTop() {
  if (windows_.empty())
    return false;
  const ShownWindow& top = windows_.back();
  // The saved area carries its own rectangle, so changing the shadow setting meanwhile does not
  // alter what is put back.
  top.beneath.Restore(screen_);
  cursor_ = top.cursor;
  textWindow_ = top.textWindow;
  settings.screenTextAttribute = top.textAttribute;
  windows_.pop_back();
  return true;
}

void TextKit::Present() {
  display_.Present(screen_.cells(), cursor_);
}

void TextKit::Pause(std::chrono::milliseconds duration) {
  if (duration.count() > 0)
    sleeper_.Sleep(duration);
}

void TextKit::Bell() {
  display_.Bell();
}

}  // namespace filtr
