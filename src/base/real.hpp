// The floating-point type of every computed and entered quantity.
//
// The results need about 11 significant decimal digits and are printed with
// one to six decimals, so IEEE double precision serves.
#pragma once

namespace filtr {

using Real = double;

}  // namespace filtr
