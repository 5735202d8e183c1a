// The virtual 80 x 25 text screen every kit operation draws into.
//
// Each cell holds a code page 866 byte and a PC attribute byte (high four
// bits background, low four bits foreground; see terminal/screen_cells.hpp).
// Rows and columns are 1-based
// and absolute; writes outside the screen are dropped, so callers may draw
// boxes and shadows that touch the edge without clipping them first. The
// dumps give the characters as UTF-8 text and the attributes apart, so tests
// can compare either without a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/screen_cells.hpp"

namespace filtr {

// A rectangle of cells, both corners included.
struct ScreenRect {
  int left = 1;
  int top = 1;
  int right = kScreenColumns;
  int bottom = kScreenRows;

  constexpr int Width() const { return right - left + 1; }
  constexpr int Height() const { return bottom - top + 1; }
  constexpr bool IsEmpty() const { return right < left || bottom < top; }

  friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

inline constexpr ScreenRect kWholeScreen{};

// The part of `rect` that lies on the screen (possibly empty).
ScreenRect ClipToScreen(ScreenRect rect);

class TextScreen {
 public:
  using Cells = ScreenCells;

  TextScreen();

  const Cell& At(int column, int row) const;
  const Cells& cells() const { return cells_; }

  void Put(int column, int row, Cell cell);
  void SetAttribute(int column, int row, Attribute attribute);
  // Writes `text` (code page 866) from the given cell to the right, cut at
  // the screen's right edge.
  void Write(int column, int row, std::string_view text, Attribute attribute);
  void Fill(ScreenRect rect, Cell cell);
  // Moves every row of `rect` up by one and fills its last row with `fill`.
  void ScrollUp(ScreenRect rect, Cell fill);

  // One row's characters, code page 866 bytes as they are.
  std::string RowBytes(int row) const;
  // The characters as UTF-8, 25 lines of 80 characters, each ended by '\n'.
  std::string DumpText() const;
  // The attributes, 25 lines of 80 two-digit hex numbers without separators.
  std::string DumpAttributes() const;

  friend bool operator==(const TextScreen&, const TextScreen&) = default;

 private:
  static bool OnScreen(int column, int row);
  static std::size_t IndexOf(int column, int row);

  Cells cells_;
};

// The cells of a rectangle, kept to be put back exactly where they came from.
class SavedArea {
 public:
  SavedArea(const TextScreen& screen, ScreenRect rect);

  void Restore(TextScreen& screen) const;
  ScreenRect rect() const { return rect_; }

 private:
  ScreenRect rect_;
  std::vector<Cell> cells_;
};

}  // namespace filtr
