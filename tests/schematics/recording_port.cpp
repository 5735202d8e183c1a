#include "recording_port.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "base/cp866.hpp"

namespace filtr {

namespace {

std::string_view StyleName(LineStyle style) {
  return style == LineStyle::Solid ? "Solid" : "Dashed";
}

std::string_view ThicknessName(LineThickness thickness) {
  return thickness == LineThickness::Thick ? "Thick" : "Normal";
}

std::string_view DirectionName(TextDirection direction) {
  return direction == TextDirection::Vertical ? "Vertical" : "Horizontal";
}

std::string FontName(int font) {
  if (font == RecordingPort::kPlainFont)
    return "SYSV";
  if (font == RecordingPort::kDecorativeFont)
    return "RGOT";
  return "font" + std::to_string(font);
}

std::string Numbers(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) {
    if (!out.empty())
      out += ',';
    out += std::to_string(v);
  }
  return out;
}

}  // namespace

std::string_view ColourName(Colour colour) {
  constexpr std::string_view kNames[16] = {"Black",    "Blue",         "Green",      "Cyan",
                                           "Red",      "Magenta",      "Brown",      "LightGray",
                                           "DarkGray", "LightBlue",    "LightGreen", "LightCyan",
                                           "LightRed", "LightMagenta", "Yellow",     "White"};
  return kNames[static_cast<int>(colour) & 15];
}

std::string GeometryLine(std::string_view call, Colour colour, LineStyle style,
                         LineThickness thickness) {
  std::string line(call);
  line += ' ';
  line += ColourName(colour);
  line += ' ';
  line += StyleName(style);
  line += ' ';
  line += ThicknessName(thickness);
  return line;
}

std::string TextLine(int x, int y, Colour colour, std::string_view fontName,
                     TextDirection direction, int size, std::string_view utf8Text) {
  std::string line = "Text(" + Numbers({x, y}) + ") ";
  line += ColourName(colour);
  line += ' ';
  line += fontName;
  line += ' ';
  line += DirectionName(direction);
  line += ' ' + std::to_string(size) + " \"";
  line += utf8Text;
  line += '"';
  return line;
}

int RecordingPort::InstallUserFont(std::string_view name) {
  if (name == "SYSV")
    return kPlainFont;
  if (name == "RGOT")
    return kDecorativeFont;
  return -1;
}

void RecordingPort::SetLineStyle(LineStyle style, LineThickness thickness) {
  style_ = style;
  thickness_ = thickness;
}

void RecordingPort::SetTextStyle(int font, TextDirection direction, int size) {
  font_ = font;
  direction_ = direction;
  size_ = size;
}

void RecordingPort::AddGeometry(std::string call, int x, int y) {
  calls_.push_back({.kind = CallKind::Geometry,
                    .line = GeometryLine(call, colour_, style_, thickness_),
                    .style = style_,
                    .thickness = thickness_,
                    .colour = colour_,
                    .x = x,
                    .y = y});
}

void RecordingPort::Line(int x1, int y1, int x2, int y2) {
  AddGeometry("Line(" + Numbers({x1, y1, x2, y2}) + ")", x1, y1);
}

void RecordingPort::Rectangle(int left, int top, int right, int bottom) {
  AddGeometry("Rectangle(" + Numbers({left, top, right, bottom}) + ")", left, top);
}

void RecordingPort::Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  AddGeometry("Ellipse(" + Numbers({x, y, startAngle, endAngle, xRadius, yRadius}) + ")", x, y);
}

void RecordingPort::OutTextXY(int x, int y, std::string_view text) {
  std::string utf8 = Utf8FromCp866(text);
  std::string line = TextLine(x, y, colour_, FontName(font_), direction_, size_, utf8);
  calls_.push_back({.kind = CallKind::Text,
                    .line = std::move(line),
                    .style = style_,
                    .thickness = thickness_,
                    .colour = colour_,
                    .x = x,
                    .y = y,
                    .text = std::move(utf8)});
}

std::vector<std::string> RecordingPort::Lines() const {
  std::vector<std::string> lines;
  for (const DrawCall& call : calls_)
    lines.push_back(call.line);
  return lines;
}

std::vector<std::string> RecordingPort::Lines(CallKind kind) const {
  std::vector<std::string> lines;
  for (const DrawCall& call : calls_) {
    if (call.kind == kind)
      lines.push_back(call.line);
  }
  return lines;
}

::testing::AssertionResult SameCalls(std::vector<std::string> actual,
                                     std::vector<std::string> expected) {
  std::sort(actual.begin(), actual.end());
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> missing;
  std::vector<std::string> unexpected;
  std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                      std::back_inserter(missing));
  std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      std::back_inserter(unexpected));
  if (missing.empty() && unexpected.empty())
    return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  for (const std::string& line : missing)
    failure << "\n  missing:    " << line;
  for (const std::string& line : unexpected)
    failure << "\n  unexpected: " << line;
  return failure;
}

}  // namespace filtr
