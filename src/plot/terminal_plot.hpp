// The response plot as text for the terminal: |S21| in dB of the plot's
// first curve (headed by its legend's text when it has its own) drawn in Unicode braille (2 × 4
// dots a character) on a chart 80 columns wide, with the levels on the left, the frequencies in MHz
// below and the cutoff or band edges marked ▲ on the frequency axis.
// UTF-8, every line ending in "\n".
#pragma once

#include <string>

#include "plot/response_plot.hpp"

namespace filtr {

inline constexpr int kTerminalPlotColumns = 80;

std::string TerminalPlot(const ResponsePlot& plot);

}  // namespace filtr
