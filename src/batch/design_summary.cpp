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

// The report's formats: frequencies 10:6, decibels 5:2, and Q as the form
// shows it, 6:2.
std::string MHz(Real hertz) {
  return TextFromReal(hertz / kHertzPerMHz, 10, 6) + std::string(texts::kMHz);
}

std::string Db(Real db) {
  return TextFromReal(db, 5, 2) + std::string(texts::kDb);
}

std::string Quality(Real q) {
  return std::isinf(q) ? std::string(kInfinityText) : TextFromReal(q, 6, 2);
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

void AddFigures(Lines& out, const ResponseFigures& f) {
  out.Add(std::string(texts::kLossAt) + MHz(f.reference.hertz) + " " +
          TextFromReal(f.reference.lossDb, 5, 2) + std::string(texts::kLossEstimate) +
          Db(f.estimateDb));
  AddHalfPower(out, f);
  out.Add(std::string(texts::kRippleLine) + Db(f.passbandRippleDb));
  for (int i = 0; i < f.stopbandCount; ++i) {
    out.Add(std::string(texts::kAttenuationAt) + MHz(f.stopband[i].hertz) + " " +
            Db(f.stopband[i].lossDb));
  }
}

void AddCheck(Lines& out, const ResponseCheck& c) {
  out.Add(std::string(c.Agrees() ? texts::kCheckAgrees.view() : texts::kCheckDiffers.view()));
  for (int i = 0; i < c.edgeCount; ++i) {
    out.Add(std::string(texts::kCheckEdge) + MHz(c.edges[i].hertz) + " " +
            TextFromReal(c.edges[i].foundDb, 5, 2) + std::string(texts::kCheckFound) +
            Db(c.edges[i].expectedDb));
  }
  if (c.expectedRippleDb) {
    out.Add(std::string(texts::kCheckRipple) + TextFromReal(c.foundRippleDb, 5, 2) +
            std::string(texts::kCheckFound) + Db(*c.expectedRippleDb));
  }
}

void AddAnalysis(Lines& out, const DesignState& state, const DesignAnalysis& analysis) {
  out.Add("");
  out.Add(std::string(texts::kAnalysisHeading) + Quality(analysis.quality().inductorQ) +
          std::string(texts::kCapacitorQLabel) + Quality(analysis.quality().capacitorQ));
  for (const VariantAnalysis& v : analysis.variants()) {
    out.Add("");
    const BlockTitle title = VariantBlockTitle(state.filterKind, v.variant);
    if (title != BlockTitle::None) {
      out.Add(Concat(
          " ", title == BlockTitle::Variant1 ? texts::kVariant1.view() : texts::kVariant2.view()));
    }
    AddFigures(out, v.figures);
    AddCheck(out, v.check);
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

void AddVariantTitle(Lines& out, const DesignState& state, Variant variant) {
  const BlockTitle title = VariantBlockTitle(state.filterKind, variant);
  if (title != BlockTitle::None) {
    out.Add(Concat(
        " ", title == BlockTitle::Variant1 ? texts::kVariant1.view() : texts::kVariant2.view()));
  }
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
      AppendAll(line, TextFromReal(e.value.ideal, 12, 4), unit, texts::kNotBuildable);
      break;
    case SnapStatus::Snapped:
      AppendAll(line, TextFromReal(e.value.ideal, 12, 4), unit,
                TextFromReal(e.value.standard, 12, 4), unit,
                TextFromReal(e.value.errorPercent, 8, 2), texts::kPercentSign);
      break;
  }
  return line;
}

// A figure of the ideal and of the standard ladder, or of a spread.
void AddRow(Lines& out, const std::string& label, std::initializer_list<Real> values,
            int decimals) {
  std::string line = Padded(label);
  for (const Real v : values)
    line += TextFromReal(v, kValueWidth, decimals);
  out.Add(line);
}

constexpr int kDbDecimals = 2;
constexpr int kMHzDecimals = 6;

void AddComparison(Lines& out, const ResponseFigures& ideal, const ResponseFigures& standard) {
  out.Add(Padded("") + std::string(texts::kComparisonColumns));
  AddRow(out, Concat("  ", texts::kLossAt, MHz(ideal.reference.hertz)),
         {ideal.reference.lossDb, standard.reference.lossDb}, kDbDecimals);
  AddRow(out, std::string(texts::kSpreadRipple),
         {ideal.passbandRippleDb, standard.passbandRippleDb}, kDbDecimals);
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

void AddStandard(Lines& out, const StandardVariant& standard, const ResponseFigures& ideal) {
  out.Add(Concat(texts::kSeriesHeading, SeriesName(standard.ladder.series())));
  out.Add(std::string(texts::kSeriesColumns));
  for (const StandardElement& e : standard.ladder.elements())
    out.Add(ElementLine(e));
  if (!standard.ladder.Buildable())
    out.Add(std::string(texts::kLadderNotBuildable));
  AddComparison(out, ideal, standard.figures);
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
  AddSpread(out, std::string(texts::kSpreadRipple), r.rippleDb, kDbDecimals);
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
      AddStandard(out, *v.standard, ideal[i].figures);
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
