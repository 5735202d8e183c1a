#include "batch/design_summary.hpp"

#include <cmath>

#include "batch/text_join.hpp"
#include "model/cp866.hpp"
#include "model/number_text.hpp"
#include "model/texts.hpp"
#include "report/report_layout.hpp"

namespace filtr {

namespace {

constexpr Real kHertzPerMHz = 1e6;

// The report's formats: frequencies 10:6, decibels 5:2, and Q as the form
// shows it, 6:2.
std::string MHz(Real hertz) {
  return TextFromReal(hertz / kHertzPerMHz, 10, 6) + std::string(texts::kMHz);
}

std::string Db(Real db) {
  return TextFromReal(db, 5, 2) + std::string(texts::kDb);
}

std::string Quality(Real q) {
  return std::isinf(q) ? std::string(texts::kInfinite) : TextFromReal(q, 6, 2);
}

// Collects code page 866 lines.
class Lines {
 public:
  void Add(std::string line) { text_ += line + "\n"; }
  void Add(const ReportLines& lines) {
    for (const std::string& line : lines)
      Add(line);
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

}  // namespace

std::string DesignSummary(const DesignState& state, const DesignAnalysis& analysis) {
  Lines out;
  AddReport(out, state);
  AddAnalysis(out, state, analysis);
  return out.Utf8();
}

}  // namespace filtr
