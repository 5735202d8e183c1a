// The drawings painted into the real framebuffer with the program's fonts, for
// what only pixels show: the thickness and colour of the frame and the ground
// bars, the gaps of the dashed stretch between solid rail pieces, and that the
// texts stay on the screen, off the frame, and are clipped without harm.
#include <gtest/gtest.h>

#include "base/cp866.hpp"
#include "graphics/stroke_text.hpp"
#include "painted_schematic.hpp"
#include "recording_port.hpp"
#include "schematics/schematic_drawings.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

constexpr FilterKind kKinds[] = {FilterKind::LowPass, FilterKind::HighPass,
                                 FilterKind::BandPassPolynomial,
                                 FilterKind::BandPassQuasiPolynomial};

class SchematicPixelsTest : public ::testing::Test {
 protected:
  void Paint(FilterKind kind) { frame_ = PaintedSchematic(DefaultDesign(kind)); }
  Colour At(int x, int y) const { return frame_.At(x, y); }

  Framebuffer frame_;
};

TEST_F(SchematicPixelsTest, FrameLinesAreBlueAndThreePixelsThick) {
  // Drawn first, so this also shows that no text or line covers them.
  for (FilterKind kind :
       {FilterKind::LowPass, FilterKind::HighPass, FilterKind::BandPassPolynomial}) {
    Paint(kind);
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
      for (int x = 369; x <= 371; ++x)
        ASSERT_EQ(At(x, y), Colour::Blue) << x << "," << y;
      ASSERT_NE(At(368, y), Colour::Blue) << y;
    }
    for (int x = 372; x < Framebuffer::kWidth; ++x) {
      for (int y = 239; y <= 241; ++y)
        ASSERT_EQ(At(x, y), Colour::Blue) << x << "," << y;
      ASSERT_NE(At(x, 238), Colour::Blue) << x;
      ASSERT_NE(At(x, 242), Colour::Blue) << x;
    }
  }
}

TEST_F(SchematicPixelsTest, OnePaneDrawingHasOnlyTheVerticalFrameLine) {
  Paint(FilterKind::BandPassQuasiPolynomial);
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 369; x <= 371; ++x)
      ASSERT_EQ(At(x, y), Colour::Blue) << x << "," << y;
  }
  for (int x = 372; x < Framebuffer::kWidth; ++x)
    ASSERT_NE(At(x, 240), Colour::Blue) << x;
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
  for (int x = 158; x <= 212; ++x)
    (At(x, 115) == Colour::White ? lit : gaps) += 1;
  EXPECT_GT(lit, 20);
  EXPECT_GT(gaps, 10);
  for (int x = 144; x <= 157; ++x)
    EXPECT_EQ(At(x, 115), Colour::White) << x;
  for (int x = 214; x <= 230; ++x)
    EXPECT_EQ(At(x, 115), Colour::White) << x;
  for (int x = 158; x <= 212; ++x) {  // one pixel thin
    EXPECT_EQ(At(x, 114), Colour::Black) << x;
    EXPECT_EQ(At(x, 116), Colour::Black) << x;
  }
}

// The box of every text of a drawing, measured with the program's fonts.
struct DrawnText {
  std::string line;
  int left;
  int top;
  int right;  // exclusive
  int bottom;
};

std::vector<DrawnText> TextBoxes(const DesignState& state) {
  RecordingPort port;
  DrawSchematic(state, port);
  const FontRegistry fonts = ProgramFonts();
  FontRegistry names;  // the same numbering as `fonts`
  const int plain = names.InstallUserFont("SYSV").value_or(-1);
  const int decorative = names.InstallUserFont("RGOT").value_or(-1);
  std::vector<DrawnText> boxes;
  for (const DrawCall& call : port.calls()) {
    if (call.kind != CallKind::Text)
      continue;
    const bool title = call.line.find(" RGOT ") != std::string::npos;
    const StrokeFont* font = fonts.Find(title ? decorative : plain);
    EXPECT_NE(font, nullptr);
    if (font == nullptr)
      continue;
    const TextBox box = TextBoxOf(*font, Cp866FromUtf8(call.text).value_or(""), 4);
    const bool vertical = call.line.find(" Vertical ") != std::string::npos;
    const int width = vertical ? box.height : box.width;
    const int height = vertical ? box.width : box.height;
    boxes.push_back({call.line, call.x, call.y, call.x + width, call.y + height});
  }
  return boxes;
}

TEST(SchematicTextTest, TextsOfTypicalDesignsLieOnTheScreenAndOffTheFrame) {
  for (FilterKind kind : kKinds) {
    for (int n : {3, 20}) {
      DesignState state;
      state.filterKind = kind;
      state.parameters.sectionCount = static_cast<std::int16_t>(n);
      Synthesize(state);
      for (const DrawnText& t : TextBoxes(state)) {
        EXPECT_GE(t.left, 0) << t.line;
        EXPECT_GE(t.top, 0) << t.line;
        EXPECT_LE(t.right, Framebuffer::kWidth) << t.line;
        EXPECT_LE(t.bottom, Framebuffer::kHeight) << t.line;
        // Schematic texts stay left of the frame line, pane texts right of it.
        EXPECT_TRUE(t.right <= 369 || t.left >= 372) << t.line;
      }
    }
  }
}

TEST(SchematicTextTest, ValueRunningPastTheScreenEdgeIsClippedWithoutHarm) {
  DesignState state = DefaultDesign(FilterKind::LowPass);
  const Framebuffer normal = PaintedSchematic(state);
  state.tables.tabB[2] = 1e15;  // pane 1, row "L1 = ..." at (515, 40)
  const Framebuffer wide = PaintedSchematic(state);
  const int lineHeight = ProgramFonts().Find(FontRegistry::kFirstUserFont)->LineHeight();
  int changedInRow = 0;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      const bool inRow = x >= 515 && y >= 40 && y < 40 + lineHeight;
      if (inRow) {
        changedInRow += normal.At(x, y) != wide.At(x, y);
      } else {
        ASSERT_EQ(normal.At(x, y), wide.At(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_GT(changedInRow, 0);
  // The row reaches the last columns: the text went on until it was clipped.
  bool edgeLit = false;
  for (int y = 40; y < 40 + lineHeight; ++y) {
    for (int x = 632; x < Framebuffer::kWidth; ++x)
      edgeLit |= wide.At(x, y) != Colour::Black;
  }
  EXPECT_TRUE(edgeLit);
}

}  // namespace
}  // namespace filtr
