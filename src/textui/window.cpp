/*
 * Checks a window's definition and keeps its own copy of the header, so the caller's text need not
 * outlive it.
 */
#include "textui/window.hpp"

namespace filtr {

Window::Window(const WindowSpec& definition)
    : spec_(definition), header_(definition.header), rect_(definition.rect) {
  spec_.header = {};
}

ScreenRect Window::inside() const {
  if (spec_.framed == Framed::No)
    return rect_;
  return {rect_.left + 1, rect_.top + 1, rect_.right - 1, rect_.bottom - 1};
}

std::optional<Window> WindowCreate(const WindowSpec& definition) {
  if (ClipToScreen(definition.rect) != definition.rect)
    return std::nullopt;
  // A frame takes two cells each way, so a framed window needs at least 3 by 3.
  const int frameCells = definition.framed == Framed::Yes ? 2 : 0;
  if (definition.rect.Width() <= frameCells || definition.rect.Height() <= frameCells)
    return std::nullopt;
  return Window(definition);
}

}  // namespace filtr
