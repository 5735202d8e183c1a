// The source a ladder is made for, and whether the entered source is one.
//
// A two-sided ladder is made for its own terminations. A one-sided prototype
// assumes an ideal source at the element-n end, its g[n+1] infinite: after a
// shunt branch that infinite termination is a resistance, an ideal current
// source, and the ladder suits a source of high resistance; after a series
// branch it is a conductance, an ideal voltage source, and the ladder suits a
// source of low resistance. The coupled-resonator ladder scales its end
// coupling to the entered source resistance, so it is made for that source.
//
// The entered source of a one-sided design is of high resistance when it is
// above the load resistance and of low resistance when it is below it.
#pragma once

#include <cstdint>

#include "analysis/response_figures.hpp"
#include "synthesis/design_ladder.hpp"

namespace filtr {

// Terminations for a two-sided or coupled-resonator ladder, else the ideal
// source of its one-sided prototype.
CheckSource IntendedSourceOf(const DesignState& state, const LadderNetwork& network);

enum class SourceFit : std::uint8_t { Suits, DoesNotSuit };

// Whether the network's own source resistance is of the kind `intended` is an
// ideal one of; a ladder made for its terminations suits them.
SourceFit EnteredSourceFit(const LadderNetwork& network, CheckSource intended);

}  // namespace filtr
