#include "synthesis/synthesis.hpp"

#include "synthesis/bandpass_polynomial.hpp"
#include "synthesis/bandpass_quasi_polynomial.hpp"
#include "synthesis/general_synthesis.hpp"
#include "synthesis/ladder_scaling.hpp"
#include "synthesis/loss_estimate.hpp"
#include "synthesis/prototype.hpp"

namespace filtr {

void ScaleForKind(DesignState& state) {
  switch (state.filterKind) {
    case FilterKind::LowPass:
      ScaleLowPass(state);
      break;
    case FilterKind::HighPass:
      ScaleHighPass(state);
      break;
    case FilterKind::BandPassPolynomial:
      ScaleBandPassPolynomial(state);
      break;
    case FilterKind::BandPassQuasiPolynomial:
      ScaleBandPassQuasiPolynomial(state);
      break;
    case FilterKind::BandStop:  // only by the general synthesis
      break;
  }
}

SynthesisStatus Synthesize(DesignState& state) {
  state.general = {};
  if (UsesGeneralSynthesis(state))
    return SynthesizeGeneral(state);
  ComputePrototypeValues(state);
  ScaleForKind(state);
  EstimateLoss(state);
  return SynthesisStatus::Designed;
}

}  // namespace filtr
