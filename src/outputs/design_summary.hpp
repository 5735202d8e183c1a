// The readable summary of a batch design, UTF-8 text for standard output: the
// content of the report (header, the blocks of every variant, the loss
// estimate) followed by the analysed response of each variant: whether it can
// be built (its negative elements named), for a one-sided design the source
// it is made for and whether the entered one is such, the loss at the
// reference frequency, the −3 dB frequencies, the passband ripple (Chebyshev)
// or drop to the band edges (Butterworth), the stopband attenuation, the loss
// the finite Qs cause (the 4.343·Σg/Q estimate beside the exact figure it
// estimates, with the Qs and the frequency of both) and the self-check, from
// the source the ladder is made for and, where that is an ideal one, from the
// entered source; then, as the build analysis has them, each variant's
// standard values (ideal value, standard value, error) with the figures of
// the standard ladder beside the ideal ones, and the spread of the figures
// under the tolerance analysis. A figure that rounds to zero has no sign.
//
// The report's content is the report's own layout (report/report_layout.hpp)
// in the summary's wording: in Russian the lines of "filtr.txt" byte for
// byte, in English the same values in the same formats, line for line. With a stopband mask
// (--stopband), the report's content is followed by the order it asks for: whether the design's n
// was chosen for it or meets it, and the least n of every response.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/build_analysis.hpp"
#include "analysis/design_analysis.hpp"
#include "design/summary_language.hpp"
#include "outputs/summary_texts.hpp"
#include "synthesis/order_selection.hpp"

namespace filtr {

std::string DesignSummary(const DesignState& state, const DesignAnalysis& analysis,
                          const BuildAnalysis& build, SummaryLanguage language,
                          const std::optional<StopbandRequest>& stopband = std::nullopt);

// The table of the parts' ratings at a power, in the texts' encoding: each
// element's worst stresses and rating, the harmonic's, the notes and the
// warnings.
std::vector<std::string> RatingTableLines(const texts::SummaryTexts& t, const PowerSpec& power,
                                          std::span<const ElementRating> ratings);

// The table of inductors wound on a core, in the texts' encoding: the
// heading with the core's AL and spread, the turns and values, the wire of
// one layer with its length and the copper's Q at `designHertz`, and each
// winding's warnings.
std::vector<std::string> WindingTableLines(const texts::SummaryTexts& t, Real designHertz,
                                           const ToroidCore& core,
                                           std::span<const ElementWinding> windings);

}  // namespace filtr
