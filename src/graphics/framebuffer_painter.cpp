/*
 * Holds the current pen and text style and passes them with each drawing call to the raster and
 * stroke text functions, which draw into the shared framebuffer. The setters change only this
 * state, so they affect later calls and not what is already drawn. Fonts stay in the registry, and
 * the text style keeps just a number.
 */
#include "graphics/framebuffer_painter.hpp"

#include <algorithm>

#include "graphics/graph_status.hpp"
#include "graphics/stroke_text.hpp"

namespace filtr {

namespace {

// Sizes beyond these are not meaningful on a 640 × 480 screen.
constexpr int kSmallestTextSize = 1;
constexpr int kLargestTextSize = 10;

}  // namespace

// Leaves the picture and the registered fonts untouched.
void FramebufferPainter::ResetState() {
  pen_ = Pen{};
  text_ = TextStyle{};
}

int FramebufferPainter::InstallUserFont(std::string_view name) {
  // The port returns a plain int, so a full font table is reported as the Error status code in
  // place of a font number.
  return fonts_.InstallUserFont(name).value_or(static_cast<int>(GraphStatus::Error));
}

void FramebufferPainter::SetColor(Colour colour) {
  pen_.colour = colour;
}

void FramebufferPainter::SetLineStyle(LineStyle style, LineThickness thickness) {
  pen_.style = style;
  pen_.thickness = thickness;
}

void FramebufferPainter::SetTextStyle(int font, TextDirection direction, int size) {
  // Size 0 becomes 1 and size 25 becomes 10.
  text_ = {font, direction, std::clamp(size, kSmallestTextSize, kLargestTextSize)};
}

void FramebufferPainter::Line(int x1, int y1, int x2, int y2) {
  DrawLine(frame_, x1, y1, x2, y2, pen_);
}

void FramebufferPainter::Rectangle(int left, int top, int right, int bottom) {
  DrawRectangle(frame_, left, top, right, bottom, pen_);
}

void FramebufferPainter::Ellipse(int x, int y, int startAngle, int endAngle, int xRadius,
                                 int yRadius) {
  DrawEllipseArc(frame_, x, y, startAngle, endAngle, xRadius, yRadius, pen_);
}

void FramebufferPainter::OutTextXY(int x, int y, std::string_view text) {
  // The number is resolved at each call, so a font loaded after SetTextStyle is still found. The
  // initial font 0 lies below kFirstUserFont and finds nothing.
  if (const StrokeFont* font = fonts_.Find(text_.font))
    DrawText(frame_, *font, x, y, text, text_.direction, text_.size, pen_.colour);
}

}  // namespace filtr
