#include "schematics/ladder_table.hpp"

namespace filtr {

namespace {

bool IsDrawn(const ElementRow& row, int n) {
  switch (row.drawn) {
    case Drawn::Always:
      return true;
    case Drawn::NOdd:
      return n % 2 != 0;
    case Drawn::NEven:
      return n % 2 == 0;
  }
  return false;
}

std::string_view LabelText(const ElementRow& row, int n) {
  if (n % 2 == 0 && !row.label.even.empty())
    return row.label.even;
  return row.label.odd;
}

bool HasGroundBar(Symbol symbol) {
  switch (symbol) {
    case Symbol::SourceBranch:
    case Symbol::LoadBranch:
    case Symbol::ShuntCapacitor:
    case Symbol::ShuntInductor:
      return true;
    case Symbol::SeriesInductor:
    case Symbol::SeriesCapacitor:
      return false;
  }
  return false;
}

LadderRows RowsOf(const ElementRow& row, LadderRows ladder) {
  return {.rail = ladder.rail, .ground = row.at.ground.value_or(ladder.ground)};
}

void DrawSymbol(DrawingPort& port, const ElementRow& row, LadderRows ladder) {
  const Placement& at = row.at;
  const LadderRows rows = RowsOf(row, ladder);
  switch (row.symbol) {
    case Symbol::SourceBranch:
      DrawSourceBranch(port, at.x, rows);
      break;
    case Symbol::LoadBranch:
      DrawLoadBranch(port, at.x, at.y, rows);
      break;
    case Symbol::ShuntCapacitor:
      DrawShuntCapacitor(port, at.x, at.y, rows);
      break;
    case Symbol::ShuntInductor:
      DrawShuntInductor(port, at.x, at.arcs.value_or(at.x), at.y, rows);
      break;
    case Symbol::SeriesInductor:
      DrawSeriesInductor(port, at.x, rows.rail);
      break;
    case Symbol::SeriesCapacitor:
      DrawSeriesCapacitor(port, at.x, at.y);
      break;
  }
}

void DrawGroundAndDashes(DrawingPort& port, const LadderTable& ladder, int n) {
  for (const ElementRow& row : ladder.elements) {
    if (IsDrawn(row, n) && HasGroundBar(row.symbol)) {
      DrawGroundBar(port, row.at.x, RowsOf(row, ladder.rows).ground);
    }
  }
  port.SetColor(Colour::White);
  port.SetLineStyle(LineStyle::Dashed, LineThickness::Normal);
  const RailPiece& dashes = ladder.dashedStretch;
  port.Line(dashes.from, ladder.rows.rail, dashes.to, ladder.rows.rail);
}

void DrawWiring(DrawingPort& port, const LadderTable& ladder, int n) {
  port.SetColor(Colour::White);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Normal);
  for (const RailPiece& piece : ladder.railPieces) {
    port.Line(piece.from, ladder.rows.rail, piece.to, ladder.rows.rail);
  }
  for (const ElementRow& row : ladder.elements) {
    if (IsDrawn(row, n))
      DrawSymbol(port, row, ladder.rows);
  }
}

}  // namespace

void DrawLadder(DrawingPort& port, const LadderTable& ladder, int n, LadderLayer layer) {
  switch (layer) {
    case LadderLayer::GroundAndDashes:
      DrawGroundAndDashes(port, ladder, n);
      break;
    case LadderLayer::Wiring:
      DrawWiring(port, ladder, n);
      break;
  }
}

void WriteLadderLabels(DrawingPort& port, const LadderTable& ladder, int n, int font) {
  for (const ElementRow& row : ladder.elements) {
    if (!IsDrawn(row, n))
      continue;
    WriteText(port, {.font = font, .colour = Colour::Yellow, .direction = row.direction},
              row.labelAt, LabelText(row, n));
  }
}

}  // namespace filtr
