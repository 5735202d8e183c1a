#include "outputs/bill_of_materials.hpp"

#include <cmath>
#include <span>
#include <vector>

#include "analysis/standard_series.hpp"
#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "model/element_name.hpp"
#include "outputs/kicad_layout.hpp"
#include "outputs/part_text.hpp"

namespace filtr {

namespace {

constexpr int kDigits = 10;

struct Row {
  std::string references;
  std::string kind, value, unit, series, tolerance, rating, winding;
  int quantity = 0;
  // The columns that make two parts the same.
  std::string Key() const {
    return Concat(kind, "|", value, "|", series, "|", tolerance, "|", rating, "|", winding);
  }
};

std::string Number(Real value) {
  std::string text;
  AppendSignificant(text, value, kDigits);
  return text;
}

// The series a value (in nH or pF) belongs to, when it is one of its values.
std::string SeriesOf(Real units, const std::optional<StandardSeries>& series) {
  if (!series)
    return {};
  const SnappedValue snapped = SnapToSeries(units, *series);
  return snapped.status == SnapStatus::Snapped && std::abs(snapped.standard - units) <= 1e-9 * units
             ? std::string(SeriesName(*series))
             : std::string();
}

// The tolerance of element `index` of the ladder in the trials' order.
std::string ToleranceOf(const DesignRun& run, Variant variant, std::size_t index,
                        const LadderElement& e, bool wound) {
  const VariantBuild& build = run.BuildOf(variant);
  if (build.allocation && index < build.allocation->elementPercent.size())
    return Number(build.allocation->elementPercent[index]);
  if (build.trialPlan && index < build.trialPlan->elementPercent.size())
    return Number(build.trialPlan->elementPercent[index]);
  if (build.trialPlan)
    return Number(build.trialPlan->percent);
  if (wound && e.kind == ElementKind::Inductor) {
    for (const ElementWinding& w : build.windings)
      if (w.number == e.number)
        return Number(w.winding.core.mix->alTolerancePercent);
  }
  return {};
}

// The part's rating at the power, when the ladder to build is rated.
std::string RatingOf(std::span<const ElementRating> ratings, const LadderElement& e) {
  for (const ElementRating& r : ratings)
    if (r.kind == e.kind && r.number == e.number)
      return RatingText(r);
  return {};
}

std::string RatingOf(const VariantBuild& build, const LadderElement& e) {
  return RatingOf(build.ratings, e);
}

std::string WindingText(const ToroidWinding& t) {
  return Concat(t.core.Name(), " ", std::to_string(t.wound.turns), " turns ",
                t.wire ? Concat("AWG ", std::to_string(t.wire->awg)) : std::string("no wire fits"),
                " ", FixedText(t.wireLengthMm, 0), " mm");
}

std::string WindingOf(std::span<const ElementWinding> windings, const LadderElement& e) {
  if (e.kind != ElementKind::Inductor)
    return {};
  for (const ElementWinding& w : windings) {
    if (w.number == e.number)
      return WindingText(w.winding);
  }
  return {};
}

std::string WindingOf(const VariantBuild& build, const LadderElement& e) {
  if (e.kind != ElementKind::Inductor)
    return {};
  if (std::string wound = WindingOf(build.windings, e); !wound.empty())
    return wound;
  for (const ElementAirCoil& a : build.airCoils) {
    if (a.number != e.number)
      continue;
    const AirCoil& c = a.coil;
    if (c.fit == AirCoilFit::OutOfReach)
      return Concat("air ", Number(c.formDiameterMm), " mm: out of the form's reach");
    return Concat("air ", Number(c.formDiameterMm), " mm ", std::to_string(c.turns),
                  " turns pitch ", FixedText(c.pitchMm, 2), " mm AWG ", std::to_string(c.wire.awg),
                  " ", FixedText(c.wireLengthMm, 0), " mm");
  }
  return {};
}

// A part joins the group of its kind, value and the rest, or begins one.
void AddRow(std::vector<Row>& rows, Row row) {
  for (Row& other : rows) {
    if (other.Key() == row.Key()) {
      AppendAll(other.references, " ", row.references);
      ++other.quantity;
      return;
    }
  }
  rows.push_back(std::move(row));
}

std::string RowsText(const std::vector<Row>& rows) {
  std::string out = "references,kind,value,unit,series,tolerance_percent,rating,winding,quantity\n";
  for (const Row& r : rows) {
    AppendAll(out, r.references, ",", r.kind, ",", r.value, ",", r.unit, ",", r.series, ",",
              r.tolerance, ",", r.rating, ",", r.winding, ",", std::to_string(r.quantity), "\n");
  }
  return out;
}

}  // namespace

std::string BillOfMaterials(const DesignRun& run, Variant variant, LadderChoice choice) {
  const ExportedLadder ladder = ChosenLadder(run, variant, choice);
  const VariantBuild& build = run.BuildOf(variant);
  const bool toBuild = choice == LadderChoice::ToBuild;
  std::vector<Row> rows;
  std::size_t index = 0;  // of the element among those the trials draw
  for (const LadderBranch& b : ladder.network->branches()) {
    if (IsDirectConnection(b))
      continue;
    for (const LadderElement& e : b.elements()) {
      const bool inductor = e.kind == ElementKind::Inductor;
      const Real units = e.value * (inductor ? kNanoPerUnit : kPicoPerUnit);
      Row row{.references = ElementName(e.kind, e.number),
              .kind = inductor ? "inductor" : "capacitor",
              .value = Number(units),
              .unit = inductor ? "nH" : "pF",
              .series = toBuild ? SeriesOf(units, ladder.series) : std::string(),
              .tolerance = toBuild ? ToleranceOf(run, variant, index, e, ladder.woundOn.has_value())
                                   : std::string(),
              .rating = toBuild ? RatingOf(build, e) : std::string(),
              .winding = toBuild ? WindingOf(build, e) : std::string(),
              .quantity = 1};
      ++index;
      AddRow(rows, std::move(row));
    }
  }
  return RowsText(rows);
}

std::string ThreePortBillOfMaterials(const ThreePortRun& run) {
  std::vector<Row> rows;
  const std::string tolerance =
      run.request.build.tolerance ? Number(run.request.build.tolerance->percent) : std::string();
  const auto add = [&](const LadderNetwork& arm, std::span<const ElementWinding> windings,
                       std::span<const ElementRating> ratings, int base) {
    const auto branches = arm.branches();
    for (auto b = branches.rbegin(); b != branches.rend(); ++b) {
      for (const LadderElement& e : b->elements()) {
        const bool inductor = e.kind == ElementKind::Inductor;
        const Real units = e.value * (inductor ? kNanoPerUnit : kPicoPerUnit);
        const bool wound = inductor && !windings.empty();
        AddRow(rows,
               {.references = ElementName(e.kind, e.number + base),
                .kind = inductor ? "inductor" : "capacitor",
                .value = Number(units),
                .unit = inductor ? "nH" : "pF",
                .series = wound ? std::string() : SeriesOf(units, run.series),
                .tolerance = !tolerance.empty() ? tolerance
                             : wound ? Number(windings.front().winding.core.mix->alTolerancePercent)
                                     : std::string(),
                .rating = RatingOf(ratings, e),
                .winding = WindingOf(windings, e),
                .quantity = 1});
      }
    }
  };
  add(run.built.low, run.lowWindings, run.lowRatings, kicad::kLowpassReferences);
  add(run.built.high, run.highWindings, run.highRatings, kicad::kHighpassReferences);
  if (run.absorber) {
    AddRow(
        rows,
        {.references = ThroughArm(run.parameters.kind) == DiplexerArm::Low ? kicad::kThirdResistor
                                                                           : kicad::kLoadResistor,
         .kind = "resistor",
         .value = Number(run.parameters.ohms),
         .unit = "ohm",
         .series = {},
         .tolerance = {},
         .rating = run.absorber->ratedWatts ? Concat(Number(*run.absorber->ratedWatts), " W")
                                            : std::string(),
         .winding = {},
         .quantity = 1});
  }
  return RowsText(rows);
}

}  // namespace filtr
