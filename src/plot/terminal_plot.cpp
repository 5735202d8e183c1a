#include "plot/terminal_plot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/two_port.hpp"
#include "base/cp866.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "plot/plot_texts.hpp"

namespace filtr {

namespace {

constexpr int kLabelColumns = 7;  // "  -60 ┤"
constexpr int kChartColumns = kTerminalPlotColumns - kLabelColumns;
constexpr int kChartRows = 13;  // 0 to −60 dB, a label every 10 dB
constexpr int kDotsAcross = 2;
constexpr int kDotsDown = 4;
constexpr int kDotColumns = kChartColumns * kDotsAcross;
constexpr int kDotRows = kChartRows * kDotsDown;
constexpr int kLabelEveryRows = 2;
constexpr int kChartFrequencyTicks = 6;

// The bit of each dot of a braille cell, by row and column, from U+2800.
constexpr std::array<std::array<std::uint8_t, kDotsAcross>, kDotsDown> kBrailleBits = {{
    {0x01, 0x08},
    {0x02, 0x10},
    {0x04, 0x20},
    {0x40, 0x80},
}};
constexpr char32_t kBrailleBlank = 0x2800;

class DotGrid {
 public:
  void Set(int x, int y) {
    if (x >= 0 && x < kDotColumns && y >= 0 && y < kDotRows)
      cells_[y / kDotsDown][x / kDotsAcross] |= kBrailleBits[y % kDotsDown][x % kDotsAcross];
  }
  // The dots from (x1, y1) to (x2, y2), each column filled between the rows
  // the line passes, so that a steep skirt stays connected.
  void Segment(int x1, int y1, int x2, int y2) {
    if (x1 == x2) {
      for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        Set(x1, y);
      return;
    }
    int previous = y1;
    const int step = x2 > x1 ? 1 : -1;
    for (int x = x1; x != x2 + step; x += step) {
      const int y =
          static_cast<int>(std::lround(y1 + static_cast<Real>(y2 - y1) * (x - x1) / (x2 - x1)));
      for (int fill = std::min(previous, y); fill <= std::max(previous, y); ++fill)
        Set(x, fill);
      previous = y;
    }
  }
  char32_t Cell(int row, int column) const { return kBrailleBlank + cells_[row][column]; }

 private:
  std::array<std::array<std::uint8_t, kChartColumns>, kChartRows> cells_{};
};

int DotRowOf(Real db) {
  const Real fraction = (kTopDb - db) / (kTopDb - kBottomDb);
  if (!(fraction >= 0))
    return 0;
  return std::min(kDotRows - 1, static_cast<int>(std::lround(fraction * (kDotRows - 1))));
}

std::string LevelLabel(int row) {
  if (row % kLabelEveryRows != 0)
    return std::string(kLabelColumns - 1, ' ') + "\u2502";
  const Real db = kTopDb - (kTopDb - kBottomDb) * row / (kChartRows - 1);
  std::string label = TextFromReal(db, kLabelColumns - 2, 0) + " ";
  return label + "\u2524";
}

// The axis line under the chart, with ┬ at the ticks and ▲ at the markers,
// and the line of tick labels under it; a label that would touch the one
// before it is left out, its tick kept.
void AppendFrequencyAxis(std::string& out, const ResponsePlot& plot, const FrequencyAxis& x) {
  std::vector<char32_t> axis(kChartColumns, U'\u2500');
  std::string labels(kTerminalPlotColumns, ' ');
  const Real step = x.TickStepMHz(kChartFrequencyTicks);
  int free = 0;  // the first column a label may take
  for (const Real mhz : x.TicksMHz(kChartFrequencyTicks)) {
    const int column = x.XOf(mhz * kHertzPerMHz) / kDotsAcross;
    axis[column] = U'\u252C';
    const std::string text = TickText(mhz, step);
    const int width = static_cast<int>(text.size());
    if (width > kTerminalPlotColumns)
      continue;
    const int start =
        std::clamp(kLabelColumns + column - width / 2, 0, kTerminalPlotColumns - width);
    if (start < free)
      continue;
    labels.replace(static_cast<std::size_t>(start), text.size(), text);
    free = start + width + 1;
  }
  // A marker outside the sweep has no place on the axis.
  for (int i = 0; i < plot.markerCount; ++i) {
    if (x.Contains(plot.markerHertz[i]))
      axis[x.XOf(plot.markerHertz[i]) / kDotsAcross] = U'\u25B2';
  }
  out += std::string(kLabelColumns - 1, ' ') + "\u2514";
  for (const char32_t c : axis)
    AppendUtf8(out, c);
  out += "\n";
  while (!labels.empty() && labels.back() == ' ')
    labels.pop_back();
  out += labels + "\n";
}

}  // namespace

std::string TerminalPlot(const ResponsePlot& plot) {
  // The dots of the chart, one per column pair of the braille cells.
  const FrequencyAxis x(plot.plan, 0, kDotColumns - 1);
  DotGrid grid;
  if (!plot.curves.empty()) {
    const auto points = plot.curves.front().points;
    for (std::size_t i = 1; i < points.size(); ++i) {
      grid.Segment(x.XOf(points[i - 1].hertz), DotRowOf(Decibels(points[i - 1].s.s21)),
                   x.XOf(points[i].hertz), DotRowOf(Decibels(points[i].s.s21)));
    }
  }
  std::string out;
  if (!plot.curves.empty() && !plot.curves.front().s21Legend.empty()) {
    out = Utf8FromCp866(plot.curves.front().s21Legend);
  } else {
    out = Utf8FromCp866(texts::kPlotS21.view());
    if (!plot.curves.empty()) {
      out += ' ';
      out += Utf8FromCp866(plot.curves.front().label);
    }
  }
  out += ", dB\n";
  for (int row = 0; row < kChartRows; ++row) {
    out += LevelLabel(row);
    for (int column = 0; column < kChartColumns; ++column)
      AppendUtf8(out, grid.Cell(row, column));
    out += "\n";
  }
  AppendFrequencyAxis(out, plot, x);
  out +=
      std::string(kTerminalPlotColumns - 4, ' ') + Utf8FromCp866(texts::kPlotFrequencyUnit) + "\n";
  return out;
}

}  // namespace filtr
