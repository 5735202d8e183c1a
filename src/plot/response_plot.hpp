// The picture of a ladder's response: |S21| and |S11| in dB against frequency
// in MHz, and the group delay of S21 on a second axis when asked, over a grid
// with labelled axes and the cutoff or the band edges marked.
//
// Up to three curves share the plot, each in its own colours and named in
// the legend: the ideal values without losses, the standard values (E
// series) without losses, and the ideal values with the analysis' Qs; or a
// fit's measurement, nominal ladder and fitted ladder; or a three-port's
// transmissions, each curve's |S21| standing for one of them. The
// plot is drawn with the graphics library's operations and stroke font on
// the 640 × 480 graphics screen, so that the PNG picture is the same as the
// schematics'.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "analysis/frequency_sweep.hpp"
#include "graphics/drawing_port.hpp"
#include "graphics/framebuffer.hpp"
#include "graphics/png_writer.hpp"
#include "plot/plot_axes.hpp"

namespace filtr {

enum class CurveKind : std::uint8_t { Ideal, Standard, Lossy, Measured };
enum class DelayAxis : std::uint8_t { Hidden, Shown };

struct ResponseCurve {
  CurveKind kind = CurveKind::Ideal;
  std::span<const ResponsePoint> points;  // kept alive by the caller
  std::string label;                      // code page 866, for the legend
  // The legend's texts of its |S21| and |S11| in place of the quantity and
  // the label ("|S31| highpass"); empty: those. Its |S11| drawn or not.
  std::string s21Legend;
  std::string s11Legend;
  bool s11Shown = true;
};

struct ResponsePlot {
  SweepPlan plan;
  std::vector<ResponseCurve> curves;
  std::array<Real, 2> markerHertz{};  // the cutoff, or the band edges
  int markerCount = 0;
  DelayAxis delay = DelayAxis::Hidden;
  std::string levelTitle;  // above the level axis; empty: "|S21|, |S11|, dB"
};

// The colours of a curve: |S21|, |S11| and the delay.
struct CurveColours {
  Colour s21;
  Colour s11;
  Colour delay;
};
CurveColours ColoursOf(CurveKind kind);

// Where the plot lies on the screen and the levels its axes span.
inline constexpr PixelBox kPlotBox{.left = 72, .top = 44, .right = 568, .bottom = 384};
// The legend lies below kLegendTop, under the frequency labels.
inline constexpr int kLegendTop = 396;
inline constexpr Real kTopDb = 0;
inline constexpr Real kBottomDb = -60;

FrequencyAxis FrequencyAxisOf(const ResponsePlot& plot);
LevelAxis DecibelAxis();

// Draws the plot on the screen, whose background is black.
void DrawResponsePlot(const ResponsePlot& plot, Framebuffer& frame);

OsStatus WriteResponsePlotPng(const ResponsePlot& plot, const std::filesystem::path& path);

}  // namespace filtr
