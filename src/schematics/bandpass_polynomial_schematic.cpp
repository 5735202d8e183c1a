// The polynomial bandpass drawing: two dual ladders of resonators. In variant
// 1 the odd elements are shunt resonators (capacitor beside inductor between
// rail and ground) and the even ones series resonators in the rail; variant 2
// is the reverse. The shunt resonator next to the source is drawn in variant 1
// for odd n and in variant 2 for even n.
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

constexpr RailPiece kVariant1Rail[] = {{19, 81},   {87, 93},   {144, 174},
                                       {200, 213}, {219, 231}, {282, 338}};

// clang-format off
constexpr ElementRow kVariant1Elements[] = {
    {SourceBranch,    {.x = 19},                           {kSource},        {30, 127},  Vertical,   Always},
    {ShuntCapacitor,  {.x = 47, .y = 180},                 {"Cn"},           {48, 152},  Vertical,   NOdd},
    {ShuntInductor,   {.x = 76, .y = 166},                 {"Ln"},           {79, 174},  Vertical,   NOdd},
    {SeriesCapacitor, {.x = 81, .y = 103},                 {"Cn-1", "Cn"},   {70, 83},   Horizontal, Always},
    {SeriesInductor,  {.x = 101},                          {"Ln-1", "Ln"},   {112, 83},  Horizontal, Always},
    {ShuntCapacitor,  {.x = 147, .y = 180},                {"Cn-2", "Cn-1"}, {117, 168}, Vertical,   Always},
    {ShuntInductor,   {.x = 174, .y = 167, .ground = 237}, {"Ln-2", "Ln-1"}, {176, 165}, Vertical,   Always},
    {SeriesCapacitor, {.x = 213, .y = 102},                {"C2"},           {207, 82},  Horizontal, Always},
    {SeriesInductor,  {.x = 239},                          {"L2"},           {248, 82},  Horizontal, Always},
    {ShuntCapacitor,  {.x = 286, .y = 180},                {"C1"},           {256, 173}, Vertical,   Always},
    {ShuntInductor,   {.x = 312, .y = 166},                {"L1"},           {311, 173}, Vertical,   Always},
    {LoadBranch,      {.x = 338, .y = 152, .ground = 235}, {kLoad},          {349, 148}, Vertical,   Always},
};
// clang-format on

constexpr RailPiece kVariant2Rail[] = {{19, 84},   {91, 97},   {147, 177},
                                       {212, 249}, {255, 271}, {323, 338}};

// clang-format off
constexpr ElementRow kVariant2Elements[] = {
    {SourceBranch,    {.x = 19},                           {kSource},        {31, 326},  Vertical,   Always},
    {ShuntCapacitor,  {.x = 50, .y = 380},                 {"Cn"},           {51, 353},  Vertical,   NEven},
    {ShuntInductor,   {.x = 78, .y = 365},                 {"Ln"},           {80, 371},  Vertical,   NEven},
    {SeriesCapacitor, {.x = 85, .y = 303},                 {"Cn", "Cn-1"},   {73, 283},  Horizontal, Always},
    {SeriesInductor,  {.x = 105},                          {"Ln", "Ln-1"},   {115, 283}, Horizontal, Always},
    {ShuntInductor,   {.x = 150, .y = 365},                {"Ln-1", "Ln-2"}, {122, 365}, Vertical,   Always},
    {ShuntCapacitor,  {.x = 176, .y = 380},                {"Cn-1", "Cn-2"}, {157, 341}, Vertical,   Always},
    {ShuntInductor,   {.x = 217, .y = 365, .arcs = 216},   {"L2"},           {191, 346}, Vertical,   Always},
    {ShuntCapacitor,  {.x = 243, .y = 380},                {"C2"},           {259, 373}, Vertical,   Always},
    {SeriesCapacitor, {.x = 249, .y = 301},                {"C1"},           {243, 279}, Horizontal, Always},
    {SeriesInductor,  {.x = 280},                          {"L1"},           {285, 279}, Horizontal, Always},
    {LoadBranch,      {.x = 338, .y = 361, .ground = 435}, {kLoad},          {349, 358}, Vertical,   Always},
};
// clang-format on

constexpr TwoVariantDrawing kPolynomialDrawing{
    .title = texts::kBandPassItem,
    .titleAt = {70, 11},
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

void DrawBandPassPolynomialSchematic(const DesignState& state, DrawingPort& port) {
  DrawTwoVariantDrawing(state, port, kPolynomialDrawing);
}

}  // namespace filtr
