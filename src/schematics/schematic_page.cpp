#include "schematics/schematic_page.hpp"

#include <array>

#include "model/design_names.hpp"
#include "schematics/drawing_texts.hpp"

namespace filtr {

namespace {

struct FrameLine {
  Point from;
  Point to;
};

// The last pixel of the 640 × 480 screen.
constexpr int kRight = 639;
constexpr int kBottom = 479;

constexpr FrameLine kVerticalLine{.from = {370, 0}, .to = {370, kBottom}};
constexpr FrameLine kHorizontalLine{.from = {371, 240}, .to = {kRight, 240}};

struct Caption {
  std::string_view text;
  Point at;
};

constexpr std::array<Caption, 4> kCaptions{{
    {.text = texts::kCaptionVariant1, .at = {140, 252}},
    {.text = texts::kCaptionVariant2, .at = {140, 443}},
    {.text = texts::kVariant1, .at = {460, 2}},
    {.text = texts::kVariant2, .at = {460, 247}},
}};

void DrawFrameLine(DrawingPort& port, const FrameLine& line) {
  port.Line(line.from.x, line.from.y, line.to.x, line.to.y);
}

}  // namespace

void DrawFrame(DrawingPort& port, FrameKind kind) {
  port.SetColor(Colour::Blue);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Thick);
  DrawFrameLine(port, kVerticalLine);
  if (kind == FrameKind::TwoPanes)
    DrawFrameLine(port, kHorizontalLine);
}

void WriteTitle(DrawingPort& port, const SchematicFonts& fonts, Point at, std::string_view title) {
  WriteText(port, {.font = fonts.decorative, .colour = Colour::LightCyan}, at, title);
}

void WriteVariantCaptions(DrawingPort& port, const SchematicFonts& fonts) {
  for (const Caption& caption : kCaptions) {
    WriteText(port, {.font = fonts.plain, .colour = Colour::LightGreen}, caption.at, caption.text);
  }
}

void WriteFooter(DrawingPort& port, const SchematicFonts& fonts, Point at) {
  WriteText(port, {.font = fonts.plain, .colour = Colour::LightCyan}, at, texts::kFooter);
}

}  // namespace filtr
