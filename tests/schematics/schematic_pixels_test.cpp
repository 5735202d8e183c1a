// The drawings painted into the real framebuffer, for what only pixels show:
// the thickness and colour of the frame and the ground bars, and the gaps of
// the dashed stretch between solid rail pieces.
#include <gtest/gtest.h>

#include "graphics/font_registry.hpp"
#include "graphics/framebuffer.hpp"
#include "graphics/framebuffer_painter.hpp"
#include "schematics/schematic_drawings.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

class SchematicPixelsTest : public ::testing::Test {
 protected:
  void Paint(FilterKind kind) {
    DesignState state;
    state.filterKind = kind;
    Synthesize(state);
    FramebufferPainter painter(frame_, fonts_);
    DrawSchematic(state, painter);
  }

  Colour At(int x, int y) const { return frame_.At(x, y); }

  Framebuffer frame_;
  FontRegistry fonts_;
};

TEST_F(SchematicPixelsTest, FrameLinesAreBlueAndThreePixelsThick) {
  Paint(FilterKind::LowPass);
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 369; x <= 371; ++x)
      EXPECT_EQ(At(x, y), Colour::Blue) << x << "," << y;
    EXPECT_EQ(At(368, y), Colour::Black) << y;
  }
  for (int x = 372; x < Framebuffer::kWidth; ++x) {
    for (int y = 239; y <= 241; ++y)
      EXPECT_EQ(At(x, y), Colour::Blue) << x << "," << y;
    EXPECT_EQ(At(x, 238), Colour::Black) << x;
    EXPECT_EQ(At(x, 242), Colour::Black) << x;
  }
}

TEST_F(SchematicPixelsTest, OnePaneDrawingHasNoHorizontalFrameLine) {
  Paint(FilterKind::BandPassQuasiPolynomial);
  for (int y = 0; y < Framebuffer::kHeight; ++y)
    EXPECT_EQ(At(370, y), Colour::Blue) << y;
  for (int x = 372; x < Framebuffer::kWidth; ++x)
    EXPECT_EQ(At(x, 240), Colour::Black) << x;
}

TEST_F(SchematicPixelsTest, GroundBarIsWhiteAndThreePixelsThick) {
  // The lowpass capacitor C1 of variant 1 stands in column 296 on ground row
  // 236: its bar runs from 284 to 307.
  Paint(FilterKind::LowPass);
  for (int x = 284; x <= 307; ++x) {
    for (int y = 235; y <= 237; ++y)
      EXPECT_EQ(At(x, y), Colour::White) << x << "," << y;
    if (x == 296)
      continue;  // the capacitor's wire comes down here
    EXPECT_EQ(At(x, 234), Colour::Black) << x;
    EXPECT_EQ(At(x, 238), Colour::Black) << x;
  }
  EXPECT_EQ(At(283, 236), Colour::Black);
  EXPECT_EQ(At(308, 236), Colour::Black);
}

TEST_F(SchematicPixelsTest, DashedStretchHasGapsAndTheSolidPiecesNone) {
  // Lowpass variant 1: solid 144 to 157 and 214 to 230, dashed between.
  Paint(FilterKind::LowPass);
  int lit = 0;
  int gaps = 0;
  for (int x = 158; x <= 212; ++x) {
    (At(x, 115) == Colour::White ? lit : gaps) += 1;
  }
  EXPECT_GT(lit, 20);
  EXPECT_GT(gaps, 10);
  for (int x = 144; x <= 157; ++x)
    EXPECT_EQ(At(x, 115), Colour::White) << x;
  for (int x = 214; x <= 230; ++x)
    EXPECT_EQ(At(x, 115), Colour::White) << x;
  // The dashes are one pixel thin.
  for (int x = 158; x <= 212; ++x) {
    EXPECT_EQ(At(x, 114), Colour::Black) << x;
    EXPECT_EQ(At(x, 116), Colour::Black) << x;
  }
}

}  // namespace
}  // namespace filtr
