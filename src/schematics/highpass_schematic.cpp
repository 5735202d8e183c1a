// The highpass drawing: two dual ladders of series capacitors and shunt
// inductors. Variant 1 has a shunt inductor at the load end, variant 2 a
// series capacitor; the inductor next to the source is drawn in variant 1 for
// odd n and in variant 2 for even n.
#include "model/design_names.hpp"
#include "schematics/schematic_drawings.hpp"
#include "schematics/two_variant_drawing.hpp"

namespace filtr {

namespace {

using enum Symbol;
using enum Drawn;
using enum TextDirection;

constexpr std::string_view kSource = texts::kSourceName;
constexpr std::string_view kLoad = texts::kLoadName;

// Rows: symbol, placement, label (for odd n, for even n), label point, label
// direction, drawn when.

constexpr RailPiece kVariant1Rail[] = {{19, 106}, {112, 161}, {214, 250}, {256, 338}};

// clang-format off
constexpr ElementRow kVariant1Elements[] = {
    {SourceBranch,    {.x = 19},                           {kSource},      {30, 127},  Vertical,   Always},
    {ShuntInductor,   {.x = 70, .y = 158},                 {"Lk"},         {43, 166},  Vertical,   NOdd},
    {SeriesCapacitor, {.x = 106, .y = 102},                {"Cj"},         {103, 81},  Horizontal, Always},
    {ShuntInductor,   {.x = 153, .y = 158},                {"Lk-1", "Lk"}, {124, 158}, Vertical,   Always},
    {ShuntInductor,   {.x = 213, .y = 158},                {"L2"},         {185, 167}, Vertical,   Always},
    {SeriesCapacitor, {.x = 250, .y = 102},                {"C1"},         {245, 82},  Horizontal, Always},
    {ShuntInductor,   {.x = 296, .y = 158},                {"L1"},         {268, 165}, Vertical,   Always},
    {LoadBranch,      {.x = 338, .y = 152, .ground = 235}, {kLoad},        {349, 148}, Vertical,   Always},
};
// clang-format on

constexpr RailPiece kVariant2Rail[] = {{19, 108}, {114, 156}, {214, 259}, {265, 338}};

// clang-format off
constexpr ElementRow kVariant2Elements[] = {
    {SourceBranch,    {.x = 19},                           {kSource},      {31, 326},  Vertical,   Always},
    {ShuntInductor,   {.x = 69, .y = 355},                 {"Lk"},         {41, 373},  Vertical,   NEven},
    {SeriesCapacitor, {.x = 108, .y = 301},                {"Cj"},         {104, 280}, Horizontal, Always},
    {ShuntInductor,   {.x = 153, .y = 353},                {"Lk", "Lk-1"}, {123, 353}, Vertical,   Always},
    {ShuntInductor,   {.x = 213, .y = 354},                {"L1"},         {184, 360}, Vertical,   Always},
    {SeriesCapacitor, {.x = 259, .y = 301},                {"C1"},         {253, 280}, Horizontal, Always},
    {LoadBranch,      {.x = 338, .y = 361, .ground = 435}, {kLoad},        {349, 358}, Vertical,   Always},
};
// clang-format on

constexpr TwoVariantDrawing kHighPassDrawing{
    .title = texts::kHighPassItem,
    .titleAt = {130, 11},
    .variant1 = {.rows = {.rail = 115, .ground = 236},
                 .railPieces = kVariant1Rail,
                 .dashedStretch = {157, 214},
                 .elements = kVariant1Elements},
    .variant2 = {.rows = {.rail = 314, .ground = 435},
                 .railPieces = kVariant2Rail,
                 .dashedStretch = {152, 218},
                 .elements = kVariant2Elements},
    .pane1Leading = LeadingList::Inductors,
    .pane2Leading = LeadingList::Capacitors,
};

}  // namespace

void DrawHighPassSchematic(const DesignState& state, DrawingPort& port) {
  DrawTwoVariantDrawing(state, port, kHighPassDrawing);
}

}  // namespace filtr
