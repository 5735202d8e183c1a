/*
 * Builds the lines of the report summary from a synthesised design state, in whichever wording and
 * units it is handed. A local renderer gathers finished strings in one vector: the header, then a
 * block per variant with a rule before each later one, then the loss estimate, after which the
 * vector is moved out. Each method only appends, so the order of the calls is the order of the
 * lines. Wording and units meet within single lines, so both must be in one encoding.
 */
#include "outputs/summary_report.hpp"

#include "base/concat.hpp"
#include "report/report_layout.hpp"
#include "synthesis/ladder_variant.hpp"

namespace filtr {

namespace {

std::string Field(Real value, FieldFormat format) {
  std::string text;
  AppendTextFromReal(text, value, format.width, format.decimals);
  return text;
}

// The switch has no default, so a compiler that checks enumerations can point out a kind added
// later. Band-stop leaves it and gets an empty name.
std::string_view KindName(FilterKind kind, const texts::ReportWording& w) {
  switch (kind) {
    case FilterKind::LowPass:
      return w.lowPass;
    case FilterKind::HighPass:
      return w.highPass;
    case FilterKind::BandPassPolynomial:
      return w.bandPassPolynomial;
    case FilterKind::BandPassQuasiPolynomial:
      return w.bandPassQuasiPolynomial;
    case FilterKind::BandStop:  // summarised by the general ladder summary
      break;
  }
  return {};
}

class Renderer {
 public:
  Renderer(const texts::ReportWording& wording, const texts::SummaryTexts& t)
      : w_(wording), t_(t) {}

  void Header(const DesignState& state) {
    const bool chebyshev = state.responseKind == ResponseKind::Chebyshev;
    lines_.emplace_back();
    lines_.push_back(Concat(" ", chebyshev ? t_.chebyshev : t_.butterworth,
                            KindName(state.filterKind, w_), w_.filter));
    // A Chebyshev ladder of even order cannot match equal resistances at its two ends, while one
    // of odd order can.
    if (chebyshev && state.n() % 2 == 0) {
      lines_.emplace_back(w_.evenChebyshevWarning1);
      lines_.emplace_back(w_.evenChebyshevWarning2);
    }
    const DesignParameters& p = state.parameters;
    if (IsBandPass(state.filterKind)) {
      lines_.push_back(Concat(w_.bandEdgesLine, Field(p.lowerEdgeMHz, kFrequencyFormat),
                              w_.mhzSeparator, Field(p.upperEdgeMHz, kFrequencyFormat), t_.mhz));
    } else {
      lines_.push_back(Concat(w_.cutoffLine, Field(p.cutoffMHz, kFrequencyFormat), t_.mhz));
    }
    if (chebyshev)
      lines_.push_back(Concat(t_.rippleLine, Field(p.rippleDb, kRippleFormat), t_.db));
    lines_.emplace_back();
  }

  void Block(BlockTitle title, const LadderVariant& ladder) {
    if (title != BlockTitle::None)
      lines_.push_back(Concat(" ", title == BlockTitle::Variant1 ? t_.variant1 : t_.variant2));
    lines_.emplace_back(texts::kRuleLine);
    Resistance(w_.loadName, ladder.loadResistance, kLoadResistanceFormat);
    lines_.emplace_back();
    List(texts::kCapacitorName, ladder.capacitors, kCapacitanceFormat, t_.picofarad);
    lines_.emplace_back();
    List(texts::kInductorName, ladder.inductors, kInductanceFormat, t_.nanohenry);
    lines_.emplace_back();
    // A ladder without couplings skips the blank line as well, so no double gap appears before the
    // source resistance.
    if (ladder.couplings.size() > 0) {
      List(texts::kCouplingName, ladder.couplings, kCapacitanceFormat, t_.picofarad);
      lines_.emplace_back();
    }
    Resistance(w_.sourceName, ladder.sourceResistance, kSourceResistanceFormat);
  }

  void Separator() {
    lines_.emplace_back(texts::kRuleLine);
    lines_.emplace_back();
  }

  void Loss(const DesignState& state) {
    Separator();
    lines_.push_back(Concat(w_.approxLoss, Field(state.results.approxLossDb, kLossFormat), t_.db));
  }

  // The && allows the call only on a renderer given up with std::move: the lines leave without a
  // copy, and the renderer is spent afterwards.
  std::vector<std::string> Lines() && { return std::move(lines_); }

 private:
  void Resistance(std::string_view name, Real ohms, FieldFormat format) {
    lines_.push_back(Concat(" ", name, texts::kEquals, Field(ohms, format), t_.ohm));
  }

  void List(std::string_view name, const ElementList& list, FieldFormat format,
            std::string_view unit) {
    for (int i = 0; i < list.size(); ++i) {
      // Elements are numbered from 1 and stored from 0, so list[0] is printed as number 1.
      lines_.push_back(
          Concat(" ", name, std::to_string(i + 1), texts::kEquals, Field(list[i], format), unit));
    }
  }

  // Both tables are held by reference and must outlive the renderer.
  const texts::ReportWording& w_;
  const texts::SummaryTexts& t_;
  std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> RenderedReportLines(const DesignState& state,
                                             const texts::ReportWording& wording,
                                             const texts::SummaryTexts& t) {
  Renderer r(wording, t);
  r.Header(state);
  // Variants count from 1, which the cast to Variant relies on.
  for (int v = 1; v <= VariantCount(state.filterKind); ++v) {
    if (v > 1)
      r.Separator();
    const Variant variant = static_cast<Variant>(v);
    r.Block(VariantBlockTitle(state.filterKind, variant), LadderVariantOf(state, variant));
  }
  r.Loss(state);
  return std::move(r).Lines();
}

}  // namespace filtr
