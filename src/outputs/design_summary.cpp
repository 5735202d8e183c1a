/*
 * Writes the plain-text summary of a design in a chosen language. DesignSummary creates one Lines
 * collector bound to that language's texts and passes it through the sections in turn: the report
 * or the own ladders, the order for a stopband, the analysis of each variant, then the results for
 * building it. Functions named Add append finished lines, while the small functions that return
 * strings format the pieces of a line. Text is padded by byte count in the encoding of the texts
 * and converted to UTF-8 once at the end. WindingTableLines and RatingTableLines return their
 * lines instead, so they also work without a collector.
 */
#include "outputs/design_summary.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/band_geometry.hpp"
#include "base/concat.hpp"
#include "base/cp866.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "model/design_names.hpp"
#include "outputs/part_text.hpp"
#include "outputs/summary_texts.hpp"
#include "report/ladder_report.hpp"
#include "report/report_layout.hpp"
#include "report/report_texts.hpp"
#include "synthesis/general_synthesis.hpp"
#include "synthesis/response_table.hpp"

namespace filtr {

namespace {

// A figure in fixed point: one that rounds to zero is written without a
// sign, never as "-0.00".
std::string Fixed(Real value, int width, int decimals) {
  // Half a unit of the last printed decimal is the limit: with 2 decimals it is 0.005, so -0.004
  // is replaced by 0, while -0.006 is kept and rounds to -0.01. Infinity and NaN fail the
  // comparison and are passed on as they are, so callers that expect them test first.
  const Real half = 0.5 * std::pow(10.0, -decimals);
  return TextFromReal(std::abs(value) < half ? 0 : value, width, decimals);
}

// The report's formats: frequencies 10:6, decibels 5:2, and Q as the form
// shows it, 6:2.
std::string MHz(const texts::SummaryTexts& t, Real hertz) {
  // The argument is in hertz, as the figures keep it: 7100000 is divided down and written as
  // 7.100000.
  return Fixed(hertz / kHertzPerMHz, 10, 6) + std::string(t.mhz);
}

std::string Db(const texts::SummaryTexts& t, Real db) {
  return Fixed(db, 5, 2) + std::string(t.db);
}

std::string Quality(const texts::SummaryTexts& t, Real q) {
  // An infinite Q, that of an ideal part, is written as the language's infinity text and does not
  // take the six-wide column.
  return std::isinf(q) ? std::string(t.infinity) : Fixed(q, 6, 2);
}

std::string Ohms(const texts::SummaryTexts& t, Real ohms) {
  // Width 0 is used here and below where a number stands inside a sentence and not in a column.
  return Concat(Fixed(ohms, 0, 1), t.ohm);
}

// Collects lines in the encoding of the summary's texts.
class Lines {
 public:
  explicit Lines(const texts::SummaryTexts& texts) : texts_(texts) {}
  const texts::SummaryTexts& texts() const { return texts_; }
  // Takes a line without its line end and adds it here, so an empty string gives a blank line.
  void Add(std::string line) { text_ += line + "\n"; }
  void Add(const ReportLines& lines) {
    for (const std::string_view line : lines)
      Add(std::string(line));
  }
  // The lines collected, as UTF-8 text.
  std::string Utf8() const { return texts_.utf8(text_); }

 private:
  // Kept by reference, so the texts must outlive the collector. They also fix the encoding:
  // whatever is added has to be in the encoding that their utf8 function converts from.
  const texts::SummaryTexts& texts_;
  std::string text_;
};

// A ladder of one's own values: the design it is judged against (its
// header), then the ladder.
void AddOwnLadders(Lines& out, const DesignState& state, const DesignAnalysis& analysis) {
  out.Add("");
  out.Add(std::string(analysis.origin() == LadderOrigin::ChosenInductance
                          ? out.texts().chosenInductance
                          : out.texts().ownLadder));
  // The header is written once, since it describes the one design that all the ladders are judged
  // against; the ladders of the variants then follow without titles.
  for (std::string& line : LadderHeaderLines(state, *out.texts().ladder))
    out.Add(std::move(line));
  for (const VariantAnalysis& v : analysis.variants()) {
    for (std::string& line : LadderNetworkLines(v.network, *out.texts().ladder))
      out.Add(std::move(line));
  }
}

// The report's content: its own lines, or rendered in the summary's wording.
void AddReport(Lines& out, const DesignState& state) {
  // The general synthesis delivers its report as finished lines, so nothing is left to assemble.
  // For the other designs the report is put together below from its blocks: header, variants,
  // loss.
  if (UsesGeneralSynthesis(state)) {
    for (std::string& line : LadderReportLines(state, *out.texts().ladder))
      out.Add(std::move(line));
    return;
  }
  const ReportWording& wording = *out.texts().report;
  out.Add(HeaderLines(state, wording));
  // Variants count from 1 and the counter is cast straight to Variant, so the enumerators must run
  // from 1 up to VariantCount without a gap. The separator goes before each variant but the first,
  // which keeps it out of a report with a single variant.
  for (int v = 1; v <= VariantCount(state.filterKind); ++v) {
    if (v > 1)
      out.Add(VariantSeparatorLines());
    const Variant variant = static_cast<Variant>(v);
    out.Add(VariantBlockLines(VariantBlockTitle(state.filterKind, variant),
                              LadderVariantOf(state, variant), wording));
  }
  out.Add(LossBlockLines(state, wording));
}

// The order the stopband asks for: the design's n, chosen or judged, and
// the least n of every response ("more than 20" where none is).
void AddOrder(Lines& out, const DesignState& state, const StopbandRequest& stopband) {
  const texts::SummaryTexts& t = out.texts();
  std::string verdict(stopband.verdict == MaskVerdict::Met ? t.orderMeets : t.orderFallsShort);
  // An n that was picked as the least for the mask replaces either verdict, because "meets" or
  // "falls short" is wording for an n that was entered.
  if (stopband.choice == OrderChoice::Least)
    verdict = t.orderChosen;
  out.Add("");
  out.Add(Concat(t.orderLine, TextFromReal(stopband.mask.attenuationDb, 0, 2), t.orderAt,
                 TextFromReal(stopband.mask.stopbandMHz, 0, 6), t.mhz, t.orderEquals,
                 TextFromInteger(state.n()), verdict));
  std::string table(t.orderTableLine);
  // The first row is recognised by its address, so need must stay a reference: a copy would never
  // match the front element and the list would begin with a comma.
  for (const OrderNeed& need : stopband.table) {
    if (&need != &stopband.table.front())
      table += ", ";
    AppendAll(table, NameOf(kResponseNames, need.response), " ");
    table += need.sections ? TextFromInteger(*need.sections)
                           : Concat(t.orderMoreThan, TextFromInteger(kMaxSections));
  }
  out.Add(table);
}

void AddHalfPower(Lines& out, const ResponseFigures& f) {
  const texts::SummaryTexts& t = out.texts();
  std::string line(t.halfPowerLine);
  // Either frequency may be missing. With both missing the line says so; with one missing the
  // other stands alone.
  if (!f.lowerHalfPowerHertz && !f.upperHalfPowerHertz)
    line += t.halfPowerNone;
  // Stays empty until a frequency has been written, so an upper frequency without a lower one does
  // not start with a comma.
  const char* separator = "";
  for (const auto& hertz : {f.lowerHalfPowerHertz, f.upperHalfPowerHertz}) {
    if (hertz) {
      AppendAll(line, separator, MHz(t, *hertz));
      separator = ", ";
    }
  }
  out.Add(line);
}

// A figure, or where a measured part leaves it unknown, that.
std::string KnownDb(const texts::SummaryTexts& t, Real db) {
  // NaN is the mark of an unknown loss and has to be caught before Db, which would hand it on to
  // the number formatting.
  return std::isnan(db) ? std::string(t.outsideMeasured) : Db(t, db);
}

// The spread of the passband loss: the ripple of a Chebyshev design, the
// drop to the band edges of a Butterworth one.
void AddFigures(Lines& out, const DesignState& state, const ResponseFigures& f) {
  const texts::SummaryTexts& t = out.texts();
  // Limited figures hold for part of the frequencies alone, so the known range is stated before
  // the first of them.
  if (f.Limited())
    out.Add(Concat(t.figuresWithin, RangeText(t, f.knownLowHz, f.knownHighHz), t.whereMeasured));
  out.Add(Concat(t.lossAt, MHz(t, f.reference.hertz), " ", KnownDb(t, f.reference.lossDb)));
  AddHalfPower(out, f);
  out.Add(Concat(HasRipple(state) ? t.rippleLine : t.dropLine, KnownDb(t, f.passbandSpreadDb)));
  for (int i = 0; i < f.stopbandCount; ++i) {
    out.Add(std::string(t.attenuationAt) + MHz(t, f.stopband[i].hertz) + " " +
            KnownDb(t, f.stopband[i].lossDb));
  }
  out.Add(Concat(t.passbandLossLine, KnownDb(t, f.passbandLossDb)));
  // The same match is given twice, as return loss and as standing wave ratio: a return loss of 20
  // dB is a reflection of 0.1 and so a ratio of 1.1 / 0.9 = 1.222.
  out.Add(Concat(t.returnLossLine, Fixed(f.worstReturnLossDb, 5, 2), t.swrText,
                 Fixed(StandingWaveRatio(f.worstReturnLossDb), 0, 3)));
  for (int i = 0; i < f.harmonicCount; ++i) {
    // The array begins with the second harmonic, hence i + 2: index 0 is printed as 2f, index 1 as
    // 3f.
    out.Add(Concat(t.harmonicAt, std::to_string(i + 2), "f ", MHz(t, f.harmonics[i].hertz), " ",
                   KnownDb(t, f.harmonics[i].lossDb)));
  }
  if (f.atMask) {
    // The first character of the shared label is replaced by a blank, so the line keeps the
    // label's length. The label must not be empty, as substr(1) throws on an empty text.
    out.Add(Concat(" ", t.attenuationAt.substr(1), MHz(t, f.atMask->hertz), " (--stopband) ",
                   KnownDb(t, f.atMask->lossDb)));
  }
}

// The models beyond constant Qs: the kinds', then every element's own.
void AddPartModels(Lines& out, const DesignState& state, const PartModels& models) {
  for (const std::string& line : PartModelLines(out.texts(), state, models))
    out.Add(Concat(" ", line));
}

// Whose Qs the estimate and its exact figure take, ending with a colon.
std::string DissipationQuality(const texts::SummaryTexts& t, const DesignState& state,
                               const EstimateQuality& q) {
  // With the analysis' own Qs both factors are named. Otherwise one Q is quoted for everything,
  // and it is taken from inductorQ, so in that case inductorQ has to stand for the capacitors as
  // well.
  const QualityFactors f = q.factors;
  const bool own = q.source == EstimateQualitySource::AnalysisQ;
  // Kinds with band edges speak of resonators, the others of single elements.
  if (HasBandEdges(state.filterKind)) {
    return own ? Concat(t.resonatorsOwnQ, Quality(t, f.inductorQ), t.capacitorQLabel,
                        Quality(t, f.capacitorQ), t.colon)
               : Concat(t.qEquals, Quality(t, f.inductorQ), t.resonatorsQ);
  }
  return own ? Concat(t.qlEquals, Quality(t, f.inductorQ), t.inductorsQ, Quality(t, f.capacitorQ),
                      t.capacitorsQ)
             : Concat(t.qEquals, Quality(t, f.inductorQ), t.everyElementQ);
}

std::string EstimateFormula(const texts::SummaryTexts& t, const DesignState& state,
                            EstimateQualitySource source) {
  // Chooses by the same two questions as DissipationQuality, the kind and the source of the Qs, so
  // that the formula matches the Qs named in the heading. A change to the cases of one has to be
  // made in the other.
  const bool own = source == EstimateQualitySource::AnalysisQ;
  if (HasBandEdges(state.filterKind)) {
    return std::string(own ? t.estimateBandOwnFormula : t.estimateBandFormula);
  }
  return std::string(own ? t.estimateOwnFormula : t.estimateFormula);
}

// The loss the finite Qs cause: the estimate and the exact figure it
// estimates, with the Qs both take and where the exact one is taken.
void AddDissipation(Lines& out, const DesignState& state, const DissipationLoss& d) {
  const texts::SummaryTexts& t = out.texts();
  out.Add(Concat(t.dissipationHeading, DissipationQuality(t, state, d.quality)));
  // A NaN estimate means that there is none: a text takes the place of both the formula and the
  // figure.
  std::string estimate = std::isnan(d.estimateDb)
                             ? Concat(t.estimateLine, t.noEstimate)
                             : Concat(t.estimateLine, EstimateFormula(t, state, d.quality.source),
                                      " ", Db(t, d.estimateDb));
  // The relative bandwidth is shown because the estimate for band kinds depends on it, so it is
  // left out where there is no estimate to explain.
  if (HasBandEdges(state.filterKind) && !std::isnan(d.estimateDb)) {
    AppendAll(estimate, t.relativeBandwidth, Fixed(state.results.relativeBandwidth, 0, 4),
              t.relativeBandwidthMeaning);
  }
  out.Add(estimate);
  std::string exact = Concat(t.exactLine, Fixed(d.exactDb, 5, 2));
  // The frequency in d.hertz is printed for the centre alone; zero and infinity are put into
  // words.
  switch (d.point) {
    case DissipationPoint::ZeroFrequency:
      exact += t.exactAtZero;
      break;
    case DissipationPoint::InfiniteFrequency:
      exact += t.exactAtInfinity;
      break;
    case DissipationPoint::Centre:
      AppendAll(exact, t.exactAt, MHz(t, d.hertz));
      break;
  }
  out.Add(exact);
}

// The source a one-sided ladder is made for, and whether the entered one is
// of that kind.
void AddSource(Lines& out, const VariantAnalysis& v) {
  const texts::SummaryTexts& t = out.texts();
  const Real source = v.network.sourceOhms;
  switch (v.intendedSource) {
    case CheckSource::IdealCurrent:
      out.Add(std::string(t.madeForCurrentSource));
      break;
    case CheckSource::IdealVoltage:
      out.Add(std::string(t.madeForVoltageSource));
      break;
    case CheckSource::Terminations:
      // Returns instead of breaking: a ladder made for the entered source needs no verdict on that
      // source. The two ideal cases go on to the comparison below.
      out.Add(Concat(t.madeForEnteredSource, Ohms(t, source)));
      return;
  }
  const Real load = v.network.loadOhms;
  // Sorts the entered source against the load, for the wording alone: with a load of 50 ohms, 600
  // is high, 5 is low and 50 equals the load. Whether the source suits is not decided here but
  // read from enteredSourceFit.
  const std::string_view kind = source > load   ? t.highResistance
                                : source < load ? t.lowResistance
                                                : t.loadResistance;
  out.Add(Concat(t.enteredSourceLine, Ohms(t, source), kind,
                 v.enteredSourceFit == SourceFit::Suits ? t.sourceSuits : t.sourceDoesNotSuit));
}

// The source the check drives the ladder from; a two-sided ladder's own
// terminations go without saying.
std::string CheckHeading(const texts::SummaryTexts& t, const DesignState& state,
                         const ResponseCheck& c, const LadderNetwork& network) {
  std::string heading(t.checkHeading);
  switch (c.source) {
    case CheckSource::IdealCurrent:
      heading += t.checkFromCurrent;
      break;
    case CheckSource::IdealVoltage:
      heading += t.checkFromVoltage;
      break;
    case CheckSource::Terminations:
      // For a two-sided design nothing is appended, so the heading stays bare.
      if (state.termination == Termination::OneSided)
        AppendAll(heading, t.checkFromEntered, Ohms(t, network.sourceOhms));
      break;
  }
  return heading;
}

void AddCheckLine(Lines& out, const EdgeCheck& e) {
  const texts::SummaryTexts& t = out.texts();
  out.Add(Concat(t.checkEdge, MHz(t, e.hertz), " ", Fixed(e.foundDb, 5, 2), t.checkFound,
                 Db(t, e.expectedDb)));
}

// The verdict covers the whole check and comes first, then the evidence: the edges, the ripple,
// the stopband points and the transfer deviation. A ripple that is not expected, or a deviation
// that was not taken, leaves no line. The caller supplies the heading, so the same function serves
// the check from the intended source and the one from the entered source.
void AddCheck(Lines& out, std::string heading, const ResponseCheck& c) {
  const texts::SummaryTexts& t = out.texts();
  out.Add(Concat(heading, c.Agrees() ? t.checkAgrees : t.checkDiffers));
  for (int i = 0; i < c.edgeCount; ++i)
    AddCheckLine(out, c.edges[i]);
  if (c.expectedRippleDb) {
    out.Add(Concat(t.checkRipple, Fixed(c.foundRippleDb, 5, 2), t.checkFound,
                   Db(t, *c.expectedRippleDb)));
  }
  for (int i = 0; i < c.stopbandCount; ++i)
    AddCheckLine(out, c.stopband[i]);
  if (c.transferDeviationDb)
    out.Add(Concat(t.checkTransfer, TextFromReal(*c.transferDeviationDb, 0, 4), t.db));
}

// Declared ahead because AddAnalysis calls it, while its body needs the table helpers that are
// defined after AddAnalysis.
void AddRefined(Lines& out, const DesignState& state, const VariantAnalysis& v);

void AddVariantTitle(Lines& out, const DesignState& state, Variant variant) {
  const texts::SummaryTexts& t = out.texts();
  const BlockTitle title = VariantBlockTitle(state.filterKind, variant);
  // Kinds without a variant title get no line at all. A title other than Variant1 is taken to be
  // the second variant's.
  if (title != BlockTitle::None) {
    out.Add(Concat(" ", title == BlockTitle::Variant1 ? t.variant1 : t.variant2));
  }
}

// The elements outside the values one can buy or wind, on one line.
void AddImpracticalValues(Lines& out, const LadderNetwork& network) {
  const texts::SummaryTexts& t = out.texts();
  const std::vector<ImpracticalValue> values = ImpracticalValuesOf(network);
  if (values.empty())
    return;
  std::string line(t.hardToBuild);
  const char* separator = "";
  for (const ImpracticalValue& value : values) {
    AppendAll(line, separator, ImpracticalValueText(t, value));
    separator = "; ";
  }
  out.Add(line);
}

void AddAnalysis(Lines& out, const DesignState& state, const DesignAnalysis& analysis) {
  const texts::SummaryTexts& t = out.texts();
  // The report of the interactive program's designs does not say where its
  // cutoff lies; the general synthesis' header does.
  if (!UsesGeneralSynthesis(state)) {
    out.Add("");
    // Among the designs that reach this line, Chebyshev ones have their cutoff described at the
    // ripple edge and the rest at the half-power point.
    out.Add(std::string(state.responseKind == ResponseKind::Chebyshev ? t.cutoffAtRippleEdge
                                                                      : t.cutoffAtHalfPower));
  }
  out.Add("");
  out.Add(std::string(t.analysisHeading) + Quality(t, analysis.quality().inductorQ) +
          std::string(t.capacitorQLabel) + Quality(t, analysis.quality().capacitorQ));
  AddPartModels(out, state, analysis.models());
  // One block per variant, in a fixed order: title, obstacles to building, source, figures,
  // losses, checks, refinement. Negative elements do not end the block; the figures of such a
  // ladder are still printed after the warning.
  for (const VariantAnalysis& v : analysis.variants()) {
    out.Add("");
    AddVariantTitle(out, state, v.variant);
    if (v.buildability.status() == BuildStatus::NegativeElements)
      out.Add(Concat(t.notBuildableVariant, NegativeElementNames(v.buildability)));
    AddImpracticalValues(out, v.network);
    if (state.termination == Termination::OneSided)
      AddSource(out, v);
    AddFigures(out, state, v.figures);
    AddDissipation(out, state, v.dissipation);
    // The first check drives the ladder from the source it is made for. The second exists where
    // the entered source was checked as well, and CheckHeading is asked again so that the two can
    // be told apart.
    AddCheck(out, CheckHeading(t, state, v.check, v.network), v.check);
    if (v.enteredSourceCheck)
      AddCheck(out, CheckHeading(t, state, *v.enteredSourceCheck, v.network),
               *v.enteredSourceCheck);
    if (v.refined)
      AddRefined(out, state, v);
  }
}

// The label column of the comparison and spread tables, and their values.
constexpr std::size_t kLabelWidth = 36;
// A row is a label of 36 bytes followed by 12 for each value, so a comparison of two values is 60
// bytes wide and a row of three percentiles 72. The column headings in the texts start after the
// same 36 bytes and have to be laid out for this width.
constexpr int kValueWidth = 12;

std::string Padded(std::string text) {
  // A label that is too long is kept whole and pushes its values to the right. Padding a label
  // twice changes nothing, so the result of AttenuationLabel may go through AddRow, which pads
  // again.
  if (text.size() < kLabelWidth)
    text.append(kLabelWidth - text.size(), ' ');
  return text;
}

std::string AttenuationLabel(const texts::SummaryTexts& t, Real hertz) {
  return Padded(Concat(t.spreadAttenuation, MHz(t, hertz)));
}

std::string ElementLine(const texts::SummaryTexts& t, const StandardElement& e) {
  const std::string_view unit = e.kind == ElementKind::Inductor ? t.nanohenry : t.picofarad;
  std::string name = ElementName(e);
  // Pads the name to the eight bytes of its column; resize would also cut a longer name.
  name.resize(8, ' ');
  std::string line = Concat("   ", name);
  // The values here are already in nanohenries or picofarads and are printed without scaling,
  // unlike those of a LadderElement. A direct connection shows infinity and no number, an
  // unbuildable element its ideal value alone, and a snapped one the ideal value, the standard
  // value and the error.
  switch (e.value.status) {
    case SnapStatus::DirectConnection:
      AppendAll(line, t.infinity, t.directConnection);
      break;
    case SnapStatus::NotBuildable:
      AppendAll(line, Fixed(e.value.ideal, 12, 4), unit, t.notBuildable);
      break;
    case SnapStatus::Snapped:
      AppendAll(line, Fixed(e.value.ideal, 12, 4), unit, Fixed(e.value.standard, 12, 4), unit,
                Fixed(e.value.errorPercent, 8, 2), t.percentSign);
      break;
  }
  return line;
}

// A figure of the ideal and of the standard ladder, or of a spread.
void AddRow(Lines& out, const std::string& label, std::initializer_list<Real> values,
            int decimals) {
  // The values are printed in the order given, so callers must follow the order of the column
  // heading and scale to the printed unit beforehand.
  std::string line = Padded(label);
  for (const Real v : values)
    line += Fixed(v, kValueWidth, decimals);
  out.Add(line);
}

constexpr int kDbDecimals = 2;
constexpr int kMHzDecimals = 6;

// The label of the passband spread: the ripple of a Chebyshev design, the
// drop to the band edges of a Butterworth one.
std::string SpreadLabel(const texts::SummaryTexts& t, const DesignState& state) {
  return std::string(HasRipple(state) ? t.spreadRipple : t.spreadDrop);
}

void AddComparison(Lines& out, const DesignState& state, const ResponseFigures& ideal,
                   const ResponseFigures& standard, std::string_view columns) {
  // The ideal ladder's figures lay out the table: its frequencies make the labels, and the other
  // ladder's figures are read at the same index. Both sets must therefore have been taken at the
  // same points in the same order. The second column also serves refined and built ladders, which
  // is why the caller passes the column heading.
  const texts::SummaryTexts& t = out.texts();
  out.Add(Padded("") + std::string(columns));
  AddRow(out, Concat("  ", t.lossAt, MHz(t, ideal.reference.hertz)),
         {ideal.reference.lossDb, standard.reference.lossDb}, kDbDecimals);
  AddRow(out, SpreadLabel(t, state), {ideal.passbandSpreadDb, standard.passbandSpreadDb},
         kDbDecimals);
  // A half-power frequency gets a row when both ladders have it, as a single value could not be
  // compared.
  const auto halfPower = [&](std::string_view label, std::optional<Real> a, std::optional<Real> b) {
    if (a && b)
      AddRow(out, std::string(label), {*a / kHertzPerMHz, *b / kHertzPerMHz}, kMHzDecimals);
  };
  halfPower(t.spreadLowerHalfPower, ideal.lowerHalfPowerHertz, standard.lowerHalfPowerHertz);
  halfPower(t.spreadUpperHalfPower, ideal.upperHalfPowerHertz, standard.upperHalfPowerHertz);
  for (int i = 0; i < ideal.stopbandCount; ++i) {
    AddRow(out, AttenuationLabel(t, ideal.stopband[i].hertz),
           {ideal.stopband[i].lossDb, standard.stopband[i].lossDb}, kDbDecimals);
  }
  AddRow(out, std::string(t.spreadPassbandLoss), {ideal.passbandLossDb, standard.passbandLossDb},
         kDbDecimals);
  AddRow(out, std::string(t.rowReturnLoss), {ideal.worstReturnLossDb, standard.worstReturnLossDb},
         kDbDecimals);
  // The harmonics not among the stopband points already listed.
  const auto listed = [&ideal](Real hertz) {
    // Frequencies are compared exactly, so a harmonic that differs from a stopband point in the
    // last bit still gets its own row.
    for (int i = 0; i < ideal.stopbandCount; ++i) {
      if (ideal.stopband[i].hertz == hertz)
        return true;
    }
    return false;
  };
  // Bounded by both counts, because the two ladders need not have the same number of harmonics.
  for (int i = 0; i < ideal.harmonicCount && i < standard.harmonicCount; ++i) {
    if (!listed(ideal.harmonics[i].hertz))
      AddRow(out, AttenuationLabel(t, ideal.harmonics[i].hertz),
             {ideal.harmonics[i].lossDb, standard.harmonics[i].lossDb}, kDbDecimals);
  }
  if (ideal.atMask && standard.atMask) {
    AddRow(out, Padded(Concat(t.rowAtMask, MHz(t, ideal.atMask->hertz))),
           {ideal.atMask->lossDb, standard.atMask->lossDb}, kDbDecimals);
  }
}

// A value of the designed and of the refined ladder, side by side.
// An infinite coupling is "inf" in the value's column; a line under the
// table says it is a direct connection.
std::string RefinedValue(const texts::SummaryTexts& t, const LadderElement& e) {
  const bool inductor = e.kind == ElementKind::Inductor;
  const std::string_view unit = inductor ? t.nanohenry : t.picofarad;
  // The infinity text is aligned to the 14 columns of a number, and blanks stand in for the unit,
  // so that the refined value beside it stays in its column.
  if (std::isinf(e.value)) {
    std::string value;
    AppendRightAligned(value, t.infinity, 14);
    return Concat(value, std::string(unit.size(), ' '));
  }
  // Ladder values are in henries and farads and are scaled for print: 4.7e-11 F becomes 47.0000 in
  // picofarads.
  return Concat(Fixed(e.value * (inductor ? kNanoPerUnit : kPicoPerUnit), 14, 4), unit);
}

void AddRefinedCheck(Lines& out, const RefinedCheck& c) {
  const texts::SummaryTexts& t = out.texts();
  out.Add(Concat(t.refinedCheckHeading, c.Agrees() ? t.checkAgrees : t.checkDiffers));
  for (const EdgeCheck& e : c.edges)
    AddCheckLine(out, e);
  out.Add(Concat(t.refinedSpread, Fixed(c.foundSpreadDb, 5, 2), t.checkFound,
                 Db(t, c.expectedSpreadDb)));
}

// The refined ladder beside the designed one: element by element, figure by
// figure, and its own self-check.
void AddRefined(Lines& out, const DesignState& state, const VariantAnalysis& v) {
  // Reads v.refined without a test, so it is called for variants that have a refinement.
  const texts::SummaryTexts& t = out.texts();
  const CoupledRefinement& r = v.refined->refinement;
  out.Add("");
  // A converged refinement reports how many steps it took; one that did not converge reports the
  // worst condition still left, in decibels.
  out.Add(r.status == RefinementStatus::Converged
              ? Concat(t.refinedHeading, t.refinedConverged, std::to_string(r.iterations),
                       t.refinedSteps)
              : Concat(t.refinedHeading, t.refinedNotConverged,
                       TextFromReal(r.worstConditionDb, 0, 4), t.db));
  out.Add(std::string(t.refinedColumns));
  const auto designed = v.network.branches();
  const auto refined = r.ladder.branches();
  bool direct = false;  // an infinite end coupling
  // The designed ladder's indices are used for both, so the refined ladder must have the same
  // branches with the same parts in the same order. The names are taken from the designed one.
  for (std::size_t b = 0; b < designed.size(); ++b) {
    for (int e = 0; e < designed[b].count; ++e) {
      std::string name = ElementName(designed[b].parts[e].kind, designed[b].parts[e].number);
      name.resize(8, ' ');
      std::string row = Concat("   ", name, RefinedValue(t, designed[b].parts[e]),
                               RefinedValue(t, refined[b].parts[e]));
      // Removes the blanks that stand in for a unit when the last value is infinite. The row
      // always holds visible text by now, so the search finds a character to stop at.
      row.erase(row.find_last_not_of(' ') + 1);
      out.Add(std::move(row));
      direct = direct || std::isinf(designed[b].parts[e].value);
    }
  }
  if (direct)
    out.Add(Concat("   ", t.infinity, ":", t.directConnection));
  // The refined ladder's figures take the place of the standard ladder's in the shared table.
  AddComparison(out, state, v.figures, v.refined->figures, t.refinedFigureColumns);
  AddRefinedCheck(out, v.refined->check);
}

// The label of a trap's row: its two elements, "L1|C2".
std::string TrapLabel(const LadderBranch& b) {
  // Reads two parts, so the branch must be a trap with both of its elements. A label of less than
  // eight bytes is padded, while a longer one stays whole, since cutting it would lose an
  // element's name.
  std::string label = Concat(ElementName(b.parts[0].kind, b.parts[0].number), "|",
                             ElementName(b.parts[1].kind, b.parts[1].number));
  if (label.size() < 8)
    label.resize(8, ' ');
  return label;
}

// A trap's frequency in MHz in a value column of `width`.
std::string TrapMHz(const LadderBranch& b, int width) {
  // Dereferences the frequency directly, so the branch must have a transmission zero.
  return Fixed(*TransmissionZeroHertz(b) / kHertzPerMHz, width, 4);
}

void AddStandard(Lines& out, const DesignState& state, const StandardVariant& standard,
                 const LadderNetwork& designed, const ResponseFigures& ideal) {
  const texts::SummaryTexts& t = out.texts();
  out.Add(Concat(t.seriesHeading, SeriesName(standard.ladder.series())));
  out.Add(std::string(t.seriesColumns));
  for (const StandardElement& e : standard.ladder.elements())
    out.Add(ElementLine(t, e));
  // Where the snapped ladder's traps moved to.
  const auto ideals = designed.branches();
  const auto snapped = standard.ladder.network().branches();
  // Branch b of the snapped ladder is taken to be the counterpart of branch b of the designed one,
  // and the loop ends with the shorter of the two. A trap is listed when both have a notch to
  // compare.
  for (std::size_t b = 0; b < ideals.size() && b < snapped.size(); ++b) {
    const auto from = TransmissionZeroHertz(ideals[b]);
    const auto to = TransmissionZeroHertz(snapped[b]);
    if (from && to) {
      // Each value and its unit as wide as an element's.
      const int width = 15 - static_cast<int>(t.mhz.size());
      // The last column is the shift of the notch in percent: from 10 MHz to 10.1 MHz it is 100 *
      // (1.01 - 1) = 1.00, negative when the notch moved down.
      out.Add(Concat("   ", TrapLabel(ideals[b]), TrapMHz(ideals[b], width), t.mhz,
                     TrapMHz(snapped[b], width), t.mhz, Fixed(100 * (*to / *from - 1), 8, 2),
                     t.percentSign));
    }
  }
  // The comparison below is printed even when the ladder is reported as not buildable.
  if (!standard.ladder.Buildable())
    out.Add(std::string(t.ladderNotBuildable));
  AddComparison(out, state, ideal, standard.figures, out.texts().comparisonColumns);
}

void AddSpread(Lines& out, const std::string& label, const Percentiles& p, int decimals,
               Real scale = 1) {
  // Divides by scale to reach the printed unit: half-power frequencies pass kHertzPerMHz, while
  // losses in decibels keep the default of 1.
  AddRow(out, label, {p.p5 / scale, p.p50 / scale, p.p95 / scale}, decimals);
}

// The passband a mask with an edge judges, " до 30.000000 МГц"; nothing for
// the designed passband.
std::string MaskBandText(const texts::SummaryTexts& t, const DesignState& state,
                         const ResponseMask& mask) {
  if (!mask.passbandEdgeHertz)
    return {};
  const Passband band = MaskPassbandOf(state, mask);
  const auto mhz = [&t](Real hertz) {
    return Concat(TextFromReal(hertz / kHertzPerMHz, 0, 6), t.mhz);
  };
  std::string text;
  // A side without a limit is not named: a passband from 0 to 30 MHz mentions its upper edge
  // alone, one from 30 MHz to infinity its lower edge alone.
  if (band.lowHz > 0)
    AppendAll(text, t.maskFrom, mhz(band.lowHz));
  if (std::isfinite(band.highHz))
    AppendAll(text, t.maskTo, mhz(band.highHz));
  return text;
}

void AddTolerance(Lines& out, const DesignState& state, const ToleranceSpec& trialPlan,
                  const ToleranceResult& r) {
  const texts::SummaryTexts& t = out.texts();
  std::string heading = Concat(t.toleranceHeading, TextFromReal(trialPlan.percent, 0, 2));
  // Inductors with a tolerance of their own add a second percentage. The first then needs its
  // percent sign here, because the text that follows the heading comes after whichever number is
  // last.
  if (trialPlan.inductorPercent) {
    AppendAll(heading, t.percentSign, t.toleranceInductors,
              TextFromReal(*trialPlan.inductorPercent, 0, 2));
  }
  out.Add(Concat(heading, t.toleranceTrials, TextFromInteger(r.trials), t.toleranceSeed,
                 std::to_string(trialPlan.seed)));
  out.Add(Padded("") + std::string(t.toleranceColumns));
  AddSpread(out, std::string(t.spreadPassbandLoss), r.passbandLossDb, kDbDecimals);
  AddSpread(out, SpreadLabel(t, state), r.rippleDb, kDbDecimals);
  // A half-power frequency without percentiles leaves out its row. The percentiles are in hertz
  // and are scaled down in AddSpread.
  if (r.lowerHalfPowerHertz)
    AddSpread(out, std::string(t.spreadLowerHalfPower), *r.lowerHalfPowerHertz, kMHzDecimals,
              kHertzPerMHz);
  if (r.upperHalfPowerHertz)
    AddSpread(out, std::string(t.spreadUpperHalfPower), *r.upperHalfPowerHertz, kMHzDecimals,
              kHertzPerMHz);
  for (int i = 0; i < r.stopbandCount; ++i)
    AddSpread(out, AttenuationLabel(t, r.nominal.stopband[i].hertz), r.stopbandDb[i], kDbDecimals);
  // The mask and the yield belong together: without a yield the mask is not mentioned either.
  if (trialPlan.mask && r.yieldPercent) {
    const ResponseMask& m = *trialPlan.mask;
    const auto first = r.nominal.stopband.begin();
    // The mask's stopband frequency may already be among the points listed above. The test is for
    // exact equality and keeps the same frequency from appearing in two rows.
    const bool listed = std::any_of(first, first + r.stopbandCount, [&](const FrequencyLoss& f) {
      return f.hertz == m.stopbandHertz;
    });
    if (r.maskStopbandDb && !listed)
      AddSpread(out, AttenuationLabel(t, m.stopbandHertz), *r.maskStopbandDb, kDbDecimals);
    out.Add(Concat(t.maskLine, MaskBandText(t, state, m), t.maskNotAbove,
                   TextFromReal(m.maxPassbandLossDb, 0, 2), t.maskAttenuation,
                   TextFromReal(m.minStopbandDb, 0, 2), t.maskAt, MHz(t, m.stopbandHertz)));
    out.Add(Concat(t.yieldLine, TextFromReal(*r.yieldPercent, 0, 1), t.percentSign));
  }
}

// A change in a column of the sensitivity table; none is a dash.
std::string Change(std::optional<Real> value, int decimals) {
  constexpr int kWidth = 10;
  if (!value)
    return std::string(kWidth - 1, ' ') + "-";
  return Fixed(*value, kWidth, decimals);
}

// The change of each figure for +1 % of each element, one row per element,
// the stopband points' frequencies named under the table.
void AddSensitivity(Lines& out, const Sensitivity& sensitivity, const ResponseFigures& figures) {
  const texts::SummaryTexts& t = out.texts();
  out.Add(std::string(t.sensitivityHeading));
  std::string columns(t.sensitivityColumns);
  // Eight blanks, the A and a one-digit number make ten bytes, the width of a column from Change.
  // The names A1, A2 and so on are explained in the legend under the table.
  for (int i = 0; i < figures.stopbandCount; ++i)
    AppendAll(columns, "        A", std::to_string(i + 1));
  out.Add(columns);
  for (const ElementSensitivity& e : sensitivity.elements()) {
    std::string name = ElementName(e.kind, e.number);
    name.resize(8, ' ');
    std::string line =
        Concat("   ", name, Change(e.referenceLossDb, 3), Change(e.passbandSpreadDb, 3),
               Change(e.lowerHalfPowerPercent, 3), Change(e.upperHalfPowerPercent, 3));
    // The row runs over the element's own count, the heading and the legend over that of the
    // figures; the two must agree for the columns to match their names.
    for (int i = 0; i < e.stopbandCount; ++i)
      line += Change(e.stopbandDb[i], 3);
    out.Add(line);
  }
  std::string legend(t.sensitivityLegend);
  for (int i = 0; i < figures.stopbandCount; ++i) {
    AppendAll(legend, i > 0 ? ", " : "", "A", std::to_string(i + 1), " = ",
              TextFromReal(figures.stopband[i].hertz / kHertzPerMHz, 0, 6), t.mhz);
  }
  out.Add(legend);
}

std::string_view FixedName(const texts::SummaryTexts& t, FixedParts fixed) {
  switch (fixed) {
    case FixedParts::Capacitors:
      return t.fixedCapacitors;
    case FixedParts::Inductors:
      return t.fixedInductors;
    // Leaves the switch for the return below it, so that the function has a result on each path; a
    // value outside the enumeration gets the same wording.
    case FixedParts::All:
      break;
  }
  return t.fixedAll;
}

// The parts the allocation tightened, in its order, and the yield it reached.
void AddAllocation(Lines& out, const ToleranceAllocation& a) {
  const texts::SummaryTexts& t = out.texts();
  std::string parts;
  for (const TightenedPart& p : a.parts) {
    // Tolerances are printed without decimals, as whole percents.
    AppendAll(parts, parts.empty() ? "" : ", ", ElementName(p.kind, p.number), " ",
              TextFromReal(p.percent, 0, 0), t.percentSign);
  }
  // No part tightened: none was needed, or none raised the yield.
  const bool reached = a.status == AllocationStatus::Reached;
  const std::string_view none = reached ? t.allocationNone : t.allocationNoneHelps;
  // The list of parts, or the reason why it is empty, follows the yield that was aimed at; the
  // next line gives the yield before and after.
  out.Add(Concat(t.allocationLine, TextFromReal(a.targetPercent, 0, 1), t.percentSign, t.colon, " ",
                 parts.empty() ? std::string(none) : parts));
  out.Add(Concat(t.allocationYield, TextFromReal(a.startYieldPercent, 0, 1), t.percentSign,
                 t.allocationArrow, TextFromReal(a.yieldPercent, 0, 1), t.percentSign,
                 reached ? t.allocationReached : t.allocationNotReached));
}

// Ideal, snapped, solved and optimised values side by side, element by
// element, and the deviation of each from the ideal response.
void AddStandardDesign(Lines& out, const LadderNetwork& ideal, const StandardDesign& d) {
  const texts::SummaryTexts& t = out.texts();
  out.Add(Concat(t.standardDesignHeading, FixedName(t, d.fixed)));
  // The optimised ladder is optional. The heading, the element rows, the trap rows and the
  // deviation line each test for it, and these tests must stay in step or the columns no longer
  // match.
  out.Add(Concat(std::string(t.standardDesignColumns), d.optimised ? t.optimisedColumn : ""));
  const auto branches = ideal.branches();
  for (std::size_t b = 0; b < branches.size(); ++b) {
    // A direct connection has no finite value to set side by side.
    if (IsDirectConnection(branches[b]))
      continue;
    for (int k = 0; k < branches[b].count; ++k) {
      const LadderElement& e = branches[b].parts[k];
      const Real units = IsCapacitor(e.kind) ? kPicoPerUnit : kNanoPerUnit;
      // Reads the same branch and part from another ladder by position, so the snapped, solved and
      // optimised ladders must be laid out exactly like the ideal one.
      const auto at = [&](const LadderNetwork& n) {
        return Fixed(n.branches()[b].parts[k].value * units, 12, 4);
      };
      std::string name = ElementName(e.kind, e.number);
      name.resize(8, ' ');
      std::string line =
          Concat("   ", name, at(ideal), at(d.snapped.network), at(d.solved.network));
      if (d.optimised)
        line += at(d.optimised->network);
      AppendAll(line, IsCapacitor(e.kind) ? t.picofarad : t.nanohenry);
      out.Add(line);
    }
  }
  // The traps of each ladder: where its notches lie.
  for (std::size_t b = 0; b < branches.size(); ++b) {
    // Traps are gathered in a second pass, so that their frequencies stand under the whole element
    // table. The ideal ladder decides which branches are traps, and the others must have a notch
    // in the same branch.
    if (!TransmissionZeroHertz(branches[b]))
      continue;
    const auto at = [&](const LadderNetwork& n) { return TrapMHz(n.branches()[b], 12); };
    std::string line = Concat("   ", TrapLabel(branches[b]), at(ideal), at(d.snapped.network),
                              at(d.solved.network));
    if (d.optimised)
      line += at(d.optimised->network);
    out.Add(line + std::string(t.mhz));
  }
  // The criterion changes the wording of the line; the deviations are read from the same fields in
  // either case.
  std::string deviation =
      Concat(d.criterion == DeviationCriterion::Mask ? t.maskDeviationLine : t.deviationLine,
             t.deviationSnapped, Fixed(d.snapped.deviationDb, 0, 3), t.deviationSolved,
             Fixed(d.solved.deviationDb, 0, 3));
  if (d.optimised)
    AppendAll(deviation, t.deviationOptimised, Fixed(d.optimised->deviationDb, 0, 3));
  out.Add(deviation + std::string(t.db));
}

// The parts whose self-resonance lies at or below the highest stopband
// point, with their resonances; or that none does.
void AddSelfResonances(Lines& out, const SelfResonanceCheck& check) {
  const texts::SummaryTexts& t = out.texts();
  const std::string highest =
      Concat(FixedText(check.highestStopbandHertz / kHertzPerMHz, 3), t.mhz);
  // When nothing resonates too low, one sentence naming the highest stopband point is enough and
  // no part is listed.
  if (check.AllAbove()) {
    out.Add(Concat(t.resonancesAbove, highest, t.resonancesAll));
    return;
  }
  // The closing bracket here ends one that the text before the frequency has to open; the heading
  // of the winding table is built in the same way.
  std::string line = Concat(t.resonancesBelow, highest, "):");
  for (const PartResonance& p : check.parts) {
    if (!p.above)
      AppendAll(line, " ", ElementName(p.kind, p.number), " ", PartMHzText(p.selfResonanceHertz),
                t.mhz);
  }
  out.Add(line);
}

}  // namespace

// Returns lines without line ends, in the encoding of the texts passed in. The windings are gone
// through three times: turns and values first, then wire and copper Q, then warnings. The core's
// mix is read without a test, so the core must have one.
std::vector<std::string> WindingTableLines(const texts::SummaryTexts& t, Real designHertz,
                                           const ToroidCore& core,
                                           std::span<const ElementWinding> windings) {
  std::vector<std::string> lines;
  const auto nh = [](Real henries, int width) { return Fixed(henries * kNanoPerUnit, width, 1); };
  std::string heading =
      Concat(t.windingHeading, core.Name(), t.windingAl, Fixed(core.alNanohenries, 0, 2),
             t.windingAlUnit, Fixed(core.mix->alTolerancePercent, 0, 0), t.percentSign, ")");
  // A calibrated core also states the turns and the inductance of its calibration.
  if (core.calibration) {
    AppendAll(heading, t.windingCalibrated, std::to_string(core.calibration->turns), ", ",
              Fixed(core.calibration->nanohenries, 0, 1), t.nanohenry);
  }
  lines.push_back(heading + ":");
  lines.push_back(std::string(t.windingColumns));
  for (const ElementWinding& e : windings) {
    const ToroidWinding& w = e.winding;
    std::string name = ElementName(ElementKind::Inductor, e.number);
    name.resize(8, ' ');
    // From the left: the value wanted, the turns, the value they give, the error, the range from
    // lowest to highest, and the values with fewer and with more turns. Where no winding with
    // fewer turns exists, eight blanks hold its place; the one with more turns is read without a
    // test.
    lines.push_back(Concat("   ", name, nh(w.wantedHenries, 10), TextFromReal(w.wound.turns, 7, 0),
                           nh(w.wound.henries, 10), Fixed(w.errorPercent, 8, 1), t.percentSign,
                           "  ", nh(w.lowestHenries, 8), " - ", nh(w.highestHenries, 8), "  ",
                           w.fewer ? nh(w.fewer->henries, 8) : std::string(8, ' '), " / ",
                           nh(w.more.henries, 0)));
  }
  const Real designMHz = designHertz / kHertzPerMHz;
  lines.push_back(Concat(t.windingWireColumns, Fixed(designMHz, 0, 3), t.mhz));
  for (const ElementWinding& e : windings) {
    const ToroidWinding& w = e.winding;
    std::string name = ElementName(ElementKind::Inductor, e.number);
    name.resize(8, ' ');
    // A winding without a wire shows a dash, padded like a wire's text so that length, fill and Q
    // stay in their columns.
    std::string wire = w.wire ? Concat("AWG ", std::to_string(w.wire->awg), ", ",
                                       Fixed(w.wire->bareMm, 0, 3), " mm")
                              : std::string("-");
    wire.resize(24, ' ');
    lines.push_back(Concat("   ", name, " ", wire, Fixed(w.wireLengthMm, 8, 0),
                           Fixed(w.fillPercent, 10, 0), t.percentSign, Fixed(e.copperQ, 12, 0)));
  }
  for (const ElementWinding& e : windings) {
    for (const WindingWarning warning : e.winding.warnings) {
      // A warning other than FewTurns is worded as a winding that does not fit.
      lines.push_back(
          Concat("   ", ElementName(ElementKind::Inductor, e.number),
                 warning == WindingWarning::FewTurns ? t.windingFewTurns : t.windingDoesNotFit));
    }
  }
  lines.push_back(std::string(t.windingCopperOnly));
  return lines;
}

namespace {

// The inductors of the ladder to build as wound on the core: the turns and
// the values they give with the core's spread, the turns either side; the
// wire that lies in one layer, its length and the copper's Q; and each
// winding's warnings.
void AddWindings(Lines& out, const DesignState& state, const ToroidCore& core,
                 std::span<const ElementWinding> windings) {
  for (std::string& line : WindingTableLines(out.texts(), DesignHertz(state), core, windings))
    out.Add(std::move(line));
}

// With --fix inductors: the capacitors solved against the wound inductors.
void AddWoundSolved(Lines& out, const VariantBuild& build) {
  const texts::SummaryTexts& t = out.texts();
  // The deviation is the sign that capacitors were solved against the wound inductors. Where it is
  // set, build.wound must be set too, since it is dereferenced below without a test.
  if (!build.woundDeviationDb)
    return;
  out.Add(Concat(t.windingSolved, Fixed(*build.woundDeviationDb, 0, 3), t.db));
  std::string capacitors = "  ";
  for (const LadderBranch& b : build.wound->branches()) {
    for (const LadderElement& e : b.elements()) {
      if (e.kind == ElementKind::Capacitor)
        AppendAll(capacitors, " ", ElementName(e.kind, e.number), " = ",
                  Fixed(e.value * kPicoPerUnit, 0, 1), t.picofarad);
    }
  }
  out.Add(capacitors);
}

// The inductors of the ladder to build as air-core coils on the form: turns,
// length and pitch, the wire and its length, the copper's Q.
void AddAirCoils(Lines& out, const DesignState& state, Real formMm,
                 std::span<const ElementAirCoil> coils) {
  const texts::SummaryTexts& t = out.texts();
  out.Add(Concat(t.airHeading, Fixed(formMm, 0, 1), t.airHeadingUnit));
  const Real designMHz = DesignHertz(state) / kHertzPerMHz;
  out.Add(Concat(t.airColumns, Fixed(designMHz, 0, 3), t.mhz));
  for (const ElementAirCoil& e : coils) {
    const AirCoil& c = e.coil;
    // A coil out of reach has no row in this table or in the next one; the last loop names it with
    // the inductance that could not be reached.
    if (c.fit == AirCoilFit::OutOfReach)
      continue;
    std::string name = ElementName(ElementKind::Inductor, e.number);
    name.resize(8, ' ');
    std::string wire =
        Concat("AWG ", std::to_string(c.wire.awg), ", ", Fixed(c.wire.bareMm, 0, 3), " mm");
    wire.resize(18, ' ');
    out.Add(Concat("   ", name, Fixed(c.henries * kNanoPerUnit, 10, 1), TextFromReal(c.turns, 7, 0),
                   Fixed(c.lengthMm, 12, 2), Fixed(c.pitchMm, 10, 2), "  ", wire,
                   Fixed(c.wireLengthMm, 15, 0), Fixed(e.copperQ, 13, 0)));
  }
  // Self-capacitance and self-resonance form a second table with its own heading, in the same
  // order of inductors.
  out.Add(std::string(t.airSelfColumns));
  for (const ElementAirCoil& e : coils) {
    if (e.coil.fit == AirCoilFit::OutOfReach)
      continue;
    std::string name = ElementName(ElementKind::Inductor, e.number);
    name.resize(8, ' ');
    out.Add(Concat("   ", name, Fixed(e.coil.selfFarads * kPicoPerUnit, 12, 2),
                   Fixed(e.coil.selfResonanceHertz / kHertzPerMHz, 31, 1)));
  }
  for (const ElementAirCoil& e : coils) {
    const std::string name = ElementName(ElementKind::Inductor, e.number);
    if (e.coil.fit == AirCoilFit::OutOfReach)
      out.Add(Concat("   ", name, " = ", Fixed(e.coil.henries * kNanoPerUnit, 0, 1), t.nanohenry,
                     t.airOutOfReach));
  }
  out.Add(std::string(t.airSheet));
}

// One row of the stresses: the worst peak voltage and RMS current with the
// frequencies they peak at, and the rating.
std::string StressRow(const ElementStress& s, std::string_view rating) {
  std::string name = ElementName(s.kind, s.number);
  name.resize(8, ' ');
  // Voltage and current each carry their own frequency, as their peaks need not lie at the same
  // one. An empty rating adds no trailing blanks, which the rows at the harmonic level rely on.
  return Concat("   ", name, Fixed(s.peakVolts.value, 9, 1),
                Fixed(s.peakVolts.hertz / kHertzPerMHz, 10, 3), Fixed(s.rmsAmps.value, 9, 3),
                Fixed(s.rmsAmps.hertz / kHertzPerMHz, 10, 3), rating.empty() ? "" : "  ", rating);
}

// A part's rating: a capacitor's voltage, an inductor's wire and its core's
// flux density.
std::string RatingColumn(const texts::SummaryTexts& t, const ElementRating& r) {
  // A capacitor is rated by voltage alone, and a dash means that no rating was found. An inductor
  // begins with its wire, or a dash. The flux density follows where one was worked out, and its
  // limit where that is known too.
  if (IsCapacitor(r.kind))
    return r.ratedVolts ? Concat(Fixed(*r.ratedVolts, 0, 0), t.ratingVolts) : std::string("-");
  std::string text = r.leastWire ? Concat("AWG ", std::to_string(r.leastWire->awg)) : "-";
  if (r.peakFluxGauss) {
    AppendAll(text, ", B ", Fixed(*r.peakFluxGauss, 0, 1), t.ratingGauss);
    if (r.fluxLimitGauss)
      AppendAll(text, t.ratingOfLimit, Fixed(*r.fluxLimitGauss, 0, 1), t.ratingGauss);
  }
  return text;
}

std::string_view RatingWarningText(const texts::SummaryTexts& t, RatingWarning warning) {
  switch (warning) {
    case RatingWarning::AboveRatings:
      return t.ratingAboveRatings;
    case RatingWarning::BeyondWire:
      return t.ratingBeyondWire;
    case RatingWarning::WireTooThin:
      return t.ratingWireTooThin;
    case RatingWarning::FluxAboveLimit:
      // Shares the return after the switch, so that each path yields a text.
      break;
  }
  return t.ratingFluxAbove;
}

// The parts of the ladder to build at the power: each element's worst
// voltage and current over the passband and its rating, the same at the
// stopband points at a harmonic level, and the warnings.
}  // namespace

std::vector<std::string> RatingTableLines(const texts::SummaryTexts& t, const PowerSpec& power,
                                          std::span<const ElementRating> ratings) {
  std::vector<std::string> lines;
  std::string heading =
      Concat(t.ratingHeading, SignificantText(power.availableWatts, 6), t.ratingWatts);
  // A ratio of 1 is a matched load and goes unmentioned; above it, the heading says that the
  // stresses are those of the worst phase.
  if (power.vswr > 1)
    AppendAll(heading, t.ratingVswr, Fixed(power.vswr, 0, 2), t.ratingWorstPhase);
  lines.push_back(heading + ":");
  lines.push_back(Concat(t.ratingColumns, t.ratingColumn));
  bool wound = false;
  for (const ElementRating& r : ratings) {
    lines.push_back(StressRow(r.passband, RatingColumn(t, r)));
    wound = wound || r.peakFluxGauss.has_value();
  }
  // The first element answers for all of them: the loop below dereferences each element's harmonic
  // stress without a test, so either all elements have one or none does.
  if (power.harmonicDbc && !ratings.empty() && ratings.front().harmonic) {
    // The level is in decibels relative to the available power: 100 W at -40 dBc is 100 * 10^(-40
    // / 10) = 0.01 W.
    const Real watts = power.availableWatts * std::pow(Real(10), *power.harmonicDbc / 10);
    lines.push_back(Concat(t.ratingHarmonic, Fixed(*power.harmonicDbc, 0, 1), t.ratingHarmonicDbc,
                           SignificantText(watts, 6), t.ratingWatts, "):"));
    lines.push_back(std::string(t.ratingColumns));
    for (const ElementRating& r : ratings)
      lines.push_back(StressRow(*r.harmonic, {}));
  }
  lines.push_back(std::string(t.ratingNoteParts));
  // The note on flux is added when at least one row showed a flux density.
  if (wound)
    lines.push_back(std::string(t.ratingNoteFlux));
  for (const ElementRating& r : ratings)
    for (const RatingWarning warning : r.warnings)
      lines.push_back(Concat("   ", ElementName(r.kind, r.number), RatingWarningText(t, warning)));
  return lines;
}

namespace {

void AddRatings(Lines& out, const PowerSpec& power, std::span<const ElementRating> ratings) {
  // The table is returned by value and lives for the length of the loop, so its strings can be
  // moved out instead of copied.
  for (std::string& line : RatingTableLines(out.texts(), power, ratings))
    out.Add(std::move(line));
}

// The inductors of the ladder to build as wound: a table per core and per
// air-core form, in the order the ladder first meets them, and those that
// nothing carries.
void AddCoils(Lines& out, const DesignState& state, const VariantBuild& build) {
  // Cores are told apart by name. The first winding on a core opens its table and collects the
  // others with the same name, and later ones are skipped: inductors on cores A, B, A give one
  // table with the first and third and another with the second.
  std::vector<std::string> cores;
  for (const ElementWinding& w : build.windings) {
    const std::string name = w.winding.core.Name();
    if (std::find(cores.begin(), cores.end(), name) != cores.end())
      continue;
    cores.push_back(name);
    std::vector<ElementWinding> group;
    for (const ElementWinding& other : build.windings)
      if (other.winding.core.Name() == name)
        group.push_back(other);
    AddWindings(out, state, w.winding.core, group);
  }
  // Comes after all the core tables, because the capacitors were solved against the wound
  // inductors together.
  AddWoundSolved(out, build);
  std::vector<Real> forms;
  for (const ElementAirCoil& c : build.airCoils) {
    const Real form = c.coil.formDiameterMm;
    // Forms are grouped by exactly equal diameters, so coils share a table when they carry the
    // very same number.
    if (std::find(forms.begin(), forms.end(), form) != forms.end())
      continue;
    forms.push_back(form);
    std::vector<ElementAirCoil> group;
    for (const ElementAirCoil& other : build.airCoils)
      if (other.coil.formDiameterMm == form)
        group.push_back(other);
    AddAirCoils(out, state, form, group);
  }
  if (build.builtModels)
    out.Add(std::string(out.texts().airAnalysed));
  for (const int number : build.unwoundInductors)
    out.Add(Concat("   ", ElementName(ElementKind::Inductor, number), out.texts().windingNone));
}

void AddBuild(Lines& out, const DesignState& state, const DesignAnalysis& analysis,
              const BuildAnalysis& build) {
  // Results for building are matched to the analysis by index, so both must list the same variants
  // in the same order.
  const auto ideal = analysis.variants();
  for (std::size_t i = 0; i < build.variants().size(); ++i) {
    const VariantBuild& v = build.variants()[i];
    // A variant with none of these results leaves no title and no blank line. A result that is not
    // named in this test is printed only beside one that is, so a new kind of result that can
    // stand alone has to be added here.
    if (!v.standard && !v.tolerance && !v.sensitivity && !v.selfResonances && !v.wound &&
        v.airCoils.empty() && v.ratings.empty() && v.unwoundInductors.empty())
      continue;
    out.Add("");
    AddVariantTitle(out, state, v.variant);
    if (v.selfResonances)
      AddSelfResonances(out, *v.selfResonances);
    if (v.standard)
      AddStandard(out, state, *v.standard, ideal[i].network, ideal[i].figures);
    if (v.standardDesign)
      AddStandardDesign(out, ideal[i].network, *v.standardDesign);
    AddCoils(out, state, v);
    // Ratings are worked out for a given power, so where there are some, the power option must be
    // set; it is dereferenced without a test.
    if (!v.ratings.empty())
      AddRatings(out, *build.options().power, v.ratings);
    // Compares the designed ladder with the figures of the ladder as built, in the same table as
    // the standard values.
    if (v.builtFigures)
      AddComparison(out, state, ideal[i].figures, *v.builtFigures, out.texts().builtColumns);
    if (v.tolerance)
      AddTolerance(out, state, *v.trialPlan, *v.tolerance);
    if (v.allocation)
      AddAllocation(out, *v.allocation);
    if (v.sensitivity)
      AddSensitivity(out, *v.sensitivity, ideal[i].figures);
  }
}

}  // namespace

std::string DesignSummary(const DesignState& state, const DesignAnalysis& analysis,
                          const BuildAnalysis& build, SummaryLanguage language,
                          const std::optional<StopbandRequest>& stopband) {
  Lines out(texts::SummaryTextsOf(language));
  // A ladder of one's own values replaces the report of the designed one; the order, analysis and
  // build sections follow in either case.
  if (analysis.ownLadders())
    AddOwnLadders(out, state, analysis);
  else
    AddReport(out, state);
  if (stopband)
    AddOrder(out, state, *stopband);
  AddAnalysis(out, state, analysis);
  AddBuild(out, state, analysis, build);
  return out.Utf8();
}

}  // namespace filtr
