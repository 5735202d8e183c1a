#include "batch/design_summary.hpp"

#include <algorithm>
#include <cmath>

#include "base/concat.hpp"
#include "base/cp866.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "batch/summary_texts.hpp"
#include "model/design_names.hpp"
#include "report/report_layout.hpp"
#include "report/report_texts.hpp"

namespace filtr {

namespace {

// A figure in fixed point: one that rounds to zero is written without a
// sign, never as "-0.00".
std::string Fixed(Real value, int width, int decimals) {
  const Real half = 0.5 * std::pow(10.0, -decimals);
  return TextFromReal(std::abs(value) < half ? 0 : value, width, decimals);
}

// The report's formats: frequencies 10:6, decibels 5:2, and Q as the form
// shows it, 6:2.
std::string MHz(Real hertz) {
  return Fixed(hertz / kHertzPerMHz, 10, 6) + std::string(texts::kMHz);
}

std::string Db(Real db) {
  return Fixed(db, 5, 2) + std::string(texts::kDb);
}

std::string Quality(Real q) {
  return std::isinf(q) ? std::string(kInfinityText) : Fixed(q, 6, 2);
}

std::string Ohms(Real ohms) {
  return Concat(Fixed(ohms, 0, 1), texts::kOhm);
}

bool IsChebyshev(const DesignState& state) {
  return state.responseKind == ResponseKind::Chebyshev;
}

// Collects code page 866 lines.
class Lines {
 public:
  void Add(std::string line) { text_ += line + "\n"; }
  void Add(const ReportLines& lines) {
    for (const std::string_view line : lines)
      Add(std::string(line));
  }
  std::string Utf8() const { return Utf8FromCp866(text_); }

 private:
  std::string text_;
};

void AddReport(Lines& out, const DesignState& state) {
  out.Add(HeaderLines(state));
  for (int v = 1; v <= VariantCount(state.filterKind); ++v) {
    if (v > 1)
      out.Add(VariantSeparatorLines());
    const Variant variant = static_cast<Variant>(v);
    out.Add(VariantBlockLines(VariantBlockTitle(state.filterKind, variant),
                              LadderVariantOf(state, variant)));
  }
  out.Add(LossBlockLines(state));
}

void AddHalfPower(Lines& out, const ResponseFigures& f) {
  std::string line(texts::kHalfPowerLine);
  if (!f.lowerHalfPowerHertz && !f.upperHalfPowerHertz)
    line += texts::kHalfPowerNone;
  for (const auto& hertz : {f.lowerHalfPowerHertz, f.upperHalfPowerHertz}) {
    if (hertz)
      line += MHz(*hertz);
  }
  out.Add(line);
}

// The spread of the passband loss: the ripple of a Chebyshev design, the
// drop to the band edges of a Butterworth one.
void AddFigures(Lines& out, const DesignState& state, const ResponseFigures& f) {
  out.Add(Concat(texts::kLossAt, MHz(f.reference.hertz), " ", Db(f.reference.lossDb)));
  AddHalfPower(out, f);
  out.Add(Concat(IsChebyshev(state) ? texts::kRippleLine.view() : texts::kDropLine.view(),
                 Db(f.passbandSpreadDb)));
  for (int i = 0; i < f.stopbandCount; ++i) {
    out.Add(std::string(texts::kAttenuationAt) + MHz(f.stopband[i].hertz) + " " +
            Db(f.stopband[i].lossDb));
  }
}

// Whose Qs the estimate and its exact figure take, ending with a colon.
std::string DissipationQuality(const DesignState& state, const EstimateQuality& q) {
  const QualityFactors f = q.factors;
  const bool own = q.source == EstimateQualitySource::AnalysisQ;
  if (IsBandPass(state.filterKind)) {
    return own ? Concat(texts::kResonatorsOwnQ, Quality(f.inductorQ), texts::kCapacitorQLabel,
                        Quality(f.capacitorQ), texts::kColon)
               : Concat(texts::kQEquals, Quality(f.inductorQ), texts::kResonatorsQ);
  }
  return own ? Concat(texts::kQLEquals, Quality(f.inductorQ), texts::kInductorsQ,
                      Quality(f.capacitorQ), texts::kCapacitorsQ)
             : Concat(texts::kQEquals, Quality(f.inductorQ), texts::kEveryElementQ);
}

std::string EstimateFormula(const DesignState& state, EstimateQualitySource source) {
  const bool own = source == EstimateQualitySource::AnalysisQ;
  if (IsBandPass(state.filterKind)) {
    return std::string(own ? texts::kEstimateBandOwnFormula.view()
                           : texts::kEstimateBandFormula.view());
  }
  return std::string(own ? texts::kEstimateOwnFormula.view() : texts::kEstimateFormula.view());
}

// The loss the finite Qs cause: the estimate and the exact figure it
// estimates, with the Qs both take and where the exact one is taken.
void AddDissipation(Lines& out, const DesignState& state, const DissipationLoss& d) {
  out.Add(Concat(texts::kDissipationHeading, DissipationQuality(state, d.quality)));
  std::string estimate =
      Concat(texts::kEstimateLine, EstimateFormula(state, d.quality.source), " ", Db(d.estimateDb));
  if (IsBandPass(state.filterKind)) {
    AppendAll(estimate, texts::kRelativeBandwidth, Fixed(state.results.relativeBandwidth, 0, 4),
              texts::kRelativeBandwidthMeaning);
  }
  out.Add(estimate);
  std::string exact = Concat(texts::kExactLine, Fixed(d.exactDb, 5, 2));
  switch (d.point) {
    case DissipationPoint::ZeroFrequency:
      exact += texts::kExactAtZero;
      break;
    case DissipationPoint::InfiniteFrequency:
      exact += texts::kExactAtInfinity;
      break;
    case DissipationPoint::Centre:
      AppendAll(exact, texts::kExactAt, MHz(d.hertz));
      break;
  }
  out.Add(exact);
}

// The source a one-sided ladder is made for, and whether the entered one is
// of that kind.
void AddSource(Lines& out, const VariantAnalysis& v) {
  const Real source = v.network.sourceOhms;
  switch (v.intendedSource) {
    case CheckSource::IdealCurrent:
      out.Add(std::string(texts::kMadeForCurrentSource));
      break;
    case CheckSource::IdealVoltage:
      out.Add(std::string(texts::kMadeForVoltageSource));
      break;
    case CheckSource::Terminations:
      out.Add(Concat(texts::kMadeForEnteredSource, Ohms(source)));
      return;
  }
  const Real load = v.network.loadOhms;
  const std::string_view kind = source > load   ? texts::kHighResistance.view()
                                : source < load ? texts::kLowResistance.view()
                                                : texts::kLoadResistance.view();
  out.Add(Concat(texts::kEnteredSourceLine, Ohms(source), kind,
                 v.enteredSourceFit == SourceFit::Suits ? texts::kSourceSuits.view()
                                                        : texts::kSourceDoesNotSuit.view()));
}

// The source the check drives the ladder from; a two-sided ladder's own
// terminations go without saying.
std::string CheckHeading(const DesignState& state, const ResponseCheck& c,
                         const LadderNetwork& network) {
  std::string heading(texts::kCheckHeading);
  switch (c.source) {
    case CheckSource::IdealCurrent:
      heading += texts::kCheckFromCurrent;
      break;
    case CheckSource::IdealVoltage:
      heading += texts::kCheckFromVoltage;
      break;
    case CheckSource::Terminations:
      if (state.termination == Termination::OneSided)
        AppendAll(heading, texts::kCheckFromEntered, Ohms(network.sourceOhms));
      break;
  }
  return heading;
}

void AddCheckLine(Lines& out, const EdgeCheck& e) {
  out.Add(Concat(texts::kCheckEdge, MHz(e.hertz), " ", Fixed(e.foundDb, 5, 2), texts::kCheckFound,
                 Db(e.expectedDb)));
}

void AddCheck(Lines& out, std::string heading, const ResponseCheck& c) {
  out.Add(Concat(heading, c.Agrees() ? texts::kCheckAgrees.view() : texts::kCheckDiffers.view()));
  for (int i = 0; i < c.edgeCount; ++i)
    AddCheckLine(out, c.edges[i]);
  if (c.expectedRippleDb) {
    out.Add(Concat(texts::kCheckRipple, Fixed(c.foundRippleDb, 5, 2), texts::kCheckFound,
                   Db(*c.expectedRippleDb)));
  }
  for (int i = 0; i < c.stopbandCount; ++i)
    AddCheckLine(out, c.stopband[i]);
}

void AddVariantTitle(Lines& out, const DesignState& state, Variant variant) {
  const BlockTitle title = VariantBlockTitle(state.filterKind, variant);
  if (title != BlockTitle::None) {
    out.Add(Concat(
        " ", title == BlockTitle::Variant1 ? texts::kVariant1.view() : texts::kVariant2.view()));
  }
}

void AddAnalysis(Lines& out, const DesignState& state, const DesignAnalysis& analysis) {
  out.Add("");
  out.Add(std::string(texts::kAnalysisHeading) + Quality(analysis.quality().inductorQ) +
          std::string(texts::kCapacitorQLabel) + Quality(analysis.quality().capacitorQ));
  for (const VariantAnalysis& v : analysis.variants()) {
    out.Add("");
    AddVariantTitle(out, state, v.variant);
    if (v.buildability.status() == BuildStatus::NegativeElements)
      out.Add(Concat(texts::kNotBuildableVariant, NegativeElementNames(v.buildability)));
    if (state.termination == Termination::OneSided)
      AddSource(out, v);
    AddFigures(out, state, v.figures);
    AddDissipation(out, state, v.dissipation);
    AddCheck(out, CheckHeading(state, v.check, v.network), v.check);
    if (v.enteredSourceCheck)
      AddCheck(out, CheckHeading(state, *v.enteredSourceCheck, v.network), *v.enteredSourceCheck);
  }
}

// The label column of the comparison and spread tables, and their values.
constexpr std::size_t kLabelWidth = 36;
constexpr int kValueWidth = 12;

std::string Padded(std::string text) {
  if (text.size() < kLabelWidth)
    text.append(kLabelWidth - text.size(), ' ');
  return text;
}

std::string AttenuationLabel(Real hertz) {
  return Padded(Concat(texts::kSpreadAttenuation, MHz(hertz)));
}

std::string ElementLine(const StandardElement& e) {
  const std::string_view unit =
      e.kind == ElementKind::Inductor ? texts::kNanohenry.view() : texts::kPicofarad.view();
  std::string name = ElementName(e);
  name.resize(8, ' ');
  std::string line = Concat("   ", name);
  switch (e.value.status) {
    case SnapStatus::DirectConnection:
      AppendAll(line, kInfinityText, texts::kDirectConnection);
      break;
    case SnapStatus::NotBuildable:
      AppendAll(line, Fixed(e.value.ideal, 12, 4), unit, texts::kNotBuildable);
      break;
    case SnapStatus::Snapped:
      AppendAll(line, Fixed(e.value.ideal, 12, 4), unit, Fixed(e.value.standard, 12, 4), unit,
                Fixed(e.value.errorPercent, 8, 2), texts::kPercentSign);
      break;
  }
  return line;
}

// A figure of the ideal and of the standard ladder, or of a spread.
void AddRow(Lines& out, const std::string& label, std::initializer_list<Real> values,
            int decimals) {
  std::string line = Padded(label);
  for (const Real v : values)
    line += Fixed(v, kValueWidth, decimals);
  out.Add(line);
}

constexpr int kDbDecimals = 2;
constexpr int kMHzDecimals = 6;

// The label of the passband spread: the ripple of a Chebyshev design, the
// drop to the band edges of a Butterworth one.
std::string SpreadLabel(const DesignState& state) {
  return std::string(IsChebyshev(state) ? texts::kSpreadRipple.view() : texts::kSpreadDrop.view());
}

void AddComparison(Lines& out, const DesignState& state, const ResponseFigures& ideal,
                   const ResponseFigures& standard) {
  out.Add(Padded("") + std::string(texts::kComparisonColumns));
  AddRow(out, Concat("  ", texts::kLossAt, MHz(ideal.reference.hertz)),
         {ideal.reference.lossDb, standard.reference.lossDb}, kDbDecimals);
  AddRow(out, SpreadLabel(state), {ideal.passbandSpreadDb, standard.passbandSpreadDb}, kDbDecimals);
  const auto halfPower = [&](std::string_view label, std::optional<Real> a, std::optional<Real> b) {
    if (a && b)
      AddRow(out, std::string(label), {*a / kHertzPerMHz, *b / kHertzPerMHz}, kMHzDecimals);
  };
  halfPower(texts::kSpreadLowerHalfPower, ideal.lowerHalfPowerHertz, standard.lowerHalfPowerHertz);
  halfPower(texts::kSpreadUpperHalfPower, ideal.upperHalfPowerHertz, standard.upperHalfPowerHertz);
  for (int i = 0; i < ideal.stopbandCount; ++i) {
    AddRow(out, AttenuationLabel(ideal.stopband[i].hertz),
           {ideal.stopband[i].lossDb, standard.stopband[i].lossDb}, kDbDecimals);
  }
}

void AddStandard(Lines& out, const DesignState& state, const StandardVariant& standard,
                 const ResponseFigures& ideal) {
  out.Add(Concat(texts::kSeriesHeading, SeriesName(standard.ladder.series())));
  out.Add(std::string(texts::kSeriesColumns));
  for (const StandardElement& e : standard.ladder.elements())
    out.Add(ElementLine(e));
  if (!standard.ladder.Buildable())
    out.Add(std::string(texts::kLadderNotBuildable));
  AddComparison(out, state, ideal, standard.figures);
}

void AddSpread(Lines& out, const std::string& label, const Percentiles& p, int decimals,
               Real scale = 1) {
  AddRow(out, label, {p.p5 / scale, p.p50 / scale, p.p95 / scale}, decimals);
}

// The passband a mask with an edge judges, " до 30.000000 МГц"; nothing for
// the designed passband.
std::string MaskBandText(const DesignState& state, const ResponseMask& mask) {
  if (!mask.passbandEdgeHertz)
    return {};
  const Passband band = MaskPassbandOf(state, mask);
  const auto mhz = [](Real hertz) {
    return Concat(TextFromReal(hertz / kHertzPerMHz, 0, 6), texts::kMHz);
  };
  std::string text;
  if (band.lowHz > 0)
    AppendAll(text, texts::kMaskFrom, mhz(band.lowHz));
  if (std::isfinite(band.highHz))
    AppendAll(text, texts::kMaskTo, mhz(band.highHz));
  return text;
}

void AddTolerance(Lines& out, const DesignState& state, const ToleranceSpec& trialPlan,
                  const ToleranceResult& r) {
  out.Add(Concat(texts::kToleranceHeading, TextFromReal(trialPlan.percent, 0, 2),
                 texts::kToleranceTrials, TextFromInteger(r.trials), texts::kToleranceSeed,
                 std::to_string(trialPlan.seed)));
  out.Add(Padded("") + std::string(texts::kToleranceColumns));
  AddSpread(out, std::string(texts::kSpreadPassbandLoss), r.passbandLossDb, kDbDecimals);
  AddSpread(out, SpreadLabel(state), r.rippleDb, kDbDecimals);
  if (r.lowerHalfPowerHertz)
    AddSpread(out, std::string(texts::kSpreadLowerHalfPower), *r.lowerHalfPowerHertz, kMHzDecimals,
              kHertzPerMHz);
  if (r.upperHalfPowerHertz)
    AddSpread(out, std::string(texts::kSpreadUpperHalfPower), *r.upperHalfPowerHertz, kMHzDecimals,
              kHertzPerMHz);
  for (int i = 0; i < r.stopbandCount; ++i)
    AddSpread(out, AttenuationLabel(r.nominal.stopband[i].hertz), r.stopbandDb[i], kDbDecimals);
  if (trialPlan.mask && r.yieldPercent) {
    const ResponseMask& m = *trialPlan.mask;
    const auto first = r.nominal.stopband.begin();
    const bool listed = std::any_of(first, first + r.stopbandCount, [&](const FrequencyLoss& f) {
      return f.hertz == m.stopbandHertz;
    });
    if (r.maskStopbandDb && !listed)
      AddSpread(out, AttenuationLabel(m.stopbandHertz), *r.maskStopbandDb, kDbDecimals);
    out.Add(Concat(texts::kMaskLine, MaskBandText(state, m), texts::kMaskNotAbove,
                   TextFromReal(m.maxPassbandLossDb, 0, 2), texts::kMaskAttenuation,
                   TextFromReal(m.minStopbandDb, 0, 2), texts::kMaskAt, MHz(m.stopbandHertz)));
    out.Add(Concat(texts::kYieldLine, TextFromReal(*r.yieldPercent, 0, 1), texts::kPercentSign));
  }
}

void AddBuild(Lines& out, const DesignState& state, const DesignAnalysis& analysis,
              const BuildAnalysis& build) {
  const auto ideal = analysis.variants();
  for (std::size_t i = 0; i < build.variants().size(); ++i) {
    const VariantBuild& v = build.variants()[i];
    if (!v.standard && !v.tolerance)
      continue;
    out.Add("");
    AddVariantTitle(out, state, v.variant);
    if (v.standard)
      AddStandard(out, state, *v.standard, ideal[i].figures);
    if (v.tolerance)
      AddTolerance(out, state, *build.options().tolerance, *v.tolerance);
  }
}

}  // namespace

std::string DesignSummary(const DesignState& state, const DesignAnalysis& analysis,
                          const BuildAnalysis& build) {
  Lines out;
  AddReport(out, state);
  AddAnalysis(out, state, analysis);
  AddBuild(out, state, analysis, build);
  return out.Utf8();
}

}  // namespace filtr
