#include "analysis/design_analysis.hpp"

namespace filtr {

DesignAnalysis::DesignAnalysis(const DesignState& state, QualityFactors quality)
    : quality_(quality) {
  count_ = VariantCount(state.filterKind);
  for (int v = 0; v < count_; ++v) {
    VariantAnalysis& a = variants_[v];
    a.variant = static_cast<Variant>(v + 1);
    a.network = LadderNetworkOf(state, a.variant);
    a.figures = MeasureFigures(state, LadderResponse(a.network, quality));
    a.check = CheckResponse(state, a.network);
  }
}

}  // namespace filtr
