// The output paths of `filtr design`, checked before anything is computed:
// each output a file of its own (two paths that name one file, through links
// or "." and "..", are refused), "-" for one text output at most and never
// for the PNG picture of the schematic, nor beside the JSON document, and no
// file name that begins with "-" (most likely the next option, the file name
// forgotten).
#pragma once

#include <optional>
#include <string>

#include "design/design_request.hpp"

namespace filtr {

// The message of the first problem, without the command's prefix.
std::optional<std::string> CheckOutputPaths(const OutputChoices& outputs);

}  // namespace filtr
