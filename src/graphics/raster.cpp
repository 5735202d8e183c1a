#include "graphics/raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace filtr {

namespace {

// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 Wide;

bool DashDraws(const Pen& pen, long long step) {
  return pen.style == LineStyle::Solid || step % (kDashOn + kDashOff) < kDashOn;
}

// The direction in which a line advances one pixel per step.
enum class MainAxis : std::uint8_t { X, Y };

// Plots a pixel of a line, widened across its main axis for a thick pen.
void PlotLinePixel(Framebuffer& frame, long long x, long long y, MainAxis axis, const Pen& pen) {
  frame.Plot(x, y, pen.colour);
  if (pen.thickness != LineThickness::Thick)
    return;
  if (axis == MainAxis::X) {
    frame.Plot(x, y - 1, pen.colour);
    frame.Plot(x, y + 1, pen.colour);
  } else {
    frame.Plot(x - 1, y, pen.colour);
    frame.Plot(x + 1, y, pen.colour);
  }
}

// The steps 0..count of a line whose main coordinate starts at `start` and
// moves by `direction` that land within [0, limit), widened by one pixel for
// the thick pen's sides.
struct StepRange {
  long long first = 0;
  long long last = -1;
};

StepRange VisibleSteps(long long start, int direction, long long count, long long limit) {
  constexpr long long kMargin = 1;
  long long first = 0;
  long long last = count;
  if (direction > 0) {
    first = std::max(first, -kMargin - start);
    last = std::min(last, limit - 1 + kMargin - start);
  } else {
    first = std::max(first, start - (limit - 1 + kMargin));
    last = std::min(last, start + kMargin);
  }
  return {first, last};
}

}  // namespace

void DrawLine(Framebuffer& frame, int x1, int y1, int x2, int y2, const Pen& pen) {
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  const long long adx = std::llabs(dx);
  const long long ady = std::llabs(dy);
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  const MainAxis axis = adx >= ady ? MainAxis::X : MainAxis::Y;
  const bool alongX = axis == MainAxis::X;
  const long long major = alongX ? adx : ady;
  const long long minor = alongX ? ady : adx;
  const StepRange steps = alongX ? VisibleSteps(x1, sx, major, Framebuffer::kWidth)
                                 : VisibleSteps(y1, sy, major, Framebuffer::kHeight);
  for (long long i = steps.first; i <= steps.last; ++i) {
    if (!DashDraws(pen, i))
      continue;
    // The minor coordinate nearest the ideal line, halves rounded toward the
    // second point; exact for both end points.
    const long long offset =
        major == 0 ? 0 : static_cast<long long>((Wide{2} * i * minor + major) / (Wide{2} * major));
    const long long x = alongX ? x1 + sx * i : x1 + sx * offset;
    const long long y = alongX ? y1 + sy * offset : y1 + sy * i;
    PlotLinePixel(frame, x, y, axis, pen);
  }
}

void DrawRectangle(Framebuffer& frame, int left, int top, int right, int bottom, const Pen& pen) {
  DrawLine(frame, left, top, right, top, pen);
  DrawLine(frame, right, top, right, bottom, pen);
  DrawLine(frame, right, bottom, left, bottom, pen);
  DrawLine(frame, left, bottom, left, top, pen);
}

namespace {

// The angular span of an arc, normalised so that 0 <= start < 360 and
// start <= end <= start + 360.
struct ArcSpan {
  double start = 0;
  double end = 360;

  bool Contains(double angle) const {
    return (angle >= start && angle <= end) || (angle + 360 >= start && angle + 360 <= end);
  }
};

ArcSpan SpanOf(int startAngle, int endAngle) {
  const long long start = ((static_cast<long long>(startAngle) % 360) + 360) % 360;
  const long long sweep = static_cast<long long>(endAngle) - startAngle;
  if (sweep >= 360 || sweep <= -360)
    return {0, 360};
  const long long end = start + ((sweep % 360) + 360) % 360;
  return {static_cast<double>(start), static_cast<double>(end)};
}

// The parametric angle of the offset (dx, dy) on an ellipse with these radii,
// in degrees from 0 to 360, 90 pointing up the screen.
double AngleOf(long long dx, long long dy, long long xRadius, long long yRadius) {
  const double angle = std::atan2(static_cast<double>(-dy) / static_cast<double>(yRadius),
                                  static_cast<double>(dx) / static_cast<double>(xRadius)) *
                       180.0 / std::numbers::pi;
  return angle < 0 ? angle + 360 : angle;
}

struct Arc {
  Framebuffer& frame;
  long long x;
  long long y;
  long long xRadius;
  long long yRadius;
  ArcSpan span;
  const Pen& pen;

  void PlotIfOnArc(long long dx, long long dy) const {
    if (!span.Contains(AngleOf(dx, dy, xRadius, yRadius)))
      return;
    const int reach = pen.thickness == LineThickness::Thick ? 1 : 0;
    for (int oy = -reach; oy <= reach; ++oy) {
      for (int ox = -reach; ox <= reach; ++ox)
        frame.Plot(x + dx + ox, y + dy + oy, pen.colour);
    }
  }
};

// The distance from the centre, along one axis, of the ellipse's point at
// offset `along` on the other axis, rounded to the nearest pixel.
long long Reach(long long along, long long alongRadius, long long acrossRadius) {
  const double t = static_cast<double>(along) / static_cast<double>(alongRadius);
  return std::llround(static_cast<double>(acrossRadius) * std::sqrt(std::max(0.0, 1.0 - t * t)));
}

}  // namespace

void DrawEllipseArc(Framebuffer& frame, int x, int y, int startAngle, int endAngle, int xRadius,
                    int yRadius, const Pen& pen) {
  const long long rx = std::llabs(static_cast<long long>(xRadius));
  const long long ry = std::llabs(static_cast<long long>(yRadius));
  if (rx == 0 || ry == 0) {
    // A degenerate ellipse is the segment it collapses to.
    DrawLine(frame, static_cast<int>(x - rx), static_cast<int>(y - ry), static_cast<int>(x + rx),
             static_cast<int>(y + ry), Pen{.colour = pen.colour, .thickness = pen.thickness});
    return;
  }
  const Arc arc{frame, x, y, rx, ry, SpanOf(startAngle, endAngle), pen};
  // One point per column and one per row, so that the curve has no gaps where
  // it is steep or flat; only the columns and rows on the screen are visited.
  const long long firstColumn = std::max(-rx, -1LL - x);
  const long long lastColumn = std::min(rx, static_cast<long long>(Framebuffer::kWidth) - x);
  for (long long dx = firstColumn; dx <= lastColumn; ++dx) {
    const long long dy = Reach(dx, rx, ry);
    arc.PlotIfOnArc(dx, -dy);
    arc.PlotIfOnArc(dx, dy);
  }
  const long long firstRow = std::max(-ry, -1LL - y);
  const long long lastRow = std::min(ry, static_cast<long long>(Framebuffer::kHeight) - y);
  for (long long dy = firstRow; dy <= lastRow; ++dy) {
    const long long dx = Reach(dy, ry, rx);
    arc.PlotIfOnArc(-dx, dy);
    arc.PlotIfOnArc(dx, dy);
  }
}

}  // namespace filtr
