// The records of a ladder, with the description of every field
// (outputs/result_fields.hpp): its elements under the report's names and its
// branches from the load end. A value is in nH or pF in the JSON (under
// "nanohenries" or "picofarads") and in H or F in Python.
#pragma once

#include "model/ladder_network.hpp"
#include "outputs/result_fields.hpp"

namespace filtr {

// "Element".
ResultFields<LadderElement> ElementFields();
// "Branch"; composite: the elements.
ResultFields<LadderBranch> BranchFields();

}  // namespace filtr
