// The drawing operations over a framebuffer: the graphics screen's own
// DrawingPort, with the library's current colour, line style and text style.
//
// The starting state is the one the drawings rely on: white, solid one-pixel
// lines, text in no font until SetTextStyle names one. Text in a font that is
// not loaded draws nothing.
#pragma once

#include <string_view>

#include "graphics/drawing_port.hpp"
#include "graphics/font_registry.hpp"
#include "graphics/framebuffer.hpp"
#include "graphics/raster.hpp"

namespace filtr {

class FramebufferPainter final : public DrawingPort {
 public:
  FramebufferPainter(Framebuffer& frame, FontRegistry& fonts) : frame_(frame), fonts_(fonts) {}

  // Back to the starting state, as InitGraph leaves it.
  void ResetState();

  int InstallUserFont(std::string_view name) override;
  void SetColor(Colour colour) override;
  void SetLineStyle(LineStyle style, LineThickness thickness) override;
  void SetTextStyle(int font, TextDirection direction, int size) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) override;
  void OutTextXY(int x, int y, std::string_view text) override;

 private:
  struct TextStyle {
    int font = 0;
    TextDirection direction = TextDirection::Horizontal;
    int size = 4;
  };

  Framebuffer& frame_;
  FontRegistry& fonts_;
  Pen pen_;
  TextStyle text_;
};

}  // namespace filtr
