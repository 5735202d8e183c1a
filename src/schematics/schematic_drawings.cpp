#include "schematics/schematic_drawings.hpp"

namespace filtr {

void DrawSchematic(const DesignState& state, DrawingPort& port) {
  switch (state.filterKind) {
    case FilterKind::LowPass:
      DrawLowPassSchematic(state, port);
      break;
    case FilterKind::HighPass:
      DrawHighPassSchematic(state, port);
      break;
    case FilterKind::BandPassPolynomial:
      DrawBandPassPolynomialSchematic(state, port);
      break;
    case FilterKind::BandPassQuasiPolynomial:
      DrawBandPassQuasiPolynomialSchematic(state, port);
      break;
    case FilterKind::BandStop:  // a ladder of the general synthesis: DrawLadder
      break;
  }
}

}  // namespace filtr
