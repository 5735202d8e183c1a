// The drawing operations that the schematics use, in the graphics library's
// own terms: a current colour, line style and text style, and operations that
// draw with them.
//
// The graphics library implements it over the 640 × 480 framebuffer; tests of
// the drawings implement it to record every call. Coordinates are pixels from
// the top-left corner, y downwards; text is code page 866.
#pragma once

#include <cstdint>
#include <string_view>

namespace filtr {

// The default 16-colour palette.
enum class Colour : std::uint8_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGray = 7,
  DarkGray = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15,
};

enum class LineStyle : std::uint8_t { Solid, Dashed };
enum class LineThickness : std::uint8_t { Normal = 1, Thick = 3 };
enum class TextDirection : std::uint8_t { Horizontal, Vertical };

class DrawingPort {
 public:
  virtual ~DrawingPort() = default;

  // The number of the stroke font registered under `name` ("SYSV", "RGOT"),
  // the same number for the same name every time.
  virtual int InstallUserFont(std::string_view name) = 0;

  virtual void SetColor(Colour colour) = 0;
  virtual void SetLineStyle(LineStyle style, LineThickness thickness) = 0;
  virtual void SetTextStyle(int font, TextDirection direction, int size) = 0;

  // A straight line; both end points are drawn.
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // The outline of the rectangle with these corners.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  // An elliptic arc centred (x, y) from startAngle to endAngle in degrees,
  // anticlockwise from +x with 90 pointing up the screen; 0 to 360 is whole.
  virtual void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) = 0;
  // Text with the top-left corner of its box at (x, y); vertical text reads
  // upwards and its box lies below and to the right of the point.
  virtual void OutTextXY(int x, int y, std::string_view text) = 0;
};

}  // namespace filtr
