// The character cells of the 80 x 25 text screen, as the terminal shows them.
//
// Each cell holds a code page 866 byte and a PC attribute byte (high four
// bits background, low four bits foreground). ScreenCells is the whole
// screen, row by row from the top-left corner; rows and columns are 1-based.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace filtr {

using Attribute = std::uint8_t;

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  unsigned char character = ' ';
  Attribute attribute = 0x07;

  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

using ScreenCells = std::array<Cell, kScreenColumns * kScreenRows>;

// The index of a cell on the screen; column and row must be on it.
constexpr std::size_t CellIndex(int column, int row) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
}

}  // namespace filtr
