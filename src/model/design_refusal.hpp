// Why a design cannot be computed: the entered value (or the choice) to
// correct. The checks that find them are in synthesis/design_check.hpp; the
// dialogue and the batch command each say it in their own words.
#pragma once

#include <cstdint>

namespace filtr {

enum class DesignRefusal : std::uint8_t {
  NoFilterKind,        // the menu gave no design kind
  SectionCount,        // outside 2 to 20
  ZeroCutoff,          // lowpass, highpass
  ZeroLowerEdge,       // bandpass kinds
  UpperNotAboveLower,  // bandpass kinds
  ZeroRipple,          // Chebyshev
  ZeroLoad,
  ZeroSource,  // one-sided coupled-resonator bandpass
  ZeroQuality,
  ValuesOutOfRange,  // legal entries whose element values cannot be represented
};

}  // namespace filtr
