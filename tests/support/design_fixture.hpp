// Designs for the analysis tests, synthesised the way a design cycle does.
#pragma once

#include <cstdint>
#include <string>

#include "model/design_state.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr::testing {

struct DesignCase {
  FilterKind kind = FilterKind::LowPass;
  ResponseKind response = ResponseKind::Butterworth;
  Termination termination = Termination::TwoSided;
  int n = 3;
  Real lowerMHz = 50;
  Real upperMHz = 80;
  Real sourceOhms = 1000;
  Real attenuationDb = 40;        // elliptic
  Real phaseErrorDegrees = 0.05;  // linear phase
};

inline DesignState Designed(const DesignCase& c) {
  DesignState s;
  s.filterKind = c.kind;
  s.responseKind = c.response;
  s.termination = c.termination;
  s.parameters.sectionCount = static_cast<std::int16_t>(c.n);
  s.parameters.lowerEdgeMHz = c.lowerMHz;
  s.parameters.upperEdgeMHz = c.upperMHz;
  s.parameters.sourceOhms = c.sourceOhms;
  s.response.attenuationDb = c.attenuationDb;
  s.response.phaseErrorDegrees = c.phaseErrorDegrees;
  Synthesize(s);
  return s;
}

inline std::string Describe(const DesignCase& c) {
  return "kind " + std::to_string(static_cast<int>(c.kind)) + ", response " +
         std::to_string(static_cast<int>(c.response)) + ", termination " +
         std::to_string(static_cast<int>(c.termination)) + ", n " + std::to_string(c.n);
}

}  // namespace filtr::testing
