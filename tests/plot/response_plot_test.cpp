// The response plots: the picture's size and layout, where its curves are
// drawn, and the terminal chart.
#include "plot/response_plot.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/two_port.hpp"
#include "base/units.hpp"
#include "plot/terminal_plot.hpp"
#include "synthesis/design_ladder.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

const Real kHalfPowerDb = 10 * std::log10(2.0);

// The default design (a 50 MHz Butterworth lowpass, n = 3) swept lossless
// from 5 to 200 MHz, plotted as the ideal curve with its cutoff marked.
class ResponsePlotTest : public ::testing::Test {
 protected:
  ResponsePlotTest() {
    Synthesize(state_);
    table_.Compute(LadderResponse(LadderNetworkOf(state_, Variant::One), kLossless));
    plot_.plan = table_.plan();
    plot_.curves.push_back({.kind = CurveKind::Ideal,
                            .points = table_.points(),
                            .label = "ideal",
                            .s21Legend = {},
                            .s11Legend = {},
                            .s11Shown = true});
    plot_.markerHertz[0] = cutoffHz_;
    plot_.markerCount = 1;
  }

  Framebuffer Drawn() const {
    Framebuffer frame;
    DrawResponsePlot(plot_, frame);
    return frame;
  }

  DesignState state_;
  Real cutoffHz_ = state_.parameters.cutoffMHz * kHertzPerMHz;
  ResponseTable table_{SweepPlan{.startMHz = 5, .stopMHz = 200, .points = 401}};
  ResponsePlot plot_;
};

// The rows of a column that show a colour.
std::vector<int> RowsOf(const Framebuffer& frame, int x, Colour colour) {
  std::vector<int> rows;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    if (frame.At(x, y) == colour)
      rows.push_back(y);
  }
  return rows;
}

bool Inside(int x, int y, const PixelBox& box) {
  return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

TEST_F(ResponsePlotTest, PngHasTheScreensSize) {
  const auto path =
      std::filesystem::temp_directory_path() / ("filtr_plot_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(WriteResponsePlotPng(plot_, path).ok());
  std::ifstream in(path, std::ios::binary);
  const std::string png(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(path);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // IHDR: width and height, big-endian, after the chunk's length and type.
  const auto u32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(u32(16), static_cast<unsigned>(Framebuffer::kWidth));
  EXPECT_EQ(u32(20), static_cast<unsigned>(Framebuffer::kHeight));
}

// A curve far outside the levels and the sweep (+40 dB, −300 dB, beyond the
// stop frequency) still lies inside the plot area; only the legend's sample
// shows its colour elsewhere.
TEST_F(ResponsePlotTest, CurvesLieInsideThePlotArea) {
  std::vector<ResponsePoint> wild(table_.points().begin(), table_.points().end());
  for (std::size_t i = 0; i < wild.size(); ++i) {
    wild[i].s.s21 = i % 2 == 0 ? Complex(100) : Complex(1e-15);
    wild[i].s.s11 = Complex(1e-20);
    wild[i].groupDelaySeconds = i % 3 == 0 ? -1.0 : 1e-6;
    wild[i].hertz *= i % 5 == 0 ? 10.0 : 1.0;
  }
  plot_.curves = {{.kind = CurveKind::Lossy,
                   .points = wild,
                   .label = "wild",
                   .s21Legend = {},
                   .s11Legend = {},
                   .s11Shown = true}};
  plot_.delay = DelayAxis::Shown;
  const Framebuffer frame = Drawn();
  const CurveColours colours = ColoursOf(CurveKind::Lossy);
  int drawn = 0;
  for (int y = 0; y < kLegendTop; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      const Colour c = frame.At(x, y);
      if (c == colours.s21 || c == colours.s11 || c == colours.delay) {
        ++drawn;
        EXPECT_TRUE(Inside(x, y, kPlotBox)) << x << ", " << y;
      }
    }
  }
  EXPECT_GT(drawn, 100);
}

// The −3 dB point of the Butterworth lowpass is drawn at the cutoff's column,
// and the curve is above it left of the cutoff and below it right of it.
TEST_F(ResponsePlotTest, HalfPowerPointIsDrawnAtTheCutoff) {
  const Framebuffer frame = Drawn();
  const Colour s21 = ColoursOf(CurveKind::Ideal).s21;
  const FrequencyAxis x = FrequencyAxisOf(plot_);
  const LevelAxis y = DecibelAxis();
  const int halfPowerRow = y.YOf(-kHalfPowerDb);
  const std::vector<int> atCutoff = RowsOf(frame, x.XOf(cutoffHz_), s21);
  ASSERT_FALSE(atCutoff.empty());
  for (const int row : atCutoff)
    EXPECT_LE(std::abs(row - halfPowerRow), 1) << row;
  const std::vector<int> before = RowsOf(frame, x.XOf(0.8 * cutoffHz_), s21);
  const std::vector<int> after = RowsOf(frame, x.XOf(1.25 * cutoffHz_), s21);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_LT(before.back(), halfPowerRow - 1);
  EXPECT_GT(after.front(), halfPowerRow + 1);
}

TEST_F(ResponsePlotTest, AxesMapTheSweepAndTheLevelsOntoTheBox) {
  const FrequencyAxis x = FrequencyAxisOf(plot_);
  EXPECT_EQ(x.XOf(5e6), kPlotBox.left);
  EXPECT_EQ(x.XOf(200e6), kPlotBox.right);
  EXPECT_EQ(x.XOf(1e12), kPlotBox.right);
  EXPECT_EQ(x.XOf(102.5e6), (kPlotBox.left + kPlotBox.right) / 2);
  const std::vector<Real> ticks = x.TicksMHz(8);
  EXPECT_EQ(ticks, (std::vector<Real>{50, 100, 150, 200}));
  const LevelAxis y = DecibelAxis();
  EXPECT_EQ(y.YOf(kTopDb), kPlotBox.top);
  EXPECT_EQ(y.YOf(kBottomDb), kPlotBox.bottom);
  EXPECT_EQ(y.YOf(-1000), kPlotBox.bottom);
  EXPECT_EQ(y.YOf(std::nan("")), kPlotBox.bottom);
  EXPECT_EQ(y.Ticks(10).size(), 7u);
  const FrequencyAxis log(
      SweepPlan{.startMHz = 3, .stopMHz = 300, .points = 2, .scale = SweepScale::Logarithmic}, 0,
      100);
  EXPECT_EQ(log.XOf(30e6), 50);
  EXPECT_EQ(log.TicksMHz(8), (std::vector<Real>{5, 10, 20, 50, 100, 200}));
  EXPECT_EQ(TickText(50), "50");
  EXPECT_EQ(TickText(12.5), "12.5");
  EXPECT_EQ(TickText(0.25), "0.25");
  EXPECT_EQ(TickText(-60), "-60");
  EXPECT_EQ(RoundStepAbove(0.3), 0.5);
  EXPECT_EQ(RoundStepAbove(12), 20);
  EXPECT_EQ(RoundStepAbove(60), 100);
}

// Counts UTF-8 code points.
std::size_t Width(const std::string& line) {
  std::size_t count = 0;
  for (const char c : line)
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST_F(ResponsePlotTest, TerminalPlotIsEightyColumnsOfBraille) {
  const std::string text = TerminalPlot(plot_);
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  ASSERT_GT(lines.size(), 10u);
  std::size_t chartLines = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(Width(line), static_cast<std::size_t>(kTerminalPlotColumns)) << line;
    if (line.find("\u2800") != std::string::npos) {
      ++chartLines;
      EXPECT_EQ(Width(line), static_cast<std::size_t>(kTerminalPlotColumns)) << line;
    }
  }
  EXPECT_GE(chartLines, 10u);
  // The passband at 0 dB fills the top row's first cells with dots.
  const std::string& top = lines[1];
  EXPECT_EQ(top.find("0 \u2524"), 4u);
  const std::size_t chart = top.find("\u2524") + 3;
  EXPECT_NE(top.substr(chart, 3), "\u2800") << "a blank cell at the passband";
  EXPECT_NE(top.find("\u2800", chart), std::string::npos) << "no blank cell beyond the cutoff";
  // The cutoff marker sits on the axis line.
  const auto axis = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("\u2514") != std::string::npos;
  });
  ASSERT_NE(axis, lines.end());
  EXPECT_NE(axis->find("\u25B2"), std::string::npos);
}

// A cutoff outside the plotted sweep is drawn nowhere, not at the edge the
// axis clamps it to: the picture and the chart are those without a marker.
// Whether two pictures are the same, pixel for pixel.
bool SamePicture(const Framebuffer& a, const Framebuffer& b) {
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    if (!std::ranges::equal(a.Row(y), b.Row(y)))
      return false;
  }
  return true;
}

TEST_F(ResponsePlotTest, AMarkerOutsideTheSweepIsNotDrawn) {
  plot_.markerCount = 0;
  const Framebuffer unmarked = Drawn();
  const std::string unmarkedChart = TerminalPlot(plot_);
  plot_.markerCount = 1;
  ASSERT_FALSE(SamePicture(Drawn(), unmarked)) << "the cutoff inside the sweep is drawn";
  for (const Real outside : {2e6, 300e6}) {
    plot_.markerHertz[0] = outside;
    EXPECT_TRUE(SamePicture(Drawn(), unmarked)) << outside << " Hz";
    EXPECT_EQ(TerminalPlot(plot_), unmarkedChart) << outside << " Hz";
  }
}

// Labels for ticks of any size and spacing: fixed point with the decimals of
// the step, an exponent beyond 1e-4 to 1e7.
TEST(TickLabelTest, EveryValueAndStepIsWrittenReadably) {
  EXPECT_EQ(TickText(1e80), "1e+80");
  EXPECT_EQ(TickText(2.5e79), "2.5e+79");
  EXPECT_EQ(TickText(5e-7), "5e-07");
  EXPECT_EQ(TickText(0.0001), "0.0001");
  EXPECT_EQ(TickText(10000000), "1e+07");
  EXPECT_EQ(TickText(9999999), "9999999");
  EXPECT_EQ(TickText(0), "0");
  EXPECT_EQ(TickText(5000.0000002, 2e-7), "5000.0000002");
  EXPECT_EQ(TickText(150, 50), "150");
  EXPECT_EQ(TickText(1.0000000002e80, 2e70), "1.0000000002e+80");
  EXPECT_EQ(TickText(4e-300, 1e-300), "4e-300");
  // Ticks computed as k · step carry rounding; the step's decimals still come out.
  EXPECT_EQ(TickText(24999999999.0 * 2e-7, 2e-7), "4999.9999998");
  EXPECT_EQ(TickText(25000000000.0 * 2e-7, 2e-7), "5000.0000000");
  EXPECT_EQ(TickText(0.05 * 3, 0.05), "0.15");
  // A linear axis steps by a round value; a logarithmic one shows each tick's own.
  const SweepPlan narrow{.startMHz = 1000, .stopMHz = 1000.001, .points = 50};
  EXPECT_EQ(FrequencyAxis(narrow, 0, 100).TickStepMHz(6), 0.0002);
  const SweepPlan wide{.startMHz = 1, .stopMHz = 1e3, .scale = SweepScale::Logarithmic};
  EXPECT_EQ(FrequencyAxis(wide, 0, 100).TickStepMHz(6), 0);
}

// A logarithmic axis over more decades than ticks keeps powers of ten only,
// spaced so that about `count` remain.
TEST(TickLabelTest, WideLogarithmicAxesTickPowersOfTen) {
  const FrequencyAxis x(
      SweepPlan{.startMHz = 1, .stopMHz = 1e80, .points = 50, .scale = SweepScale::Logarithmic}, 0,
      100);
  const std::vector<Real> ticks = x.TicksMHz(6);
  ASSERT_GE(ticks.size(), 5u);
  EXPECT_LE(ticks.size(), 7u);
  for (const Real tick : ticks)
    EXPECT_NEAR(std::log10(tick), std::round(std::log10(tick)), 1e-12) << tick;
}

// The numbers of a label line, left to right.
std::vector<Real> NumbersOf(const std::string& line) {
  std::vector<Real> numbers;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    char* end = nullptr;
    numbers.push_back(std::strtod(word.c_str(), &end));
    EXPECT_EQ(*end, '\0') << "not a number: " << word;
  }
  return numbers;
}

// The terminal chart of any sweep the command accepts, however wide, narrow,
// large or small its frequencies: eighty columns, and below the axis at
// least two labels, apart, each a number within the sweep, rising from left
// to right.
TEST_F(ResponsePlotTest, TerminalPlotLabelsAnySweep) {
  const SweepPlan kPlans[] = {
      {.startMHz = 1, .stopMHz = 1e80, .points = 50},
      {.startMHz = 1, .stopMHz = 1e80, .points = 50, .scale = SweepScale::Logarithmic},
      {.startMHz = 1000, .stopMHz = 1000.001, .points = 50},
      {.startMHz = 4999.99999995, .stopMHz = 5000.00000005, .points = 41},
      {.startMHz = 1e-301, .stopMHz = 4e-300, .points = 401},
      {.startMHz = 2.3e-314, .stopMHz = 1.7e302, .points = 9},
      {.startMHz = 1e-150, .stopMHz = 1e150, .points = 9, .scale = SweepScale::Logarithmic},
      {.startMHz = 2.3e-314, .stopMHz = 1e-300, .points = 9, .scale = SweepScale::Logarithmic},
      {.startMHz = 3, .stopMHz = 300, .points = 101, .scale = SweepScale::Logarithmic},
  };
  for (const SweepPlan& plan : kPlans) {
    std::ostringstream name;
    name << plan.startMHz << " to " << plan.stopMHz << " MHz";
    SCOPED_TRACE(name.str());
    ResponseTable table(plan);
    table.Compute(LadderResponse(LadderNetworkOf(state_, Variant::One), kLossless));
    plot_.plan = plan;
    plot_.curves = {{.kind = CurveKind::Ideal,
                     .points = table.points(),
                     .label = "ideal",
                     .s21Legend = {},
                     .s11Legend = {},
                     .s11Shown = true}};
    std::string text;
    ASSERT_NO_THROW(text = TerminalPlot(plot_));
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      EXPECT_LE(Width(line), static_cast<std::size_t>(kTerminalPlotColumns)) << line;
      lines.push_back(line);
    }
    const auto axis = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("\u2514") != std::string::npos;
    });
    ASSERT_NE(axis, lines.end());
    ASSERT_NE(axis + 1, lines.end());
    const std::vector<Real> labels = NumbersOf(*(axis + 1));
    ASSERT_GE(labels.size(), 2u) << *(axis + 1);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const Real slack = (plan.stopMHz - plan.startMHz) * 1e-6;
      EXPECT_GE(labels[i], plan.startMHz - slack) << *(axis + 1);
      EXPECT_LE(labels[i], plan.stopMHz + slack) << *(axis + 1);
      if (i > 0) {
        EXPECT_GT(labels[i], labels[i - 1]) << *(axis + 1);
      }
    }
  }
}

}  // namespace
}  // namespace filtr
