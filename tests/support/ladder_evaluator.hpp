// An independent check of designed ladders for the tests: the transducer loss
// of a chain of series and shunt branches between a source and a load
// resistance, from the chain's ABCD matrix.
//
// It knows nothing of how the program numbers or stores its elements; a test
// builds the chain from the element values as the ladder is wired.
#pragma once

#include <complex>
#include <vector>

namespace filtr::testing {

struct Branch {
  enum class Placement { Series, Shunt };
  // A resonator's L and C are in series in a series branch and in parallel in
  // a shunt branch, as they are wired in a ladder.
  enum class Circuit { Inductor, Capacitor, Resonator };
  Placement placement;
  Circuit circuit;
  double nanohenries = 0;
  double picofarads = 0;
};

// Branches in order from the source end to the load end.
using Chain = std::vector<Branch>;

// The loss in dB of the chain between a source of resistance `sourceOhms` and
// a load `loadOhms`, against the power the source could deliver to a matched
// load, at frequency `hertz`.
double TransducerLossDb(const Chain& chain, double sourceOhms, double loadOhms, double hertz);

}  // namespace filtr::testing
