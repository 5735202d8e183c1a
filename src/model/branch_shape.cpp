#include "model/branch_shape.hpp"

#include <utility>

namespace filtr {

namespace {

BranchShape GroupOf(ArmJoin join, std::vector<BranchShape> members) {
  if (members.size() == 1)
    return std::move(members.front());
  return {.element = nullptr, .join = join, .members = std::move(members)};
}

}  // namespace

BranchShape ShapeOf(const LadderBranch& branch) {
  std::vector<BranchShape> arms;
  for (int arm = 0; arm < branch.ArmCount(); ++arm) {
    std::vector<BranchShape> elements;
    for (const LadderElement& element : branch.elements()) {
      if (element.arm == arm)
        elements.push_back({.element = &element, .join = ArmJoin::Series, .members = {}});
    }
    if (!elements.empty())
      arms.push_back(GroupOf(OtherJoin(branch.join), std::move(elements)));
  }
  return GroupOf(branch.join, std::move(arms));
}

}  // namespace filtr
