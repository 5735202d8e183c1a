// A ladder schematic as data, and the one interpreter that draws it.
//
// Each drawing is a fixed picture of a generic ladder: a handful of elements,
// the middle abbreviated by a dashed stretch of the rail. A LadderTable lists
// the rail pieces and one ElementRow per element: its symbol, where it stands,
// its label and label point, the label's direction and whether it is drawn for
// every n or only for odd or even n. Near the source the label may depend on
// the parity of n too, so a label has an odd-n and an even-n text.
//
// The interpreter draws in layers so that the texts of a drawing lie over its
// lines: first the ground bars and the dashed stretch (DrawLadder with
// LadderLayer::GroundAndDashes), then the solid rail pieces and the symbols
// (LadderLayer::Wiring), and last the labels (WriteLadderLabels).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "graphics/drawing_port.hpp"
#include "schematics/schematic_symbols.hpp"
#include "schematics/schematic_text.hpp"

namespace filtr {

// What the placement of each symbol means; the first four end on a ground bar.
enum class Symbol {
  SourceBranch,     // x: column
  LoadBranch,       // x: column, y: resistor top, ground: its own ground row
  ShuntCapacitor,   // x: column, y: upper plate row
  ShuntInductor,    // x: wire column, y: first arc centre row, arcs: arc column
  SeriesInductor,   // x: first arc centre column
  SeriesCapacitor,  // x: first plate column, y: top row
};

// Where a symbol stands; what x and y mean depends on the symbol (see above).
// arcs (the arc column) defaults to x, ground to the ladder's ground row.
struct Placement {
  int x;
  int y = 0;
  std::optional<int> arcs = std::nullopt;
  std::optional<int> ground = std::nullopt;
};

// The label text for odd n and for even n; an empty even text means the label
// does not depend on n.
struct Label {
  std::string_view odd;
  std::string_view even = {};
};

enum class Drawn { Always, NOdd, NEven };

struct ElementRow {
  Symbol symbol;
  Placement at;
  Label label;
  Point labelAt;
  TextDirection direction;
  Drawn drawn;
};

// A stretch of the rail row from column `from` to column `to`.
struct RailPiece {
  int from;
  int to;
};

struct LadderTable {
  LadderRows rows;
  std::span<const RailPiece> railPieces;
  RailPiece dashedStretch;
  std::span<const ElementRow> elements;
};

enum class LadderLayer { GroundAndDashes, Wiring };

// One layer of the lines of the ladder for n sections.
void DrawLadder(DrawingPort& port, const LadderTable& ladder, int n, LadderLayer layer);

// The yellow labels of the drawn elements, in the given font.
void WriteLadderLabels(DrawingPort& port, const LadderTable& ladder, int n, int font);

}  // namespace filtr
