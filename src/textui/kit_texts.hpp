// The text kit's own message, shown by a numeric field for a value it refuses.
#pragma once

#include "base/cp866.hpp"

namespace filtr::texts {

inline constexpr Cp866String kInvalidNumber{"Invalid number. Press any key..."};

}  // namespace filtr::texts
