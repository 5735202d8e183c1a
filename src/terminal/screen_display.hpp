// Where the text kit shows its screen: the terminal, or nothing in tests.
//
// The kit calls Present whenever the user should see the screen as it is now:
// before it waits for a key and after every step of an opening effect. A
// display shows only what changed since the last call.
#pragma once

#include <cstdint>

#include "terminal/screen_cells.hpp"

namespace filtr {

struct Cursor {
  enum class Shape : std::uint8_t { Hidden, Insert, Overwrite };

  int column = 1;
  int row = 1;
  Shape shape = Shape::Insert;

  friend constexpr bool operator==(const Cursor&, const Cursor&) = default;
};

class ScreenDisplay {
 public:
  virtual ~ScreenDisplay() = default;

  virtual void Present(const ScreenCells& cells, const Cursor& cursor) = 0;
  // The audible signal of an opening box (the terminal bell).
  virtual void Bell() = 0;
};

}  // namespace filtr
