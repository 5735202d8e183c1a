// The analysis of a whole design: for each variant as it is built, its
// circuit, its response figures with the given quality factors, and the
// self-check of its lossless response against the asked one.
#pragma once

#include <array>
#include <span>

#include "analysis/ladder_network.hpp"
#include "analysis/response_figures.hpp"

namespace filtr {

struct VariantAnalysis {
  Variant variant = Variant::One;
  LadderNetwork network;
  ResponseFigures figures;
  ResponseCheck check;
};

class DesignAnalysis {
 public:
  // `state` after its synthesis.
  DesignAnalysis(const DesignState& state, QualityFactors quality);

  std::span<const VariantAnalysis> variants() const {
    return {variants_.data(), static_cast<std::size_t>(count_)};
  }
  QualityFactors quality() const { return quality_; }

 private:
  std::array<VariantAnalysis, 2> variants_{};
  int count_ = 0;
  QualityFactors quality_;
};

}  // namespace filtr
