// The lowpass drawing: two dual ladders of series inductors and shunt
// capacitors. Variant 1 has a shunt capacitor at the load end, variant 2 a
// series inductor; the capacitor next to the source is drawn in variant 1 for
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

constexpr RailPiece kVariant1Rail[] = {{19, 92}, {144, 157}, {214, 230}, {282, 338}};

// clang-format off
constexpr ElementRow kVariant1Elements[] = {
    {SourceBranch,   {.x = 19},                           {kSource},      {30, 127},  Vertical,   Always},
    {ShuntCapacitor, {.x = 70, .y = 180},                 {"Ck"},         {40, 175},  Vertical,   NOdd},
    {SeriesInductor, {.x = 101},                          {"Ln"},         {110, 85},  Horizontal, Always},
    {ShuntCapacitor, {.x = 153, .y = 180},                {"Ck-1", "Ck"}, {123, 166}, Vertical,   Always},
    {ShuntCapacitor, {.x = 213, .y = 180},                {"C2"},         {183, 173}, Vertical,   Always},
    {SeriesInductor, {.x = 239},                          {"L1"},         {249, 85},  Horizontal, Always},
    {ShuntCapacitor, {.x = 296, .y = 180},                {"C1"},         {265, 173}, Vertical,   Always},
    {LoadBranch,     {.x = 338, .y = 152, .ground = 235}, {kLoad},        {349, 148}, Vertical,   Always},
};
// clang-format on

constexpr RailPiece kVariant2Rail[] = {{19, 89}, {141, 154}, {214, 230}, {282, 338}};

// clang-format off
constexpr ElementRow kVariant2Elements[] = {
    {SourceBranch,   {.x = 19},                           {kSource},      {31, 326},  Vertical,   Always},
    {ShuntCapacitor, {.x = 69, .y = 380},                 {"Ck"},         {39, 374},  Vertical,   NEven},
    {SeriesInductor, {.x = 98},                           {"Ln"},         {106, 285}, Horizontal, Always},
    {ShuntCapacitor, {.x = 153, .y = 380},                {"Ck", "Ck-1"}, {124, 368}, Vertical,   Always},
    {ShuntCapacitor, {.x = 213, .y = 380},                {"C1"},         {184, 373}, Vertical,   Always},
    {SeriesInductor, {.x = 239},                          {"L1"},         {249, 284}, Horizontal, Always},
    {LoadBranch,     {.x = 338, .y = 361, .ground = 435}, {kLoad},        {349, 358}, Vertical,   Always},
};
// clang-format on

constexpr TwoVariantDrawing kLowPassDrawing{
    .title = texts::kLowPassItem,
    .titleAt = {130, 11},
    .variant1 = {.rows = {.rail = 115, .ground = 236},
                 .railPieces = kVariant1Rail,
                 .dashedStretch = {157, 214},
                 .elements = kVariant1Elements},
    .variant2 = {.rows = {.rail = 314, .ground = 435},
                 .railPieces = kVariant2Rail,
                 .dashedStretch = {152, 218},
                 .elements = kVariant2Elements},
    .pane1Leading = LeadingList::Capacitors,
    .pane2Leading = LeadingList::Inductors,
};

}  // namespace

void DrawLowPassSchematic(const DesignState& state, DrawingPort& port) {
  DrawTwoVariantDrawing(state, port, kLowPassDrawing);
}

}  // namespace filtr
