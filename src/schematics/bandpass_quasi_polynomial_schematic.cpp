// The quasi-polynomial bandpass drawing: one ladder of n shunt resonators
// joined to each other and to the terminations by series coupling capacitors,
// a single value pane listing each resonator under its coupling capacitor,
// and a standing warning that negative values mean the circuit cannot be
// built. The picture is the same for every n.
#include <algorithm>

#include "model/design_names.hpp"
#include "schematics/drawing_texts.hpp"
#include "schematics/ladder_table.hpp"
#include "schematics/schematic_drawings.hpp"
#include "schematics/schematic_page.hpp"
#include "schematics/value_list.hpp"
#include "synthesis/ladder_variant.hpp"

namespace filtr {

namespace {

using enum Symbol;
using enum Drawn;
using enum TextDirection;

constexpr std::string_view kSource = texts::kSourceName;
constexpr std::string_view kLoad = texts::kLoadName;

// Rows: symbol, placement, label, label point, label direction, drawn when.

constexpr RailPiece kRail[] = {{18, 28},   {34, 90},   {96, 138}, {179, 192},
                               {198, 257}, {263, 317}, {323, 341}};

// clang-format off
constexpr ElementRow kElements[] = {
    {SourceBranch,    {.x = 18},                           {kSource}, {29, 184},  Vertical,   Always},
    {SeriesCapacitor, {.x = 28, .y = 159},                 {"Csn+1"}, {13, 141},  Horizontal, Always},
    {ShuntCapacitor,  {.x = 46, .y = 237},                 {"Cn"},    {47, 209},  Vertical,   Always},
    {ShuntInductor,   {.x = 75, .y = 223, .arcs = 74},     {"Ln"},    {74, 230},  Vertical,   Always},
    {SeriesCapacitor, {.x = 90, .y = 160},                 {"Csn"},   {82, 140},  Horizontal, Always},
    {ShuntCapacitor,  {.x = 111, .y = 237},                {"Cn-1"},  {94, 200},  Vertical,   Always},
    {ShuntInductor,   {.x = 138, .y = 224, .arcs = 137},   {"Ln-1"},  {137, 225}, Vertical,   Always},
    {SeriesCapacitor, {.x = 192, .y = 159},                {"Cs3"},   {184, 140}, Horizontal, Always},
    {ShuntCapacitor,  {.x = 215, .y = 237},                {"C2"},    {197, 213}, Vertical,   Always},
    {ShuntInductor,   {.x = 241, .y = 223, .arcs = 240},   {"L2"},    {243, 244}, Vertical,   Always},
    {SeriesCapacitor, {.x = 257, .y = 159},                {"Cs2"},   {248, 140}, Horizontal, Always},
    {ShuntCapacitor,  {.x = 274, .y = 237},                {"C1"},    {256, 212}, Vertical,   Always},
    {ShuntInductor,   {.x = 300, .y = 223, .arcs = 299},   {"L1"},    {302, 229}, Vertical,   Always},
    {SeriesCapacitor, {.x = 317, .y = 159},                {"Cs1"},   {307, 140}, Horizontal, Always},
    {LoadBranch,      {.x = 341, .y = 209, .ground = 293}, {kLoad},   {352, 205}, Vertical,   Always},
};
// clang-format on

constexpr LadderTable kLadder{.rows = {.rail = 172, .ground = 293},
                              .railPieces = kRail,
                              .dashedStretch = {121, 178},
                              .elements = kElements};

constexpr Point kTitleAt{70, 48};
constexpr Point kFooterAt{23, 458};

struct Warning {
  std::string_view text;
  Point at;
};

constexpr Warning kWarnings[] = {
    {.text = texts::kNegativeWarning1, .at = {44, 337}},
    {.text = texts::kNegativeWarning2, .at = {44, 356}},
};

// The value list: the load row, then for each resonator its coupling row and
// below it its capacitor and inductor side by side, up to 10 resonators; then
// the last coupling (or the continuation from 11 resonators) and the source.
constexpr int kLoadRowY = 3;
constexpr int kFirstListRowY = 21;
constexpr int kMaxResonatorsListed = 10;

void WriteResonatorList(DrawingPort& port, int font, const LadderVariant& ladder) {
  const int n = ladder.capacitors.size();
  WriteValueRow(port, font, ValueRow::Load, 0, ladder.loadResistance, kLoadRowY);
  int y = kFirstListRowY;
  for (int k = 1; k <= std::min(n, kMaxResonatorsListed); ++k) {
    WriteValueRow(port, font, ValueRow::Coupling, k, ladder.couplings[k - 1], y);
    y += kValueRowPitch;
    WriteValueRow(port, font, ValueRow::Capacitor, k, ladder.capacitors[k - 1], y);
    WriteValueRow(port, font, ValueRow::Inductor, k, ladder.inductors[k - 1], y);
    y += kValueRowPitch;
  }
  if (n > kMaxResonatorsListed) {
    WriteContinuation(port, font, y);
  } else {
    WriteValueRow(port, font, ValueRow::Coupling, n + 1, ladder.couplings[n], y);
  }
  WriteValueRow(port, font, ValueRow::Source, 0, ladder.sourceResistance, y + kValueRowPitch);
}

}  // namespace

void DrawBandPassQuasiPolynomialSchematic(const DesignState& state, DrawingPort& port) {
  const int n = state.n();
  const SchematicFonts fonts = InstallSchematicFonts(port);

  DrawFrame(port, FrameKind::OnePane);
  DrawLadder(port, kLadder, n, LadderLayer::GroundAndDashes);
  DrawLadder(port, kLadder, n, LadderLayer::Wiring);

  WriteTitle(port, fonts, kTitleAt, texts::kBandPassItem);
  WriteLadderLabels(port, kLadder, n, fonts.plain);
  WriteResonatorList(port, fonts.plain, LadderVariantOf(state, Variant::One));
  for (const Warning& warning : kWarnings) {
    WriteText(port, {.font = fonts.plain, .colour = Colour::LightRed}, warning.at, warning.text);
  }
  WriteFooter(port, fonts, kFooterAt);
}

}  // namespace filtr
