// A DrawingPort that records every drawing call, with the pen and text style
// in force at that moment, as one readable line such as
//   Line(58,180,83,180) White Solid Normal
//   Text(40,175) Yellow SYSV Vertical 4 "Ck"
// so that tests compare what a drawing draws with what it should draw and
// print the difference legibly. Texts are recorded as UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "graphics/drawing_port.hpp"

namespace filtr {

enum class CallKind { Geometry, Text };

struct DrawCall {
  CallKind kind;
  std::string line;  // the readable form above
  LineStyle style;   // in force for geometry
  LineThickness thickness;
  Colour colour;
  int x = 0;  // first point of the call
  int y = 0;
  std::string text = {};  // UTF-8, texts only
};

class RecordingPort final : public DrawingPort {
 public:
  // Font numbers the port hands out, deliberately not 0 or 1 so a drawing that
  // does not ask for its font numbers is caught.
  static constexpr int kPlainFont = 7;
  static constexpr int kDecorativeFont = 9;

  int InstallUserFont(std::string_view name) override;
  void SetColor(Colour colour) override { colour_ = colour; }
  void SetLineStyle(LineStyle style, LineThickness thickness) override;
  void SetTextStyle(int font, TextDirection direction, int size) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) override;
  void OutTextXY(int x, int y, std::string_view text) override;

  const std::vector<DrawCall>& calls() const { return calls_; }
  std::vector<std::string> Lines() const;
  std::vector<std::string> Lines(CallKind kind) const;

 private:
  void AddGeometry(std::string call, int x, int y);

  Colour colour_ = Colour::White;
  LineStyle style_ = LineStyle::Solid;
  LineThickness thickness_ = LineThickness::Normal;
  int font_ = 0;
  TextDirection direction_ = TextDirection::Horizontal;
  int size_ = 0;
  std::vector<DrawCall> calls_;
};

std::string_view ColourName(Colour colour);

// The readable line of an expected call, in the form RecordingPort records.
std::string GeometryLine(std::string_view call, Colour colour, LineStyle style,
                         LineThickness thickness);
std::string TextLine(int x, int y, Colour colour, std::string_view fontName,
                     TextDirection direction, int size, std::string_view utf8Text);

// Success when both hold the same calls, in any order; otherwise the calls
// missing and the calls not expected.
::testing::AssertionResult SameCalls(std::vector<std::string> actual,
                                     std::vector<std::string> expected);

}  // namespace filtr
