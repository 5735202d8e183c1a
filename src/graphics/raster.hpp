// Rasterisation of lines, rectangles and elliptic arcs into the framebuffer.
//
// Promises the drawings rely on: a line covers both of its end points; a
// three-pixel line adds one pixel on each side across its main direction, so
// it neither grows past its end points nor changes the other thickness; the
// dashed style repeats kDashOn pixels drawn and kDashOff left out, counted
// along the line from its first point. Arc angles are in degrees, counted
// anticlockwise from +x with 90 up the screen, and both end angles are drawn.
// Work is bounded by the screen, never by the size of the coordinates.
#pragma once

#include "graphics/drawing_port.hpp"
#include "graphics/framebuffer.hpp"

namespace filtr {

struct Pen {
  Colour colour = Colour::White;
  LineStyle style = LineStyle::Solid;
  LineThickness thickness = LineThickness::Normal;
};

// The dashed style: pixels drawn, then pixels skipped, along the line.
inline constexpr int kDashOn = 6;
inline constexpr int kDashOff = 4;

void DrawLine(Framebuffer& frame, int x1, int y1, int x2, int y2, const Pen& pen);

void DrawRectangle(Framebuffer& frame, int left, int top, int right, int bottom, const Pen& pen);

// An elliptic arc centred (x, y); 0 to 360 (or any span of 360 degrees or
// more) is the whole ellipse. The arc is always solid; a thick pen widens it.
void DrawEllipseArc(Framebuffer& frame, int x, int y, int startAngle, int endAngle, int xRadius,
                    int yRadius, const Pen& pen);

}  // namespace filtr
