// The part models of an analysis in words, as the summary, the Touchstone
// file and the SPICE netlist state them: nothing for constant Qs alone (the
// analysis heading gives those), else a line for the inductors, one for the
// capacitors and one for every element's own model, in the texts' language
// and encoding, without a leading blank.
#pragma once

#include <string>
#include <vector>

#include "analysis/buildability.hpp"
#include "analysis/part_models.hpp"
#include "analysis/part_ratings.hpp"
#include "design/built_ladder.hpp"
#include "model/design_state.hpp"
#include "outputs/summary_texts.hpp"

namespace filtr {

std::vector<std::string> PartModelLines(const texts::SummaryTexts& t, const DesignState& state,
                                        const PartModels& models);

// Which ladder an output shows, in the texts' language and encoding: "the
// designed values", "snapped to E12", "E12: capacitors at standard values,
// inductors solved", the same with ", the best neighbouring values" when
// optimised.
std::string LadderValuesText(const texts::SummaryTexts& t, const ExportedLadder& ladder);

// An element outside the values one can buy or wind, "L2 = 0.568 nH, below
// 1 nH", in the texts' language and encoding.
std::string ImpracticalValueText(const texts::SummaryTexts& t, const ImpracticalValue& value);

// A frequency of a part's model in MHz: three decimals from 1 MHz up,
// four significant digits below, which three decimals would round to 0.
std::string PartMHzText(Real hertz);

// A part's rating at a power, as the bill of materials and the KiCad sheet
// write it: a capacitor's voltage rating ("500 V", "above 30000 V"), an
// inductor's worst RMS current ("3.23 A RMS").
std::string RatingText(const ElementRating& rating);

// The span from lowHz to highHz in MHz, three decimals: "0.500 to 60.000 MHz".
std::string RangeText(const texts::SummaryTexts& t, Real lowHz, Real highHz);

}  // namespace filtr
