#include "design/design_run.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "design/checked_synthesis.hpp"
#include "design/choice_names.hpp"
#include "design/part_options.hpp"
#include "design/prepared_analysis.hpp"
#include "model/element_name.hpp"
#include "synthesis/coupled_resonator_form.hpp"
#include "synthesis/general_synthesis.hpp"
#include "synthesis/response_table.hpp"

namespace filtr {

namespace {

// The values besides n that shape the response, for the refusal's advice.
std::string_view ShapingOptions(const ResponseRow& row) {
  switch (row.reads) {
    case ResponseReads::PhaseError:
      return " or a smaller --phase-error";
    case ResponseReads::RippleAndAttenuation:
      return " or another --ripple or --attenuation";
    case ResponseReads::Ripple:
      return " or another --ripple";
    case ResponseReads::Order:
      break;
  }
  return "";
}

// How far the check found the ladder from its response: the check point
// farthest from what was asked, or the transfer function where that is
// farther.
std::string Departure(const ResponseCheck& c) {
  const EdgeCheck* worst = nullptr;
  const auto consider = [&worst](std::span<const EdgeCheck> points) {
    for (const EdgeCheck& p : points) {
      if (worst == nullptr ||
          std::abs(p.foundDb - p.expectedDb) > std::abs(worst->foundDb - worst->expectedDb))
        worst = &p;
    }
  };
  consider(std::span(c.edges).first(c.edgeCount));
  consider(std::span(c.stopband).first(c.stopbandCount));
  const Real pointDb = worst ? std::abs(worst->foundDb - worst->expectedDb) : 0;
  if (c.transferDeviationDb && *c.transferDeviationDb > pointDb)
    return Concat(SignificantText(*c.transferDeviationDb, 3), " dB from its transfer function");
  if (worst == nullptr)
    return "its ripple differs";
  return Concat(SignificantText(worst->foundDb, 3), " dB at ",
                SignificantText(worst->hertz / kHertzPerMHz, 6), " MHz where ",
                SignificantText(worst->expectedDb, 3), " dB is asked");
}

// A ladder of the general synthesis is exact: one whose lossless response
// departs from what was asked (a transfer function no passive ladder between
// these terminations realises, or one beyond the precision of the synthesis)
// is no design, and is refused rather than printed as one. The
// coupled-resonator ladders are narrowband approximations, which their
// check judges and --refine mends.
std::optional<std::string> UnfaithfulLadder(const DesignState& state,
                                            const DesignAnalysis& analysis) {
  if (!UsesGeneralSynthesis(state) || state.filterKind == FilterKind::BandPassQuasiPolynomial)
    return std::nullopt;
  for (const VariantAnalysis& v : analysis.variants()) {
    if (v.check.Agrees())
      continue;
    const ResponseRow& row = ResponseRowOf(state.responseKind);
    return Concat("--sections: n = ", std::to_string(state.n()), " gives no ", row.name,
                  " ladder that meets its response (", Departure(v.check), "); try another n",
                  ShapingOptions(row));
  }
  return std::nullopt;
}

// How far a part of one's own may be from its design value before its
// measurement is taken for another part's: the tolerance of a hand-wound
// coil or a capacitor of the common grades. The analysis refuses
// --tolerance with a measured part, so no asked tolerance stands in.
constexpr Real kMeasuredPartTolerance = 0.10;

// A measured part's value at the design's own frequency (or the nearest the
// measurement reaches): L = X/ω of an inductor, C = −1/(ω·X) of a
// capacitor; not above 0 when its reactance has the other sign.
Real MeasuredValue(const MeasuredPart& part, ElementKind kind, Real hertz) {
  const Real omega = kRadPerSecondPerHertz * hertz;
  const Real reactance = part.ImpedanceAt(omega).value.imag();
  return kind == ElementKind::Inductor ? reactance / omega : -1 / (omega * reactance);
}

// Each measured part farther from the element it stands for than a part may
// be off (the README's coil of 1669 nH given for L2 of both variants, where
// variant 2's is 2224.7 nH): a warning naming both values.
std::vector<std::string> MeasuredPartWarnings(const DesignState& state,
                                              const DesignAnalysis& analysis) {
  std::vector<std::string> warnings;
  const bool two = analysis.variants().size() > 1;
  for (const VariantAnalysis& v : analysis.variants()) {
    const ElementModels& models = analysis.models().For(v.variant);
    for (const LadderBranch& b : v.network.branches()) {
      for (const LadderElement& e : b.elements()) {
        const PartModel& model = models.Of(e);
        if (!model.measured || !std::isfinite(e.value))
          continue;
        const MeasuredPart& part = *model.measured;
        const Real hertz = std::clamp(QReferenceHertz(state), part.lowHertz(), part.highHertz());
        const Real measured = MeasuredValue(part, e.kind, hertz);
        const Real off = std::abs(measured / e.value - 1);
        if (measured > 0 && off <= kMeasuredPartTolerance)
          continue;
        const bool inductor = e.kind == ElementKind::Inductor;
        const Real units = inductor ? kNanoPerUnit : kPicoPerUnit;
        const char* unit = inductor ? " nH" : " pF";
        const std::string name =
            Concat(two ? Concat("variant ", std::to_string(static_cast<int>(v.variant)), ", ")
                       : std::string(),
                   ElementName(e.kind, e.number));
        const std::string at = Concat(" at ", FixedText(hertz / kHertzPerMHz, 3), " MHz");
        warnings.push_back(
            measured > 0 ? Concat("warning: ", name, ": the measured part (", part.source(),
                                  ") is ", SignificantText(measured * units, 5), unit, at, ", ",
                                  FixedText(100 * off, 1), " % from the design's ",
                                  SignificantText(e.value * units, 5), unit, ", more than the ",
                                  FixedText(100 * kMeasuredPartTolerance, 0),
                                  " % a part may be off; measure the part it stands for")
                         : Concat("warning: ", name, ": the measured part (", part.source(),
                                  ") is ", inductor ? "a capacitance" : "an inductance", at,
                                  ", not the ", SignificantText(e.value * units, 5), unit,
                                  " it stands for; measure the part it stands for"));
      }
    }
  }
  return warnings;
}

}  // namespace

const VariantAnalysis& DesignRun::VariantOf(Variant variant) const {
  return analysis.variants()[static_cast<std::size_t>(variant) - 1];
}

const VariantBuild& DesignRun::BuildOf(Variant variant) const {
  return build.variants()[static_cast<std::size_t>(variant) - 1];
}

DesignRunOutcome RunDesign(const DesignRequest& request) {
  if (request.threePort)
    return {.refusal =
                "--kind: a diplexer or absorptive filter is designed by `filtr design` "
                "alone; a ladder file and a fit take a two-port ladder",
            .run = std::nullopt};
  DesignState state = request.state;
  if (auto refusal = CheckAndSynthesize(state, request.language))
    return {.refusal = std::move(refusal), .run = std::nullopt};
  PreparedAnalysis prepared = PrepareAnalysis(request, state);
  if (prepared.refusal)
    return {.refusal = std::move(prepared.refusal), .run = std::nullopt};
  std::vector<std::string> warnings;
  if (prepared.warning)
    warnings.push_back(std::move(*prepared.warning));
  DesignAnalysis analysis =
      request.ladder ? DesignAnalysis(state, prepared.models, std::span(&*request.ladder, 1))
                     : DesignAnalysis(state, prepared.models, request.refine);
  if (request.resonatorHenries && !request.ladder) {
    const CoupledFormOutcome form = CoupledResonatorsOfInductance(state, *request.resonatorHenries);
    if (!form.ladder)
      return {.refusal = form.problem, .run = std::nullopt};
    analysis = DesignAnalysis(state, prepared.models, std::span(&*form.ladder, 1),
                              LadderOrigin::ChosenInductance);
  }
  if (auto refusal = request.ladder ? std::nullopt : UnfaithfulLadder(state, analysis))
    return {.refusal = std::move(refusal), .run = std::nullopt};
  if (request.stopband)
    analysis.MeasureAt(request.stopband->mask.stopbandMHz * kHertzPerMHz);
  for (std::string& warning : MeasuredPartWarnings(state, analysis))
    warnings.push_back(std::move(warning));
  BuildOptions options = request.build;
  options.elementCoils = std::move(prepared.coils);
  BuildAnalysis build(state, analysis, options);
  DesignRunOutcome outcome;
  outcome.run.emplace(DesignRun{.request = request,
                                .state = std::move(state),
                                .plan = prepared.plan,
                                .warnings = std::move(warnings),
                                .analysis = std::move(analysis),
                                .build = std::move(build),
                                .inputs = std::move(prepared.inputs)});
  return outcome;
}

}  // namespace filtr
