#include "textui/window.hpp"

namespace filtr {

Window::Window(const WindowSpec& spec) : spec_(spec), header_(spec.header), rect_(spec.rect) {
  spec_.header = {};
}

ScreenRect Window::inside() const {
  if (spec_.framed == Framed::No)
    return rect_;
  return {rect_.left + 1, rect_.top + 1, rect_.right - 1, rect_.bottom - 1};
}

std::optional<Window> WindowCreate(const WindowSpec& spec) {
  if (ClipToScreen(spec.rect) != spec.rect)
    return std::nullopt;
  const int frameCells = spec.framed == Framed::Yes ? 2 : 0;
  if (spec.rect.Width() <= frameCells || spec.rect.Height() <= frameCells)
    return std::nullopt;
  return Window(spec);
}

}  // namespace filtr
