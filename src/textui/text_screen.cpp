/*
 * Stores the screen as one array of cells and does all drawing on it. Single-cell writes check
 * their position, while fills and scrolls clip their rectangle first and then index directly.
 * Saved areas copy cells out and put them back through the same checked access.
 */
#include "textui/text_screen.hpp"

#include <algorithm>

#include "base/cp866.hpp"
#include "terminal/screen_glyphs.hpp"

namespace filtr {

// A rectangle wholly outside comes out empty, not moved: columns 85 to 90 become left 85, right
// 80.
ScreenRect ClipToScreen(ScreenRect rect) {
  return {.left = std::max(rect.left, 1),
          .top = std::max(rect.top, 1),
          .right = std::min(rect.right, kScreenColumns),
          .bottom = std::min(rect.bottom, kScreenRows)};
}

TextScreen::TextScreen() {
  cells_.fill(Cell{});
}

bool TextScreen::OnScreen(int column, int row) {
  return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}

std::size_t TextScreen::IndexOf(int column, int row) {
  return CellIndex(column, row);
}

const Cell& TextScreen::At(int column, int row) const {
  // Static, because the function returns a reference that must outlive the call.
  static constexpr Cell kOffScreen{};
  return OnScreen(column, row) ? cells_[IndexOf(column, row)] : kOffScreen;
}

void TextScreen::Put(int column, int row, Cell cell) {
  if (OnScreen(column, row))
    cells_[IndexOf(column, row)] = cell;
}

void TextScreen::SetAttribute(int column, int row, Attribute attribute) {
  if (OnScreen(column, row))
    cells_[IndexOf(column, row)].attribute = attribute;
}

// The column keeps counting outside the screen, so a text starting at column -1 loses its first
// two characters and the third lands in column 1.
void TextScreen::Write(int column, int row, std::string_view text, Attribute attribute) {
  for (const char c : text)
    Put(column++, row, {static_cast<unsigned char>(c), attribute});
}

void TextScreen::Fill(ScreenRect rect, Cell cell) {
  rect = ClipToScreen(rect);
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int column = rect.left; column <= rect.right; ++column)
      cells_[IndexOf(column, row)] = cell;
  }
}

void TextScreen::ScrollUp(ScreenRect rect, Cell fill) {
  rect = ClipToScreen(rect);
  // Needed for the fill below: rows 26 to 30 clip to top 26, bottom 25, and without this test row
  // 25 would be blanked.
  if (rect.IsEmpty())
    return;
  // Going from top to bottom reads each row before it is overwritten. A rectangle one row high
  // skips the loop and is only filled.
  for (int row = rect.top; row < rect.bottom; ++row) {
    for (int column = rect.left; column <= rect.right; ++column)
      cells_[IndexOf(column, row)] = cells_[IndexOf(column, row + 1)];
  }
  Fill({rect.left, rect.bottom, rect.right, rect.bottom}, fill);
}

std::string TextScreen::RowBytes(int row) const {
  std::string bytes;
  for (int column = 1; column <= kScreenColumns; ++column)
    bytes += static_cast<char>(At(column, row).character);
  return bytes;
}

std::string TextScreen::DumpText() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      AppendUtf8(text, ScreenGlyph(At(column, row).character));
    text += '\n';
  }
  return text;
}

std::string TextScreen::DumpAttributes() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Attribute a = At(column, row).attribute;
      // The high four bits come first, so attribute 0x1F gives "1F".
      text += kHex[a >> 4];
      text += kHex[a & 0x0F];
    }
    text += '\n';
  }
  return text;
}

SavedArea::SavedArea(const TextScreen& screen, ScreenRect rect) : rect_(ClipToScreen(rect)) {
  for (int row = rect_.top; row <= rect_.bottom; ++row) {
    for (int column = rect_.left; column <= rect_.right; ++column)
      cells_.push_back(screen.At(column, row));
  }
}

// Walks the clipped rectangle in the same row-by-row order as the constructor, which is what
// matches each stored cell to its place.
void SavedArea::Restore(TextScreen& screen) const {
  auto cell = cells_.begin();
  for (int row = rect_.top; row <= rect_.bottom; ++row) {
    for (int column = rect_.left; column <= rect_.right; ++column)
      screen.Put(column, row, *cell++);
  }
}

}  // namespace filtr
