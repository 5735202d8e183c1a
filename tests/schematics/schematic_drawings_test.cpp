// The four drawings against the drawing tables: every line, arc and label for
// the numbers of sections where the pictures change, the drawing order, and
// the value lists with their row limits and continuation.
#include "schematics/schematic_drawings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/number_format.hpp"
#include "expected_pictures.hpp"
#include "recording_port.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

constexpr FilterKind kAllKinds[] = {FilterKind::LowPass, FilterKind::HighPass,
                                    FilterKind::BandPassPolynomial,
                                    FilterKind::BandPassQuasiPolynomial};

// Values that tell which table entry a row shows: tabA[i] = 100 + i,
// tabB[i] = 200 + i, ..., tabH[i] = 700 + i.
DesignState TaggedState(FilterKind kind, int n) {
  DesignState state;
  state.filterKind = kind;
  state.parameters.sectionCount = static_cast<std::int16_t>(n);
  ElementTable* tables[] = {&state.tables.tabA, &state.tables.tabB, &state.tables.tabC,
                            &state.tables.tabD, &state.tables.tabE, &state.tables.tabF,
                            &state.tables.tabG, &state.tables.tabH};
  for (int t = 0; t < 8; ++t) {
    for (int i = 0; i <= kMaxSections; ++i)
      (*tables[t])[i] = 100 * (t + 1) + i;
  }
  // One-sided, so every variant shows sourceResistance as it is.
  state.termination = Termination::OneSided;
  state.results.loadResistance = 75;
  state.results.sourceResistance = 1000;
  state.results.loadConductance = 1.0 / 50;
  state.results.sourceConductance = 1.0 / 600;
  return state;
}

RecordingPort Draw(const DesignState& state) {
  RecordingPort port;
  DrawSchematic(state, port);
  return port;
}

bool IsValueRow(const DrawCall& call) {
  return call.kind == CallKind::Text && call.colour == Colour::White;
}

std::vector<std::string> PictureCalls(const RecordingPort& port) {
  std::vector<std::string> lines;
  for (const DrawCall& call : port.calls()) {
    if (!IsValueRow(call))
      lines.push_back(call.line);
  }
  return lines;
}

std::vector<std::string> ValueRows(const RecordingPort& port) {
  std::vector<std::string> lines;
  for (const DrawCall& call : port.calls()) {
    if (IsValueRow(call))
      lines.push_back(call.line);
  }
  return lines;
}

std::string KindName(FilterKind kind) {
  return std::to_string(static_cast<int>(kind));
}

// --- Pictures -------------------------------------------------------------

TEST(SchematicPictureTest, EveryLineArcAndLabelIsWhereTheTableSays) {
  // 2 to 4: both parities and the smallest ladder; 8, 9, 17 to 20: the list
  // limits, which must not change the picture.
  const int counts[] = {2, 3, 4, 8, 9, 17, 18, 19, 20};
  for (FilterKind kind : kAllKinds) {
    for (int n : counts) {
      const RecordingPort port = Draw(TaggedState(kind, n));
      EXPECT_TRUE(SameCalls(PictureCalls(port), ExpectedPictureCalls(ExpectedPictureOf(kind), n)))
          << "kind " << KindName(kind) << ", n = " << n;
    }
  }
}

TEST(SchematicPictureTest, ElementNextToTheSourceFollowsTheParityOfN) {
  // Lowpass, n = 3: variant 1 has the capacitor in column 70, variant 2 has
  // none in column 69; n = 4 the other way round.
  const std::string column70 =
      GeometryLine("Line(58,180,83,180)", Colour::White, LineStyle::Solid, LineThickness::Normal);
  const std::string column69 =
      GeometryLine("Line(57,380,82,380)", Colour::White, LineStyle::Solid, LineThickness::Normal);
  const auto has = [](const RecordingPort& port, const std::string& line) {
    const auto lines = port.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  const RecordingPort odd = Draw(TaggedState(FilterKind::LowPass, 3));
  const RecordingPort even = Draw(TaggedState(FilterKind::LowPass, 4));
  EXPECT_TRUE(has(odd, column70));
  EXPECT_FALSE(has(odd, column69));
  EXPECT_FALSE(has(even, column70));
  EXPECT_TRUE(has(even, column69));
  EXPECT_TRUE(
      has(odd, TextLine(123, 166, Colour::Yellow, "SYSV", TextDirection::Vertical, 4, "Ck-1")));
  EXPECT_TRUE(
      has(even, TextLine(123, 166, Colour::Yellow, "SYSV", TextDirection::Vertical, 4, "Ck")));
  EXPECT_TRUE(
      has(odd, TextLine(124, 368, Colour::Yellow, "SYSV", TextDirection::Vertical, 4, "Ck")));
  EXPECT_TRUE(
      has(even, TextLine(124, 368, Colour::Yellow, "SYSV", TextDirection::Vertical, 4, "Ck-1")));
}

TEST(SchematicPictureTest, FrameFirstThenGroundBarsAndDashesThenWiringThenTexts) {
  for (FilterKind kind : kAllKinds) {
    const RecordingPort port = Draw(TaggedState(kind, 5));
    const std::vector<DrawCall>& calls = port.calls();
    enum Layer { Frame, GroundAndDashes, Wiring, Texts };
    const auto layerOf = [](const DrawCall& call) {
      if (call.kind == CallKind::Text)
        return Texts;
      if (call.colour == Colour::Blue)
        return Frame;
      if (call.style == LineStyle::Dashed || call.thickness == LineThickness::Thick) {
        return GroundAndDashes;
      }
      return Wiring;
    };
    ASSERT_FALSE(calls.empty());
    for (size_t i = 1; i < calls.size(); ++i) {
      EXPECT_LE(layerOf(calls[i - 1]), layerOf(calls[i]))
          << "kind " << KindName(kind) << ": " << calls[i - 1].line << " before " << calls[i].line;
    }
  }
}

TEST(SchematicPictureTest, DispatchDrawsNothingForTheBandPassHeading) {
  DesignState state = TaggedState(FilterKind::LowPass, 3);
  state.filterKind = static_cast<FilterKind>(3);
  EXPECT_TRUE(Draw(state).calls().empty());
}

TEST(SchematicPictureTest, EachDrawingIsTheOneOfItsKind) {
  using DrawFunction = void (*)(const DesignState&, DrawingPort&);
  const std::pair<FilterKind, DrawFunction> drawings[] = {
      {FilterKind::LowPass, DrawLowPassSchematic},
      {FilterKind::HighPass, DrawHighPassSchematic},
      {FilterKind::BandPassPolynomial, DrawBandPassPolynomialSchematic},
      {FilterKind::BandPassQuasiPolynomial, DrawBandPassQuasiPolynomialSchematic},
  };
  for (const auto& [kind, draw] : drawings) {
    RecordingPort port;
    draw(TaggedState(kind, 3), port);
    EXPECT_TRUE(SameCalls(PictureCalls(port), ExpectedPictureCalls(ExpectedPictureOf(kind), 3)))
        << "kind " << KindName(kind);
  }
}

// --- Value lists of the two-variant drawings -------------------------------

std::string Row(int x, int y, const std::string& utf8) {
  return TextLine(x, y, Colour::White, "SYSV", TextDirection::Horizontal, 4, utf8);
}

std::string F(Real value, int width) {
  return TextFromReal(value, width, 1);
}

// The parts of a row, joined (appending avoids a false overlap warning of
// GCC 12 at -O3 on a literal plus a string).
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts)
    out.append(part);
  return out;
}

std::string LoadRow(int y, Real ohms) {
  return Row(459, y, Join({"R нагр. = ", F(ohms, 6), " Ом"}));
}
std::string SourceRow(int y, Real ohms) {
  return Row(459, y, Join({"R ист. = ", F(ohms, 7), " Ом"}));
}
std::string CapacitorRow(int y, int k, Real pf) {
  return Row(387, y, Join({"C", std::to_string(k), " = ", F(pf, 7), " пФ"}));
}
std::string InductorRow(int y, int k, Real nh) {
  return Row(515, y, Join({"L", std::to_string(k), " = ", F(nh, 8), " нГн"}));
}
std::string CouplingRow(int y, int k, Real pf) {
  return Row(459, y, Join({"Cs", std::to_string(k), " = ", F(pf, 7), " пФ"}));
}
std::string ContinuationRow(int y) {
  return Row(387, y, " и т.д.............");
}

// Which entries a pane's list shows: entry k is table[first + step (k - 1)],
// with the tags of TaggedState (100 tabA, 200 tabB, 300 tabC, 400 tabD).
struct ListSource {
  int tableTag;
  int first;
  int step;
};

struct PaneRule {
  FilterKind kind;
  int pane;
  ListSource capacitors;
  ListSource inductors;
};

constexpr PaneRule kPaneRules[] = {
    {FilterKind::LowPass, 1, {100, 1, 2}, {200, 2, 2}},
    {FilterKind::LowPass, 2, {100, 2, 2}, {200, 1, 2}},
    {FilterKind::HighPass, 1, {100, 2, 2}, {200, 1, 2}},
    {FilterKind::HighPass, 2, {100, 1, 2}, {200, 2, 2}},
    {FilterKind::BandPassPolynomial, 1, {300, 1, 1}, {400, 1, 1}},
    {FilterKind::BandPassPolynomial, 2, {100, 1, 1}, {200, 1, 1}},
};

// What one pane shows for a given n, worked out by hand: the entries of each
// list, the continuation row (0 for none) and the source row, relative to y0.
struct PaneCase {
  FilterKind kind;
  int n;
  int pane;
  int capacitorsShown;
  int inductorsShown;
  int continuationRow;
  int sourceRow;
};

constexpr PaneCase kPaneCases[] = {
    // n = 2: one entry per list, source at y0 + 38.
    {FilterKind::LowPass, 2, 1, 1, 1, 0, 38},
    {FilterKind::LowPass, 2, 2, 1, 1, 0, 38},
    {FilterKind::HighPass, 2, 1, 1, 1, 0, 38},
    {FilterKind::HighPass, 2, 2, 1, 1, 0, 38},
    // n = 3: C1, C2, L1 in pane 1 and C1, L1, L2 in pane 2 of the lowpass.
    {FilterKind::LowPass, 3, 1, 2, 1, 0, 57},
    {FilterKind::LowPass, 3, 2, 1, 2, 0, 57},
    {FilterKind::HighPass, 3, 1, 1, 2, 0, 57},
    {FilterKind::HighPass, 3, 2, 2, 1, 0, 57},
    {FilterKind::LowPass, 4, 1, 2, 2, 0, 57},
    // Exactly 8 entries in the leading list: no continuation, source y0 + 171.
    {FilterKind::LowPass, 15, 1, 8, 7, 0, 171},
    {FilterKind::LowPass, 16, 2, 8, 8, 0, 171},
    {FilterKind::BandPassPolynomial, 8, 1, 8, 8, 0, 171},
    {FilterKind::BandPassPolynomial, 8, 2, 8, 8, 0, 171},
    // 9 or more: the continuation on row 9, the source at y0 + 190.
    {FilterKind::BandPassPolynomial, 9, 1, 8, 8, 171, 190},
    {FilterKind::BandPassPolynomial, 9, 2, 8, 8, 171, 190},
    {FilterKind::BandPassPolynomial, 20, 1, 8, 8, 171, 190},
    {FilterKind::LowPass, 17, 1, 8, 8, 171, 190},
    {FilterKind::LowPass, 17, 2, 8, 8, 171, 190},
    {FilterKind::LowPass, 18, 1, 8, 8, 171, 190},
    {FilterKind::LowPass, 19, 2, 8, 8, 171, 190},
    {FilterKind::LowPass, 20, 1, 8, 8, 171, 190},
    {FilterKind::LowPass, 20, 2, 8, 8, 171, 190},
    {FilterKind::HighPass, 17, 1, 8, 8, 171, 190},
    {FilterKind::HighPass, 19, 2, 8, 8, 171, 190},
    {FilterKind::HighPass, 20, 2, 8, 8, 171, 190},
};

const PaneRule& RuleOf(FilterKind kind, int pane) {
  for (const PaneRule& rule : kPaneRules) {
    if (rule.kind == kind && rule.pane == pane)
      return rule;
  }
  ADD_FAILURE() << "no pane rule";
  return kPaneRules[0];
}

Real Entry(const ListSource& source, int k) {
  return source.tableTag + source.first + source.step * (k - 1);
}

std::vector<std::string> ExpectedPane(const PaneCase& c) {
  const PaneRule& rule = RuleOf(c.kind, c.pane);
  const int top = c.pane == 1 ? 21 : 266;
  std::vector<std::string> rows = {LoadRow(top, 75), SourceRow(top + c.sourceRow, 1000)};
  for (int k = 1; k <= c.capacitorsShown; ++k) {
    rows.push_back(CapacitorRow(top + 19 * k, k, Entry(rule.capacitors, k)));
  }
  for (int k = 1; k <= c.inductorsShown; ++k) {
    rows.push_back(InductorRow(top + 19 * k, k, Entry(rule.inductors, k)));
  }
  if (c.continuationRow != 0)
    rows.push_back(ContinuationRow(top + c.continuationRow));
  return rows;
}

std::vector<std::string> PaneRows(const RecordingPort& port, int pane) {
  std::vector<std::string> rows;
  for (const DrawCall& call : port.calls()) {
    if (IsValueRow(call) && (call.y < 240) == (pane == 1))
      rows.push_back(call.line);
  }
  return rows;
}

TEST(VariantPaneTest, ListsLimitsContinuationAndSourceRow) {
  for (const PaneCase& c : kPaneCases) {
    const RecordingPort port = Draw(TaggedState(c.kind, c.n));
    EXPECT_TRUE(SameCalls(PaneRows(port, c.pane), ExpectedPane(c)))
        << "kind " << KindName(c.kind) << ", n = " << c.n << ", pane " << c.pane;
  }
}

TEST(VariantPaneTest, DefaultLowPassDesignReadsAsInTheReport) {
  // 3 sections, 50 MHz, 75 ohms, Butterworth, two-sided.
  DesignState state;
  Synthesize(state);
  const RecordingPort port = Draw(state);
  EXPECT_TRUE(SameCalls(ValueRows(port), {
                                             Row(459, 21, "R нагр. =   75.0 Ом"),
                                             Row(387, 40, "C1 =    42.4 пФ"),
                                             Row(387, 59, "C2 =    42.4 пФ"),
                                             Row(515, 40, "L1 =    477.5 нГн"),
                                             Row(459, 78, "R ист. =    75.0 Ом"),
                                             Row(459, 266, "R нагр. =   75.0 Ом"),
                                             Row(387, 285, "C1 =    84.9 пФ"),
                                             Row(515, 285, "L1 =    238.7 нГн"),
                                             Row(515, 304, "L2 =    238.7 нГн"),
                                             Row(459, 323, "R ист. =    75.0 Ом"),
                                         }));
}

TEST(VariantPaneTest, NegativeValueKeepsItsSignAndAWideValueWidensTheRow) {
  DesignState state = TaggedState(FilterKind::LowPass, 2);
  state.tables.tabA[1] = -12.34;        // pane 1, C1
  state.tables.tabB[2] = 123456789.04;  // pane 1, L1: wider than its 8 places
  state.results.sourceResistance = -5;  // source row of both panes
  const std::vector<std::string> rows = PaneRows(Draw(state), 1);
  EXPECT_TRUE(SameCalls(rows, {
                                  Row(459, 21, "R нагр. =   75.0 Ом"),
                                  Row(387, 40, "C1 =   -12.3 пФ"),
                                  Row(515, 40, "L1 = 123456789.0 нГн"),
                                  Row(459, 59, "R ист. =    -5.0 Ом"),
                              }));
}

// --- The value list of the quasi-polynomial drawing ------------------------

TEST(ResonatorListTest, TwoResonators) {
  const RecordingPort port = Draw(TaggedState(FilterKind::BandPassQuasiPolynomial, 2));
  EXPECT_TRUE(SameCalls(ValueRows(port), {
                                             LoadRow(3, 50),
                                             CouplingRow(21, 1, 800),
                                             CapacitorRow(40, 1, 101),
                                             InductorRow(40, 1, 201),
                                             CouplingRow(59, 2, 801),
                                             CapacitorRow(78, 2, 102),
                                             InductorRow(78, 2, 202),
                                             CouplingRow(97, 3, 802),
                                             SourceRow(116, 600),
                                         }));
}

// Coupling k at 21 + 38 (k - 1), resonator k at 40 + 38 (k - 1), for
// resonators 1 to `listed`.
std::vector<std::string> ListedResonators(int listed) {
  std::vector<std::string> rows = {LoadRow(3, 50)};
  for (int k = 1; k <= listed; ++k) {
    rows.push_back(CouplingRow(21 + 38 * (k - 1), k, 800 + (k - 1)));
    rows.push_back(CapacitorRow(40 + 38 * (k - 1), k, 100 + k));
    rows.push_back(InductorRow(40 + 38 * (k - 1), k, 200 + k));
  }
  return rows;
}

TEST(ResonatorListTest, TenResonatorsShowEveryCoupling) {
  std::vector<std::string> expected = ListedResonators(10);
  expected.push_back(CouplingRow(401, 11, 810));
  expected.push_back(SourceRow(420, 600));
  const RecordingPort port = Draw(TaggedState(FilterKind::BandPassQuasiPolynomial, 10));
  EXPECT_TRUE(SameCalls(ValueRows(port), expected));
}

TEST(ResonatorListTest, FromElevenResonatorsTheListStopsAfterTen) {
  std::vector<std::string> expected = ListedResonators(10);
  expected.push_back(ContinuationRow(401));
  expected.push_back(SourceRow(420, 600));
  for (int n : {11, 15, 20}) {
    const RecordingPort port = Draw(TaggedState(FilterKind::BandPassQuasiPolynomial, n));
    EXPECT_TRUE(SameCalls(ValueRows(port), expected)) << "n = " << n;
  }
}

TEST(ResonatorListTest, InfiniteEndCouplingsOfANarrowBandAreListedAsInfinite) {
  DesignState state;
  state.filterKind = FilterKind::BandPassQuasiPolynomial;
  state.parameters.lowerEdgeMHz = 100;
  state.parameters.upperEdgeMHz = 104;  // narrow band: the end couplings are infinite
  Synthesize(state);
  ASSERT_TRUE(std::isinf(state.tables.tabH[0]));
  const std::vector<std::string> rows = ValueRows(Draw(state));
  const auto has = [&](const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  };
  EXPECT_TRUE(has(Row(459, 21, "Cs1 =   беск. пФ")));
  EXPECT_TRUE(has(Row(459, 135, "Cs4 =   беск. пФ")));
  EXPECT_TRUE(has(CouplingRow(59, 2, state.tables.tabH[1])));
}

TEST(ResonatorListTest, NegativeResonatorCapacitanceKeepsItsSign) {
  DesignState state = TaggedState(FilterKind::BandPassQuasiPolynomial, 2);
  state.tables.tabA[2] = -3.26;
  const std::vector<std::string> rows = ValueRows(Draw(state));
  EXPECT_NE(std::find(rows.begin(), rows.end(), Row(387, 78, "C2 =    -3.3 пФ")), rows.end());
}

}  // namespace
}  // namespace filtr
