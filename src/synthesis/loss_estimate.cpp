#include "synthesis/loss_estimate.hpp"

namespace filtr {

namespace {

// 10 · log10(e) to four figures, the factor of the estimate.
constexpr Real kDbPerNeper = 4.343;

}  // namespace

void EstimateLoss(DesignState& state) {
  ScalarResults& r = state.results;
  r.approxLossDb = 0;
  if (static_cast<std::int32_t>(state.filterKind) > 2) {
    r.effectiveQ = state.parameters.resonatorQ * r.relativeBandwidth;
  } else {
    r.effectiveQ = state.parameters.resonatorQ;
  }
  for (int k = 1; k <= state.n(); ++k)
    r.approxLossDb = state.g[k] / r.effectiveQ + r.approxLossDb;
  r.approxLossDb = kDbPerNeper * r.approxLossDb;
}

}  // namespace filtr
