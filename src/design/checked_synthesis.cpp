#include "design/checked_synthesis.hpp"

#include "base/concat.hpp"
#include "base/cp866.hpp"
#include "design/choice_names.hpp"
#include "model/refusal_texts.hpp"
#include "synthesis/design_check.hpp"
#include "synthesis/general_synthesis.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {

namespace {

std::string SynthesisFailure(const DesignState& state, SynthesisStatus status) {
  const std::string response(NameOf(kResponseNames, state.responseKind));
  if (status == SynthesisStatus::NoTransferFunction) {
    return Concat("the ", response,
                  " response cannot be computed for n = ", std::to_string(state.n()),
                  " with these values");
  }
  if (status == SynthesisStatus::PrecisionLost) {
    const bool elliptic = state.responseKind == ResponseKind::Elliptic;
    return Concat("the ladder of this ", response, " response loses the precision of its values ",
                  "at n = ", std::to_string(state.n()), ": take fewer sections",
                  elliptic ? " or less attenuation" : "");
  }
  return Concat("no ladder of positive elements realises this ", response, " response");
}

}  // namespace

std::optional<std::string> CheckAndSynthesize(DesignState& state) {
  if (const auto refusal = CheckDesign(state))
    return Utf8FromCp866(RefusalText(*refusal));
  if (const SynthesisStatus status = Synthesize(state); status != SynthesisStatus::Designed)
    return SynthesisFailure(state, status);
  return std::nullopt;
}

}  // namespace filtr
