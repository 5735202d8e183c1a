#include "model/parameter_table.hpp"

namespace filtr {

const ParameterRow& ParameterOf(ParameterId id) {
  for (const ParameterRow& row : kParameterTable) {
    if (row.id == id)
      return row;
  }
  return kParameterTable[0];
}

bool IsRead(const ParameterRow& row, const DesignState& state) {
  switch (row.readWhen) {
    case ReadWhen::Always:
      return true;
    case ReadWhen::LowOrHighPass:
      return state.filterKind == FilterKind::LowPass || state.filterKind == FilterKind::HighPass;
    case ReadWhen::BandPass:
      return HasBandEdges(state.filterKind);
    case ReadWhen::Chebyshev:
      return state.responseKind == ResponseKind::Chebyshev ||
             state.responseKind == ResponseKind::Elliptic;
    case ReadWhen::OneSided:
      return state.termination == Termination::OneSided;
  }
  return false;
}

Real ValueOf(const ParameterRow& row, const DesignParameters& parameters) {
  return row.type == ParameterType::Integer ? parameters.*row.integer : parameters.*row.real;
}

Real DefaultOf(const ParameterRow& row) {
  return ValueOf(row, DesignParameters{});
}

}  // namespace filtr
