// The drawing primitives at the pixel level, through the DrawingPort the
// schematics use.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "graphics/framebuffer_painter.hpp"
#include "pixel_set.hpp"

namespace filtr {
namespace {

using testing::BoundsOf;
using testing::LitPixels;
using testing::PixelSet;
using testing::Shifted;

class RasterTest : public ::testing::Test {
 protected:
  Framebuffer frame;
  FontRegistry fonts;
  FramebufferPainter port{frame, fonts};
};

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
};

constexpr LineCase kLines[] = {
    {.name = "horizontal", .x1 = 10, .y1 = 20, .x2 = 30, .y2 = 20},
    {.name = "vertical", .x1 = 5, .y1 = 40, .x2 = 5, .y2 = 15},
    {.name = "shallow", .x1 = 0, .y1 = 0, .x2 = 10, .y2 = 4},
    {.name = "steep backwards", .x1 = 300, .y1 = 200, .x2 = 290, .y2 = 170},
    {.name = "diagonal", .x1 = 100, .y1 = 100, .x2 = 80, .y2 = 120},
    {.name = "point", .x1 = 7, .y1 = 7, .x2 = 7, .y2 = 7},
};

TEST_F(RasterTest, LineCoversBothEndsOnePixelPerStepNearTheIdealLine) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.name);
    frame.Clear();
    port.Line(c.x1, c.y1, c.x2, c.y2);
    const PixelSet lit = LitPixels(frame);
    EXPECT_TRUE(lit.contains({c.x1, c.y1}));
    EXPECT_TRUE(lit.contains({c.x2, c.y2}));
    const int dx = std::abs(c.x2 - c.x1);
    const int dy = std::abs(c.y2 - c.y1);
    EXPECT_EQ(static_cast<int>(lit.size()), std::max(dx, dy) + 1);
    const double length = std::hypot(dx, dy);
    for (const auto& [x, y] : lit) {
      // Distance from the ideal line, measured across the main direction:
      // never more than half a pixel.
      const double cross = (c.x2 - c.x1) * (y - c.y1) - (c.y2 - c.y1) * (x - c.x1);
      const double across = length == 0 ? 0 : std::abs(cross) / std::max(dx, dy);
      EXPECT_LE(across, 0.5) << x << "," << y;
    }
  }
}

TEST_F(RasterTest, ThickLineWidensAcrossItsDirectionOnly) {
  port.SetLineStyle(LineStyle::Solid, LineThickness::Thick);
  port.Line(88, 236, 111, 236);  // a ground bar at (100, 236)
  EXPECT_EQ(BoundsOf(LitPixels(frame)), (testing::Bounds{88, 235, 111, 237}));
  EXPECT_EQ(LitPixels(frame).size(), 24u * 3);

  frame.Clear();
  port.Line(370, 0, 370, 479);  // the frame's vertical line
  EXPECT_EQ(BoundsOf(LitPixels(frame)), (testing::Bounds{369, 0, 371, 479}));
  EXPECT_EQ(LitPixels(frame).size(), 480u * 3);
}

TEST_F(RasterTest, DashedLineLeavesRegularGapsOnTheSolidLine) {
  port.SetLineStyle(LineStyle::Dashed, LineThickness::Normal);
  port.Line(50, 115, 250, 115);
  const PixelSet dashed = LitPixels(frame);
  ASSERT_TRUE(dashed.contains({50, 115}));
  for (const auto& [x, y] : dashed)
    EXPECT_EQ(y, 115);
  // Runs of drawn and skipped pixels alternate with a fixed length.
  int runs = 0;
  for (int x = 51; x <= 250; ++x)
    runs += dashed.contains({x, 115}) != dashed.contains({x - 1, 115});
  EXPECT_GE(runs, 20);
  EXPECT_GT(dashed.size(), 201u / 3);
  EXPECT_LT(dashed.size(), 201u * 5 / 6);

  // A solid piece drawn over the mark shows solid.
  port.SetLineStyle(LineStyle::Solid, LineThickness::Normal);
  port.Line(100, 115, 150, 115);
  for (int x = 100; x <= 150; ++x)
    EXPECT_EQ(frame.At(x, 115), Colour::White) << x;
}

TEST_F(RasterTest, RectangleIsAnOutlineThroughItsCorners) {
  port.SetColor(Colour::Yellow);
  port.Rectangle(92, 50, 109, 94);  // the resistor at column 100, top row 50
  const PixelSet lit = LitPixels(frame);
  for (const testing::Point& corner : {testing::Point{92, 50}, {109, 50}, {92, 94}, {109, 94}})
    EXPECT_TRUE(lit.contains(corner));
  EXPECT_EQ(lit.size(), 2u * 18 + 2u * 45 - 4);
  EXPECT_EQ(frame.At(100, 70), Colour::Black);
  EXPECT_EQ(frame.At(92, 70), Colour::Yellow);
}

// Every point of the ideal curve has a lit pixel within one pixel, and every
// lit pixel lies within one pixel of the curve.
void ExpectTracesCircle(const PixelSet& lit, int cx, int cy, int radius, int fromDegree,
                        int toDegree) {
  for (int degree = fromDegree; degree <= toDegree; ++degree) {
    const double t = degree * std::acos(-1.0) / 180;
    const double x = cx + radius * std::cos(t);
    const double y = cy - radius * std::sin(t);
    bool near = false;
    for (const auto& [px, py] : lit)
      near = near || std::hypot(px - x, py - y) <= 1.0;
    EXPECT_TRUE(near) << "no pixel near " << degree << " degrees";
  }
  for (const auto& [px, py] : lit)
    EXPECT_NEAR(std::hypot(px - cx, py - cy), radius, 1.0) << px << "," << py;
}

TEST_F(RasterTest, HalfCircleBulgingLeftForTheShuntInductor) {
  port.Ellipse(200, 150, 90, 270, 8, 8);
  const PixelSet lit = LitPixels(frame);
  EXPECT_EQ(BoundsOf(lit), (testing::Bounds{192, 142, 200, 158}));
  EXPECT_TRUE(lit.contains({200, 142}));
  EXPECT_TRUE(lit.contains({200, 158}));
  EXPECT_TRUE(lit.contains({192, 150}));
  ExpectTracesCircle(lit, 200, 150, 8, 90, 270);
}

TEST_F(RasterTest, HalfCircleBulgingUpForTheSeriesInductor) {
  port.Ellipse(60, 114, 0, 180, 8, 8);  // rail row 115
  const PixelSet lit = LitPixels(frame);
  EXPECT_EQ(BoundsOf(lit), (testing::Bounds{52, 106, 68, 114}));
  EXPECT_TRUE(lit.contains({52, 114}));
  EXPECT_TRUE(lit.contains({68, 114}));
  EXPECT_TRUE(lit.contains({60, 106}));
  ExpectTracesCircle(lit, 60, 114, 8, 0, 180);
}

TEST_F(RasterTest, ThreeShuntHalfCirclesJoinTheWires) {
  // Shunt inductor in column 200 with first centre row 150 between rail 115
  // and ground 236: the coil and its wires form one unbroken path.
  port.Line(200, 115, 200, 141);
  for (int k = 0; k < 3; ++k)
    port.Ellipse(200, 150 + 16 * k, 90, 270, 8, 8);
  port.Line(200, 190, 200, 236);
  for (int y = 115; y <= 236; ++y) {
    bool rowLit = false;
    for (int x = 190; x <= 200; ++x)
      rowLit = rowLit || frame.At(x, y) != Colour::Black;
    EXPECT_TRUE(rowLit) << "gap at row " << y;
  }
}

TEST_F(RasterTest, FullCircleOfRadiusFifteen) {
  port.Ellipse(320, 240, 0, 360, 15, 15);
  const PixelSet lit = LitPixels(frame);
  EXPECT_EQ(BoundsOf(lit), (testing::Bounds{305, 225, 335, 255}));
  ExpectTracesCircle(lit, 320, 240, 15, 0, 360);
  // Symmetric about both axes.
  for (const auto& [x, y] : lit) {
    EXPECT_TRUE(lit.contains({640 - x, y}));
    EXPECT_TRUE(lit.contains({x, 480 - y}));
  }
}

TEST_F(RasterTest, ClippingKeepsTheVisiblePartExactly) {
  // The same shapes drawn half off the screen and wholly on it: the visible
  // pixels agree, and nothing is drawn for the parts outside.
  const auto draw = [&](int dx, int dy) {
    frame.Clear();
    port.Line(-20 + dx, -10 + dy, 40 + dx, 23 + dy);
    port.Ellipse(0 + dx, 0 + dy, 0, 360, 15, 15);
    port.Rectangle(-5 + dx, -5 + dy, 30 + dx, 12 + dy);
    return LitPixels(frame);
  };
  const PixelSet clipped = draw(0, 0);
  const PixelSet whole = draw(100, 100);
  PixelSet visible;
  for (const auto& [x, y] : whole) {
    if (x >= 100 && y >= 100)
      visible.insert({x - 100, y - 100});
  }
  EXPECT_EQ(clipped, visible);
}

TEST_F(RasterTest, ExtremeCoordinatesFinishAndDrawOnlyOnScreen) {
  port.SetLineStyle(LineStyle::Solid, LineThickness::Thick);
  port.Line(INT_MIN, 240, INT_MAX, 240);
  port.Line(639, INT_MIN, 639, INT_MAX);
  port.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  port.Ellipse(320, 240, 0, 360, INT_MAX, 5);
  port.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(frame.At(0, 240), Colour::White);
  EXPECT_EQ(frame.At(639, 0), Colour::White);
  EXPECT_EQ(frame.At(639, 479), Colour::White);
  EXPECT_EQ(frame.At(100, 100), Colour::White);
}

}  // namespace
}  // namespace filtr
