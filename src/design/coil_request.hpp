// How an inductor is to be wound, as the options and the parts file write
// it: "toroid:CORE" (a core of the table, "T50-2", "FT37-61"),
// "air:DIAMETER_MM" (an air-core coil on a form of that diameter, 1 to
// 200 mm) or "auto" (analysis/inductor_choice.hpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/inductor_choice.hpp"

namespace filtr {

struct CoilRequestOutcome {
  std::optional<std::string> problem;  // what is wrong, after `where` and ": "
  CoilRequest coil;
};

// `where` names the option in the messages ("--inductors: no core T50-3 in
// the table, which holds ..."); empty, the message is the problem alone.
CoilRequestOutcome ReadCoilRequest(std::string_view text, std::string_view where);

// The core names of the table, by size: "T25, T37, ... of mixes 2, 6, ...;
// FT37, ... of mixes 43, 61, 67".
std::string CoreList();

}  // namespace filtr
