// The circuit of one variant of a designed filter (model/ladder_network.hpp),
// read after its synthesis.
//
// For the four kinds of the interactive program the topology follows the kind
// and the variant: lowpass and highpass ladders alternate single shunt and
// series elements, the polynomial bandpass alternates shunt and series
// resonators, and the coupled-resonator bandpass joins shunt resonators by
// series coupling capacitors, whose infinite end couplings of a narrow-band
// design are direct connections. A design of the general synthesis (another
// response, or a bandstop) is its ladder as synthesised.
#pragma once

#include "model/design_state.hpp"
#include "model/ladder_network.hpp"
#include "synthesis/ladder_variant.hpp"

namespace filtr {

LadderNetwork LadderNetworkOf(const DesignState& state, Variant variant);

}  // namespace filtr
