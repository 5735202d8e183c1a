#include "plot/response_plot.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/two_port.hpp"
#include "base/units.hpp"
#include "graphics/embedded_images.hpp"
#include "graphics/font_registry.hpp"
#include "graphics/framebuffer_painter.hpp"
#include "graphics/stroke_text.hpp"
#include "plot/plot_texts.hpp"

namespace filtr {

namespace {

constexpr Real kDbStep = 10;
constexpr int kFrequencyTicks = 8;
constexpr int kDelayTicks = 5;
constexpr int kTextSize = 4;
constexpr int kTickLength = 4;
constexpr int kLabelGap = 6;

struct CurveStyle {
  CurveKind kind;
  CurveColours colours;
};

constexpr std::array kCurveStyles = {
    CurveStyle{
        .kind = CurveKind::Ideal,
        .colours = {.s21 = Colour::LightGreen, .s11 = Colour::Green, .delay = Colour::LightCyan}},
    CurveStyle{
        .kind = CurveKind::Standard,
        .colours = {.s21 = Colour::Yellow, .s11 = Colour::Brown, .delay = Colour::LightBlue}},
    CurveStyle{
        .kind = CurveKind::Lossy,
        .colours = {.s21 = Colour::LightRed, .s11 = Colour::Red, .delay = Colour::LightMagenta}},
    CurveStyle{
        .kind = CurveKind::Measured,
        .colours = {.s21 = Colour::White, .s11 = Colour::LightGray, .delay = Colour::LightCyan}},
};

constexpr Colour kFrameColour = Colour::LightGray;
constexpr Colour kGridColour = Colour::DarkGray;
constexpr Colour kMarkerColour = Colour::White;
constexpr Colour kTextColour = Colour::White;

// The legend: a row for |S21|, one for |S11| and one for the delay, a column
// for each curve.
struct LegendLayout {
  int firstRow = kLegendTop + 12;
  int rowStep = 16;
  int firstColumn = kPlotBox.left;
  int columnStep = 168;
  int sampleLength = 24;
};
constexpr LegendLayout kLegend{};
constexpr int kTitleTop = 14;

// The painter and the font, with text placed by its box.
class PlotPainter {
 public:
  explicit PlotPainter(Framebuffer& frame) : painter_(frame, fonts_) {
    fonts_.RegisterFont(SysvFontImage());
    font_ = painter_.InstallUserFont("SYSV");
    painter_.SetTextStyle(font_, TextDirection::Horizontal, kTextSize);
  }

  void Frame(Colour colour, const PixelBox& box) {
    painter_.SetColor(colour);
    painter_.SetLineStyle(LineStyle::Solid, LineThickness::Normal);
    painter_.Rectangle(box.left, box.top, box.right, box.bottom);
  }

  void Line(Colour colour, LineStyle style, int x1, int y1, int x2, int y2) {
    painter_.SetColor(colour);
    painter_.SetLineStyle(style, LineThickness::Normal);
    painter_.Line(x1, y1, x2, y2);
  }

  enum class Anchor : std::uint8_t { Left, Centre, Right };

  int TextWidth(std::string_view text) const { return BoxOf(text).width; }

  // Text whose box is vertically centred on y.
  void Text(int x, int y, std::string_view text, Anchor anchor, Colour colour = kTextColour) {
    const TextBox box = BoxOf(text);
    const int left = anchor == Anchor::Left     ? x
                     : anchor == Anchor::Centre ? x - box.width / 2
                                                : x - box.width;
    painter_.SetColor(colour);
    painter_.OutTextXY(left, y - box.height / 2, text);
  }

 private:
  TextBox BoxOf(std::string_view text) const {
    const StrokeFont* font = fonts_.Find(font_);
    return font ? TextBoxOf(*font, text, kTextSize) : TextBox{};
  }

  FontRegistry fonts_;
  FramebufferPainter painter_;
  int font_ = 0;
};

using Anchor = PlotPainter::Anchor;

// The grid lines and ticks of the frequencies; a label that would touch the
// one before it or the unit is left out, its tick kept.
void DrawFrequencyGrid(PlotPainter& p, const FrequencyAxis& x) {
  // The unit right of the labels' row, clear of the last label and the legend.
  constexpr int kUnitLeft = kPlotBox.right + 20;
  const Real step = x.TickStepMHz(kFrequencyTicks);
  int free = 0;  // the first pixel column a label may take
  for (const Real mhz : x.TicksMHz(kFrequencyTicks)) {
    const int column = x.XOf(mhz * kHertzPerMHz);
    p.Line(kGridColour, LineStyle::Dashed, column, kPlotBox.top, column, kPlotBox.bottom);
    p.Line(kFrameColour, LineStyle::Solid, column, kPlotBox.bottom, column,
           kPlotBox.bottom + kTickLength);
    const std::string label = TickText(mhz, step);
    const int width = p.TextWidth(label);
    const int left = column - width / 2;
    if (left < free || left + width + kLabelGap > kUnitLeft)
      continue;
    p.Text(column, kPlotBox.bottom + kTickLength + kLabelGap, label, Anchor::Centre);
    free = left + width + kLabelGap;
  }
  p.Text(kUnitLeft, kPlotBox.bottom + kTickLength + kLabelGap,
         std::string(texts::kPlotFrequencyUnit), Anchor::Left);
}

void DrawLevelGrid(PlotPainter& p, const LevelAxis& y, std::string_view title) {
  for (const Real db : y.Ticks(kDbStep)) {
    const int row = y.YOf(db);
    p.Line(kGridColour, LineStyle::Dashed, kPlotBox.left, row, kPlotBox.right, row);
    p.Line(kFrameColour, LineStyle::Solid, kPlotBox.left - kTickLength, row, kPlotBox.left, row);
    p.Text(kPlotBox.left - kTickLength - kLabelGap, row, TickText(db), Anchor::Right);
  }
  p.Text(kPlotBox.left, kTitleTop,
         title.empty() ? std::string(texts::kPlotLevelTitle) : std::string(title), Anchor::Left);
}

// The delay axis on the right: 0 at the bottom to a round value above the
// longest delay of the curves.
LevelAxis DelayAxisOf(const ResponsePlot& plot) {
  Real longest = 0;
  for (const ResponseCurve& curve : plot.curves) {
    for (const ResponsePoint& point : curve.points)
      longest = std::max(longest, point.groupDelaySeconds * kNanosecondsPerSecond);
  }
  // A picosecond keeps the axis a range when no curve has any delay.
  constexpr Real kLeastNs = 1e-3;
  const Real step = RoundStepAbove(std::max(longest, kLeastNs) / kDelayTicks);
  const Real top = std::max(step, step * std::ceil(longest / step));
  return LevelAxis(top, 0, kPlotBox.top, kPlotBox.bottom);
}

void DrawDelayAxis(PlotPainter& p, const LevelAxis& delay) {
  const Real step = RoundStepAbove(delay.highest() / kDelayTicks);
  for (const Real ns : delay.Ticks(step)) {
    const int row = delay.YOf(ns);
    p.Line(kFrameColour, LineStyle::Solid, kPlotBox.right, row, kPlotBox.right + kTickLength, row);
    p.Text(kPlotBox.right + kTickLength + kLabelGap, row, TickText(ns, step), Anchor::Left);
  }
  p.Text(kPlotBox.right, kTitleTop, std::string(texts::kPlotDelayTitle), Anchor::Right);
}

void DrawMarkers(PlotPainter& p, const ResponsePlot& plot, const FrequencyAxis& x) {
  for (int i = 0; i < plot.markerCount; ++i) {
    if (!x.Contains(plot.markerHertz[i]))
      continue;  // outside the sweep: not drawn at its edge
    const int column = x.XOf(plot.markerHertz[i]);
    p.Line(kMarkerColour, LineStyle::Dashed, column, kPlotBox.top, column, kPlotBox.bottom);
  }
}

// One quantity of a curve as connected line segments.
template <typename Level>
void DrawTrace(PlotPainter& p, Colour colour, const ResponseCurve& curve, const FrequencyAxis& x,
               const LevelAxis& y, Level level) {
  for (std::size_t i = 1; i < curve.points.size(); ++i) {
    const ResponsePoint& a = curve.points[i - 1];
    const ResponsePoint& b = curve.points[i];
    p.Line(colour, LineStyle::Solid, x.XOf(a.hertz), y.YOf(level(a)), x.XOf(b.hertz),
           y.YOf(level(b)));
  }
}

Real S21Db(const ResponsePoint& point) {
  return Decibels(point.s.s21);
}
Real S11Db(const ResponsePoint& point) {
  return Decibels(point.s.s11);
}
Real DelayNs(const ResponsePoint& point) {
  return point.groupDelaySeconds * kNanosecondsPerSecond;
}

void DrawLegendEntry(PlotPainter& p, int x, int row, Colour colour, const std::string& text) {
  const int y = kLegend.firstRow + row * kLegend.rowStep;
  p.Line(colour, LineStyle::Solid, x, y, x + kLegend.sampleLength, y);
  p.Text(x + kLegend.sampleLength + kLabelGap, y, text, Anchor::Left);
}

// A legend's text: the curve's own, else the quantity and the label.
std::string LegendText(const std::string& own, std::string_view quantity,
                       const std::string& label) {
  return own.empty() ? std::string(quantity) + " " + label : own;
}

// Where each curve's column of the legend starts: a column step apart, or
// farther where a long name needs it.
std::vector<int> LegendColumns(const PlotPainter& p, const ResponsePlot& plot) {
  std::vector<int> columns;
  int x = kLegend.firstColumn;
  for (const ResponseCurve& curve : plot.curves) {
    columns.push_back(x);
    int widest = 0;
    for (const std::string& text :
         {LegendText(curve.s21Legend, texts::kPlotS21.view(), curve.label),
          LegendText(curve.s11Legend, texts::kPlotS11.view(), curve.label),
          LegendText({}, texts::kPlotDelay.view(), curve.label)})
      widest = std::max(widest, p.TextWidth(text));
    x += std::max(kLegend.columnStep, kLegend.sampleLength + 3 * kLabelGap + widest);
  }
  return columns;
}

}  // namespace

CurveColours ColoursOf(CurveKind kind) {
  for (const CurveStyle& style : kCurveStyles) {
    if (style.kind == kind)
      return style.colours;
  }
  return kCurveStyles.front().colours;
}

FrequencyAxis FrequencyAxisOf(const ResponsePlot& plot) {
  return FrequencyAxis(plot.plan, kPlotBox.left, kPlotBox.right);
}

LevelAxis DecibelAxis() {
  return LevelAxis(kTopDb, kBottomDb, kPlotBox.top, kPlotBox.bottom);
}

void DrawResponsePlot(const ResponsePlot& plot, Framebuffer& frame) {
  PlotPainter p(frame);
  const FrequencyAxis x = FrequencyAxisOf(plot);
  const LevelAxis y = DecibelAxis();
  DrawFrequencyGrid(p, x);
  DrawLevelGrid(p, y, plot.levelTitle);
  DrawMarkers(p, plot, x);
  const LevelAxis delay = DelayAxisOf(plot);
  if (plot.delay == DelayAxis::Shown)
    DrawDelayAxis(p, delay);
  p.Frame(kFrameColour, kPlotBox);
  const std::vector<int> columns = LegendColumns(p, plot);
  // The curves in reverse, so that the ideal one lies on top.
  for (std::size_t c = plot.curves.size(); c-- > 0;) {
    const ResponseCurve& curve = plot.curves[c];
    const CurveColours colours = ColoursOf(curve.kind);
    if (curve.s11Shown)
      DrawTrace(p, colours.s11, curve, x, y, S11Db);
    if (plot.delay == DelayAxis::Shown)
      DrawTrace(p, colours.delay, curve, x, delay, DelayNs);
    DrawTrace(p, colours.s21, curve, x, y, S21Db);
    const int column = columns[c];
    DrawLegendEntry(p, column, 0, colours.s21,
                    LegendText(curve.s21Legend, texts::kPlotS21.view(), curve.label));
    if (curve.s11Shown)
      DrawLegendEntry(p, column, 1, colours.s11,
                      LegendText(curve.s11Legend, texts::kPlotS11.view(), curve.label));
    if (plot.delay == DelayAxis::Shown)
      DrawLegendEntry(p, column, 2, colours.delay,
                      LegendText({}, texts::kPlotDelay.view(), curve.label));
  }
}

OsStatus WriteResponsePlotPng(const ResponsePlot& plot, const std::filesystem::path& path) {
  Framebuffer frame;
  DrawResponsePlot(plot, frame);
  return WritePng(frame, path);
}

}  // namespace filtr
