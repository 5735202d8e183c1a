// What to change in a built filter whose parts a fit has found
// (ladder_fit.hpp): of the changes one can make to each part (a winding's
// turns, a capacitor swapped for a standard value or given one in parallel,
// a part set to its value), the fewest that bring the built ladder back
// within its targets. Each is judged by analysing the built ladder, every
// other part at its fitted value, with the change made: its deviation
// (standard_design.hpp's ResponseDeviation, with the fitted Qs).
//
// Every single change is tried first, then every pair of the best changes
// of the six parts they move most (two parts off the opposite ways make up
// for each other, and only both put back help); they are ranked by the
// deviation they leave. The plan is the singles that meet the targets, or
// when none does the best singles and pairs, those that meet first. Of a
// winding's changes the whole turns come before spreading them, when they
// meet the targets. A change meets
// the targets when it leaves at most `targetDb` (with a mask: 0, the mask
// met).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/standard_design.hpp"

namespace filtr {

enum class ChangeAction : std::uint8_t {
  Turns,     // rewind an inductor with `turns` turns
  Spread,    // spread or compress the turns to `value` (a turn is too coarse)
  Replace,   // put in a part of `value` instead
  Parallel,  // add a capacitor of `added` in parallel
};

struct PartEdit {
  ElementKind kind = ElementKind::Inductor;
  int number = 0;
  ChangeAction action = ChangeAction::Replace;
  Real value = 0;  // the part's value after the change, H or F
  int turns = 0;   // with Turns
  Real added = 0;  // with Parallel, F
  // With Turns and Spread: the turns of the core's AL the part's value is
  // now (a winding a turn short shows a whole number off its count).
  Real apparentTurns = 0;
};

struct PartChange {
  std::vector<PartEdit> edits;  // one or two
  Real deviationDb = 0;         // the built ladder's, with the change
  bool meets = false;
};

struct ChangePlan {
  Real builtDeviationDb = 0;  // the built ladder's as fitted
  Real targetDb = 0;
  std::vector<PartChange> changes;  // the best first: singles, then pairs
};

// `fitted` the built ladder with every part at its fitted value; `edits`
// the changes one can make, any number per part; at most `most` changes
// are kept.
ChangePlan PlanChanges(const ResponseDeviation& deviation, const LadderNetwork& fitted,
                       std::span<const PartEdit> edits, Real targetDb, std::size_t most = 6);

}  // namespace filtr
