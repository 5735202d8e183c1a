// A branch of a ladder as the tree it is drawn as: an element, or members
// joined in series or in parallel. The branch's arms are its members, joined
// as the branch joins them; the elements of each arm are the arm's members,
// joined the other way. A group of one member is that member itself, so a
// single element is a leaf and a resonator one group of two leaves.
#pragma once

#include <vector>

#include "model/ladder_network.hpp"

namespace filtr {

struct BranchShape {
  const LadderElement* element = nullptr;  // a leaf; null for a group
  ArmJoin join = ArmJoin::Series;          // how a group's members are joined
  std::vector<BranchShape> members;
};

// The tree of `branch`, whose elements it points to.
BranchShape ShapeOf(const LadderBranch& branch);

}  // namespace filtr
