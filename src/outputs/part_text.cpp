#include "outputs/part_text.hpp"

#include <cmath>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "model/element_name.hpp"

namespace filtr {

namespace {

std::string ShortMHz(Real hertz) {
  return FixedText(hertz / kHertzPerMHz, 3);
}

}  // namespace

std::string PartMHzText(Real hertz) {
  const Real mhz = hertz / kHertzPerMHz;
  return mhz >= 1 ? FixedText(mhz, 3) : SignificantText(mhz, 4);
}

namespace {

std::string QText(Real q) {
  return TextFromReal(q, 0, 2);
}

// A part's model: its Q and law, its self-resonance, or its measurement.
std::string PartModelText(const texts::SummaryTexts& t, const PartModel& m) {
  if (m.measured) {
    const MeasuredPart& p = *m.measured;
    return Concat(t.measuredPart, p.source(), ", ", NameOf(kFixtureNames, p.fixture()), ", ",
                  RangeText(t, p.lowHertz(), p.highHertz()));
  }
  std::string text;
  if (std::isinf(m.q)) {
    text = t.partIdeal;
  } else if (m.law == QLaw::Constant) {
    text = Concat("Q ", QText(m.q), t.lawConstant);
  } else {
    text = Concat("Q ", QText(m.q), t.qAt, PartMHzText(m.qHertz), t.mhz,
                  m.law == QLaw::Resistance ? t.lawResistance : t.lawSquareRoot);
  }
  if (!std::isinf(m.selfResonanceHertz))
    AppendAll(text, t.selfResonance, PartMHzText(m.selfResonanceHertz), t.mhz);
  return text;
}

}  // namespace

std::string RangeText(const texts::SummaryTexts& t, Real lowHz, Real highHz) {
  return Concat(ShortMHz(lowHz), t.rangeTo, ShortMHz(highHz), t.mhz);
}

std::vector<std::string> PartModelLines(const texts::SummaryTexts& t, const DesignState& state,
                                        const PartModels& models) {
  std::vector<std::string> lines;
  if (models.IsPlain())
    return lines;
  const ElementModels& first = models.For(Variant::One);
  lines.push_back(Concat(t.partsInductors, PartModelText(t, first.inductors())));
  lines.push_back(Concat(t.partsCapacitors, PartModelText(t, first.capacitors())));
  for (int v = 1; v <= VariantCount(state.filterKind); ++v) {
    const Variant variant = static_cast<Variant>(v);
    for (const ElementModels::Own& own : models.For(variant).own()) {
      lines.push_back(Concat(variant == Variant::One ? t.variant1 : t.variant2, ", ",
                             ElementName(own.kind, own.number), ": ", PartModelText(t, own.model)));
    }
  }
  return lines;
}

std::string LadderValuesText(const texts::SummaryTexts& t, const ExportedLadder& ladder) {
  if (ladder.models != nullptr) {
    ExportedLadder values = ladder;
    values.models = nullptr;
    return Concat(LadderValuesText(t, values), t.ladderCoilModels);
  }
  if (ladder.woundOn) {
    ExportedLadder values = ladder;
    values.woundOn.reset();
    return Concat(LadderValuesText(t, values), t.ladderWound, *ladder.woundOn);
  }
  if (ladder.values == LadderValues::Given)
    return std::string(t.ladderGiven);
  if (ladder.values == LadderValues::Designed || !ladder.series)
    return std::string(t.ladderDesigned);
  const std::string_view series = SeriesName(*ladder.series);
  if (ladder.values == LadderValues::Snapped)
    return Concat(t.ladderSnappedTo, series);
  const std::string_view fixed = ladder.fixed == FixedParts::Capacitors  ? t.fixedCapacitors
                                 : ladder.fixed == FixedParts::Inductors ? t.fixedInductors
                                                                         : t.fixedAll;
  return Concat(series, ": ", fixed,
                ladder.values == LadderValues::Optimised ? t.ladderOptimised : "");
}

std::string ImpracticalValueText(const texts::SummaryTexts& t, const ImpracticalValue& value) {
  const bool inductor = value.kind == ElementKind::Inductor;
  const Real units = inductor ? kNanoPerUnit : kPicoPerUnit;
  const std::string_view limit = inductor ? (value.below ? t.leastInductor : t.mostInductor)
                                          : (value.below ? t.leastCapacitor : t.mostCapacitor);
  return Concat(ElementName(value.kind, value.number), " = ",
                SignificantText(value.value * units, 3), inductor ? t.nanohenry : t.picofarad,
                value.below ? t.belowValue : t.aboveValue, limit);
}

std::string RatingText(const ElementRating& rating) {
  if (!IsCapacitor(rating.kind))
    return Concat(FixedText(rating.WorstRmsAmps(), 2), " A RMS");
  if (!rating.ratedVolts)
    return "above 30000 V";
  return Concat(FixedText(*rating.ratedVolts, 0), " V");
}

}  // namespace filtr
