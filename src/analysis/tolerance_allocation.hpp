// Which parts need a tighter tolerance for a ladder's yield against a mask to
// reach a target: starting from the tolerances of the plan (every element at
// its percent, or its own), one element at a time is moved to the next
// tighter grade of kToleranceGrades (10, 5, 2, 1 %), each time the one whose
// move raises the yield most, until the yield reaches the target or no move
// raises it. The cheapest allocation is the one with the fewest and the least
// tight parts; this greedy search finds it step by step and lists the parts
// in the order it tightened them.
//
// Every yield is a whole tolerance analysis with the plan's trials and seed,
// so the search is deterministic and the allocation's yield is the one the
// tolerance analysis of the allocated plan gives.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/tolerance_analysis.hpp"

namespace filtr {

inline constexpr Real kToleranceGrades[] = {10, 5, 2, 1};

enum class AllocationStatus : std::uint8_t { Reached, NotReached };

struct TightenedPart {
  ElementKind kind = ElementKind::Inductor;
  int number = 0;
  Real percent = 0;  // its tolerance after the allocation
};

struct ToleranceAllocation {
  AllocationStatus status = AllocationStatus::NotReached;
  Real targetPercent = 0;
  Real startYieldPercent = 0;
  Real yieldPercent = 0;
  std::vector<TightenedPart> parts;  // in the order they were tightened
  std::vector<Real> elementPercent;  // every element's tolerance after it
};

// `trialPlan` with a mask.
ToleranceAllocation AllocateTolerances(const DesignState& state, const LadderNetwork& network,
                                       const ElementModels& models, const ToleranceSpec& trialPlan,
                                       Real targetYieldPercent);

}  // namespace filtr
