/*
 * Paints boxes into the cells of a TextScreen, taking the right and bottom edges as part of the
 * box. Frame, header and shadow are separate passes; the header overwrites part of the top border,
 * so it has to follow the frame. ExplodeBox repeats the frame pass on growing rectangles and is
 * the one that presents the screen itself.
 */
#include "textui/box_painter.hpp"

#include <algorithm>

#include "textui/text_kit.hpp"

namespace filtr {

ScreenRect CoveredArea(ScreenRect box, Shadow shadow) {
  if (shadow == Shadow::On) {
    box.right += kShadowWidth;
    box.bottom += kShadowHeight;
  }
  // Clipped after the enlargement, so shadow cells beyond the screen edge are not counted.
  return ClipToScreen(box);
}

void DrawFrame(TextScreen& screen, ScreenRect box, const FrameChars& frame, Attribute attribute) {
  const auto edge = [&](unsigned char c) { return Cell{c, attribute}; };
  for (int column = box.left + 1; column < box.right; ++column) {
    screen.Put(column, box.top, edge(frame.horizontal));
    screen.Put(column, box.bottom, edge(frame.horizontal));
  }
  for (int row = box.top + 1; row < box.bottom; ++row) {
    screen.Put(box.left, row, edge(frame.vertical));
    screen.Put(box.right, row, edge(frame.vertical));
  }
  // Corners go last; in a box one row high the lower pair replaces the upper.
  screen.Put(box.left, box.top, edge(frame.upperLeft));
  screen.Put(box.right, box.top, edge(frame.upperRight));
  screen.Put(box.left, box.bottom, edge(frame.lowerLeft));
  screen.Put(box.right, box.bottom, edge(frame.lowerRight));
}

void DrawHeader(TextScreen& screen, ScreenRect box, std::string_view header, Attribute attribute) {
  header = header.substr(0, static_cast<std::size_t>(std::max(box.Width(), 0)));
  // An odd remainder goes to the right: 5 characters in a width of 20 leave 7 cells before and 8
  // after.
  const int column = box.left + (box.Width() - static_cast<int>(header.size())) / 2;
  screen.Write(column, box.top, header, attribute);
}

void DrawShadow(TextScreen& screen, ScreenRect box, Attribute attribute) {
  for (int row = box.top + kShadowHeight; row <= box.bottom + kShadowHeight; ++row) {
    for (int column = box.right + 1; column <= box.right + kShadowWidth; ++column)
      screen.SetAttribute(column, row, attribute);
  }
  for (int column = box.left + kShadowWidth; column <= box.right; ++column)
    screen.SetAttribute(column, box.bottom + kShadowHeight, attribute);
}

void ExplodeBox(TextKit& kit, ScreenRect box, const FrameChars& frame, Attribute frameAttribute,
                Attribute insideAttribute, ExplodeEffect effect) {
  // Each step moves every side one cell outwards until it reaches the box.
  const int halfWidth = (box.Width() - 1) / 2;
  const int halfHeight = (box.Height() - 1) / 2;
  // The longer half sets the pace: width 10 and height 4 give halves 4 and 1, so dx runs 1, 2, 3,
  // 4 and dy 0, 0, 0, 1. Without the 1, a 2 x 2 box would get no step and stay undrawn.
  const int steps = std::max({halfWidth, halfHeight, 1});
  const int centreColumn = box.left + halfWidth;
  const int centreRow = box.top + halfHeight;
  if (effect.sound == Sound::On)
    kit.Bell();
  for (int step = 1; step <= steps; ++step) {
    const int dx = halfWidth * step / steps;
    const int dy = halfHeight * step / steps;
    // The extra cell lets an even size reach its far edge; the min stops an odd one from passing
    // it.
    const ScreenRect grown{
        .left = centreColumn - dx,
        .top = centreRow - dy,
        .right = step == steps ? box.right : std::min(centreColumn + dx + 1, box.right),
        .bottom = step == steps ? box.bottom : std::min(centreRow + dy + 1, box.bottom),
    };
    DrawFrame(kit.screen(), grown, frame, frameAttribute);
    kit.screen().Fill({grown.left + 1, grown.top + 1, grown.right - 1, grown.bottom - 1},
                      {' ', insideAttribute});
    kit.Present();
    kit.Pause(effect.stepDelay);
  }
}

}  // namespace filtr
