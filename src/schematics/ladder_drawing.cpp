#include "schematics/ladder_drawing.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "base/units.hpp"
#include "model/design_names.hpp"
#include "schematics/branch_symbols.hpp"
#include "schematics/drawing_texts.hpp"
#include "schematics/schematic_text.hpp"
#include "schematics/value_list.hpp"

namespace filtr {

namespace {

// The page, and the margin kept clear at its left and right edges.
constexpr int kPageWidth = 640;
constexpr int kPageHeight = 480;
constexpr int kMargin = 8;
constexpr int kUsableWidth = kPageWidth - 2 * kMargin;

constexpr int kMaxVariants = 2;

// The caption: the title's top row, the gap to a subtitle beside it, and the
// space under the caption.
constexpr int kCaptionTop = 2;
constexpr int kSubtitleGap = 16;
constexpr int kCaptionBelow = 4;

// The blue line between two variants, in the middle of its band.
constexpr int kSeparatorBand = 8;
// Under a variant's label, and between a ladder and its value list.
constexpr int kLabelBelow = 3;
constexpr int kListAbove = 6;

// --- The pieces of a ladder in rows ---------------------------------------

struct Piece {
  const LadderBranch* branch;  // nullptr for an end
  LadderEnd end;
  Room room;
};

int WidthOf(const Piece& piece) {
  return piece.room.right - piece.room.left;
}

bool IsSeries(const Piece& piece) {
  return piece.branch != nullptr && piece.branch->placement == BranchPlacement::Series;
}

// From the source to the load: the ladder lists its branches from the load.
std::vector<Piece> PiecesOf(const LadderNetwork& ladder, const BranchStyle& style) {
  std::vector<Piece> pieces;
  pieces.push_back({nullptr, LadderEnd::Source, RoomOf(LadderEnd::Source, style)});
  const auto branches = ladder.branches();
  for (auto it = branches.rbegin(); it != branches.rend(); ++it)
    pieces.push_back({&*it, LadderEnd::Source, RoomOf(*it, style)});
  pieces.push_back({nullptr, LadderEnd::Load, RoomOf(LadderEnd::Load, style)});
  return pieces;
}

// Pieces [first, last) of a ladder in one row; a row after the first starts
// with the wire coming in from the row above, a row before the last ends
// with the wire going on to the row below.
struct Row {
  std::size_t first;
  std::size_t last;
  bool wireIn;
  bool wireOut;
  int width = 0;
  int up = 0;
  int down = 0;  // from the rail to the ground row
};

int HeightOf(const Row& row) {
  // The ground bar is three rows thick, centred on the ground row.
  return row.up + row.down + 2;
}

Row MeasureRow(const std::vector<Piece>& pieces, Row row, const SymbolSizes& s) {
  const int count = static_cast<int>(row.last - row.first);
  row.width = (count - 1 + (row.wireIn ? 1 : 0) + (row.wireOut ? 1 : 0)) * s.itemGap;
  int seriesDown = 0;
  for (std::size_t i = row.first; i < row.last; ++i) {
    const Piece& piece = pieces[i];
    row.width += WidthOf(piece);
    row.up = std::max(row.up, piece.room.up);
    if (IsSeries(piece))
      seriesDown = std::max(seriesDown, piece.room.down);
    else
      row.down = std::max(row.down, piece.room.down);
  }
  row.down = std::max(row.down, seriesDown + s.lead);
  return row;
}

// Pieces [first, end) in `count` rows of widths as even as splits between
// pieces make them.
std::vector<Row> SplitRows(const std::vector<Piece>& pieces, std::size_t first, int count,
                           const SymbolSizes& s) {
  const std::size_t n = pieces.size();
  const bool wireIn = first > 0;
  if (count <= 1 || n - first < 2)
    return {MeasureRow(pieces, {first, n, wireIn, false}, s)};
  std::vector<Row> best;
  int bestWidth = 0;
  for (std::size_t split = first + 1; split < n; ++split) {
    std::vector<Row> rows{MeasureRow(pieces, {first, split, wireIn, true}, s)};
    for (Row& row : SplitRows(pieces, split, count - 1, s))
      rows.push_back(row);
    int width = 0;
    for (const Row& row : rows)
      width = std::max(width, row.width);
    if (best.empty() || width < bestWidth) {
      best = std::move(rows);
      bestWidth = width;
    }
  }
  return best;
}

int ChannelOf(const SymbolSizes& s) {
  return 2 * s.lead + 6;
}

// The ladder of one variant at one scale.
struct Schematic {
  std::vector<Piece> pieces;
  std::vector<Row> rows;
  int width = 0;
  int height = 0;
};

Schematic PlanSchematic(const LadderNetwork& ladder, const BranchStyle& style, int rowCount) {
  Schematic plan{.pieces = PiecesOf(ladder, style), .rows = {}, .width = 0, .height = 0};
  plan.rows = SplitRows(plan.pieces, 0, rowCount, style.sizes);
  for (const Row& row : plan.rows) {
    plan.width = std::max(plan.width, row.width);
    plan.height += HeightOf(row);
  }
  plan.height += (static_cast<int>(plan.rows.size()) - 1) * ChannelOf(style.sizes);
  return plan;
}

// --- Drawing a schematic --------------------------------------------------

struct Terminals {
  int left;
  int right;
};

Terminals TerminalsOf(const Piece& piece, int anchor) {
  if (IsSeries(piece))
    return {anchor, anchor + piece.room.right};
  return {anchor, anchor};
}

void DrawPiece(DrawingPort& port, const BranchStyle& style, const Piece& piece, int anchor,
               LadderRows rows, BranchLayer layer) {
  if (piece.branch != nullptr)
    DrawBranch(port, style, *piece.branch, anchor, rows, layer);
  else
    DrawEnd(port, style, piece.end, anchor, rows, layer);
}

void UseWiringPen(DrawingPort& port) {
  port.SetColor(Colour::White);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Normal);
}

void RailWire(DrawingPort& port, int from, int to, int rail) {
  if (to <= from)
    return;
  UseWiringPen(port);
  port.Line(from, rail, to, rail);
}

// Where a row starts on the page: centred.
int RowLeft(const Row& row) {
  return std::max(kMargin, (kPageWidth - row.width) / 2);
}

LadderRows RowsAt(const Row& row, int top) {
  const int rail = top + row.up;
  return {.rail = rail, .ground = rail + row.down};
}

// One layer of one row; the wiring takes the rail through the row, from its
// incoming wire to its outgoing one.
void DrawRow(DrawingPort& port, const BranchStyle& style, const Schematic& plan, const Row& row,
             int top, BranchLayer layer) {
  const int gap = style.sizes.itemGap;
  const LadderRows rows = RowsAt(row, top);
  int cursor = RowLeft(row) + (row.wireIn ? gap : 0);
  int railFrom = RowLeft(row);
  for (std::size_t i = row.first; i < row.last; ++i) {
    const Piece& piece = plan.pieces[i];
    const int anchor = cursor - piece.room.left;
    const Terminals ends = TerminalsOf(piece, anchor);
    if (layer == BranchLayer::Wiring && (i != row.first || row.wireIn))
      RailWire(port, railFrom, ends.left, rows.rail);
    DrawPiece(port, style, piece, anchor, rows, layer);
    railFrom = ends.right;
    cursor = anchor + piece.room.right + gap;
  }
  if (layer == BranchLayer::Wiring && row.wireOut)
    RailWire(port, railFrom, RowLeft(row) + row.width, rows.rail);
}

// From the end of one row down under it, back left and down to the start of
// the next.
void DrawReturnWire(DrawingPort& port, const Row& from, int fromTop, const Row& to, int toTop,
                    int channelRow) {
  const int turn = RowLeft(from) + from.width;
  const int start = RowLeft(to);
  UseWiringPen(port);
  port.Line(turn, RowsAt(from, fromTop).rail, turn, channelRow);
  port.Line(turn, channelRow, start, channelRow);
  port.Line(start, channelRow, start, RowsAt(to, toTop).rail);
}

void DrawSchematic(DrawingPort& port, const BranchStyle& style, const Schematic& plan, int top,
                   BranchLayer layer) {
  const int channel = ChannelOf(style.sizes);
  int rowTop = top;
  for (std::size_t r = 0; r < plan.rows.size(); ++r) {
    DrawRow(port, style, plan, plan.rows[r], rowTop, layer);
    const int nextTop = rowTop + HeightOf(plan.rows[r]) + channel;
    if (layer == BranchLayer::Wiring && r + 1 < plan.rows.size()) {
      DrawReturnWire(port, plan.rows[r], rowTop, plan.rows[r + 1], nextTop, nextTop - channel / 2);
    }
    rowTop = nextTop;
  }
}

// --- The value list ---------------------------------------------------------

struct Entry {
  ValueRow row;
  int number;
  Real value;
};

int KindOrder(ElementKind kind) {
  switch (kind) {
    case ElementKind::Inductor:
      return 0;
    case ElementKind::Capacitor:
      return 1;
    case ElementKind::Coupling:
      return 2;
  }
  return 3;
}

Entry EntryOf(const LadderElement& element) {
  switch (element.kind) {
    case ElementKind::Inductor:
      return {ValueRow::Inductor, element.number, element.value * kNanoPerUnit};
    case ElementKind::Capacitor:
      return {ValueRow::Capacitor, element.number, element.value * kPicoPerUnit};
    case ElementKind::Coupling:
      return {ValueRow::Coupling, element.number, element.value * kPicoPerUnit};
  }
  return {ValueRow::Capacitor, element.number, element.value};
}

// The terminations, then the inductors, capacitors and couplings by number.
std::vector<std::string> ListTexts(const LadderNetwork& ladder) {
  std::vector<const LadderElement*> elements;
  for (const LadderBranch& branch : ladder.branches()) {
    for (const LadderElement& element : branch.elements())
      elements.push_back(&element);
  }
  std::stable_sort(elements.begin(), elements.end(),
                   [](const LadderElement* a, const LadderElement* b) {
                     if (a->kind != b->kind)
                       return KindOrder(a->kind) < KindOrder(b->kind);
                     return a->number < b->number;
                   });
  std::vector<std::string> texts{ValueRowText(ValueRow::Source, 0, ladder.sourceOhms),
                                 ValueRowText(ValueRow::Load, 0, ladder.loadOhms)};
  for (const LadderElement* element : elements) {
    const Entry entry = EntryOf(*element);
    texts.push_back(ValueRowText(entry.row, entry.number, entry.value));
  }
  return texts;
}

// The list in columns at one text size within a height; `shown` entries
// and, when not all are shown, the continuation in the cell after them.
struct ListPlan {
  int size = kTextSize;
  int pitch = 0;
  int columnPitch = 0;
  int rows = 0;  // per column
  int shown = 0;
  bool continued = false;
};

// The text sizes a list may take, the larger first.
constexpr std::array<int, 2> kListSizes{kTextSize, 3};

int ColumnGap(int size) {
  return 4 * size;
}

ListPlan PlanListAt(const std::vector<std::string>& texts, int height, int size) {
  const int lineHeight = MeasureText(Face::Plain, "0", size).height;
  ListPlan plan{.size = size, .pitch = lineHeight + lineHeight / 3};
  int widest = 0;
  for (const std::string& text : texts)
    widest = std::max(widest, MeasureText(Face::Plain, text, size).width);
  const int columnGap = ColumnGap(size);
  plan.columnPitch = widest + columnGap;
  int columns = std::max(1, (kUsableWidth + columnGap) / plan.columnPitch);
  const int rowsFit = height < lineHeight ? 0 : 1 + (height - lineHeight) / plan.pitch;
  const int count = static_cast<int>(texts.size());
  if (count <= columns * rowsFit) {
    plan.shown = count;
    plan.rows = std::max(1, (count + columns - 1) / columns);
    return plan;
  }
  // The continuation is wider than an entry: it may need the last column to
  // itself to stay on the page.
  const int continuation = MeasureText(Face::Plain, texts::kContinuation, size).width;
  while (columns > 1 &&
         (columns - 1) * plan.columnPitch + std::max(widest, continuation) > kUsableWidth)
    --columns;
  plan.rows = rowsFit;
  plan.shown = std::max(0, columns * rowsFit - 1);
  plan.continued = rowsFit > 0;
  return plan;
}

bool IsWhole(const ListPlan& plan, const std::vector<std::string>& texts) {
  return !plan.continued && plan.shown == static_cast<int>(texts.size());
}

ListPlan PlanList(const std::vector<std::string>& texts, int height) {
  ListPlan plan;
  for (const int size : kListSizes) {
    plan = PlanListAt(texts, height, size);
    if (IsWhole(plan, texts))
      return plan;
  }
  return plan;
}

int ListHeight(const ListPlan& plan) {
  if (plan.rows == 0)
    return 0;
  return (plan.rows - 1) * plan.pitch + MeasureText(Face::Plain, "0", plan.size).height;
}

// The columns in use, centred like the ladder above them.
int ListLeft(const ListPlan& plan, int count) {
  const int columns = (count + plan.rows - 1) / plan.rows;
  const int width = columns * plan.columnPitch - ColumnGap(plan.size);
  return std::max(kMargin, (kPageWidth - width) / 2);
}

Point CellAt(const ListPlan& plan, int left, int index, int top) {
  const int column = index / plan.rows;
  const int row = index % plan.rows;
  return {left + column * plan.columnPitch, top + row * plan.pitch};
}

void WritePlain(DrawingPort& port, int font, Colour colour, int size, Point at,
                std::string_view text) {
  port.SetColor(colour);
  port.SetTextStyle(font, TextDirection::Horizontal, size);
  port.OutTextXY(at.x, at.y, text);
}

void WriteList(DrawingPort& port, int font, const std::vector<std::string>& texts,
               const ListPlan& plan, int top) {
  if (plan.rows == 0)
    return;
  const int cells = plan.shown + (plan.continued ? 1 : 0);
  const int left = plan.continued ? kMargin : ListLeft(plan, cells);
  for (int i = 0; i < plan.shown; ++i)
    WritePlain(port, font, Colour::White, plan.size, CellAt(plan, left, i, top), texts[i]);
  if (plan.continued) {
    WritePlain(port, font, Colour::White, plan.size, CellAt(plan, left, plan.shown, top),
               texts::kContinuation);
  }
}

// --- The page ---------------------------------------------------------------

struct Caption {
  Point titleAt;
  Point subtitleAt;
  int height;  // the rows the caption takes from the top
};

Caption PlanCaption(const LadderCaption& caption) {
  if (caption.title.empty() && caption.subtitle.empty())
    return {.titleAt = {}, .subtitleAt = {}, .height = 0};
  const TextSize title = caption.title.empty()
                             ? TextSize{0, 0}
                             : MeasureText(Face::Decorative, caption.title, kTextSize);
  const TextSize subtitle = MeasureText(Face::Plain, caption.subtitle, kTextSize);
  const int beside = kMargin + title.width + (title.width > 0 ? kSubtitleGap : 0);
  Caption plan{.titleAt = {kMargin, kCaptionTop}, .subtitleAt = {}, .height = 0};
  if (beside + subtitle.width <= kPageWidth - kMargin) {
    // Near the title's baseline: the decorative face descends further.
    const int rise = (title.height - subtitle.height) / 5;
    plan.subtitleAt = {beside, kCaptionTop + std::max(0, title.height - subtitle.height - rise)};
  } else {
    plan.subtitleAt = {kMargin, kCaptionTop + title.height + kCaptionBelow};
  }
  plan.height =
      std::max(kCaptionTop + title.height, plan.subtitleAt.y + subtitle.height) + kCaptionBelow;
  return plan;
}

struct Choice {
  SymbolScale scale;
  int rows;
};

// The most legible first.
constexpr std::array<Choice, 10> kChoices{{
    {SymbolScale::Full, 1},
    {SymbolScale::Full, 2},
    {SymbolScale::Compact, 1},
    {SymbolScale::Compact, 2},
    {SymbolScale::Small, 1},
    {SymbolScale::Small, 2},
    {SymbolScale::Tiny, 1},
    {SymbolScale::Tiny, 2},
    {SymbolScale::Small, 3},
    {SymbolScale::Tiny, 3},
}};

// A variant band: its label, ladder and list, from its top row.
struct Band {
  Schematic schematic;
  std::vector<std::string> list;
  ListPlan listPlan;
  int top = 0;
  int schematicTop = 0;
  int listTop = 0;
};

struct PagePlan {
  Choice choice{};
  std::vector<Band> bands;
};

// What a choice must leave room for, the most first; the last takes any.
enum class Need { WholeLists, SomeList, Ladders, Anything };

int LabelRows(std::size_t variants) {
  if (variants < 2)
    return 0;
  return MeasureText(Face::Plain, texts::kVariant1, kTextSize).height + kLabelBelow;
}

bool Meets(Need need, Need level) {
  return static_cast<int>(need) <= static_cast<int>(level);
}

// The bands at one choice, or an empty plan when they do not fit as needed.
PagePlan TryChoice(std::span<const LadderNetwork> variants, int top, Choice choice, int font,
                   Need need) {
  const BranchStyle style{.sizes = SizesOf(choice.scale), .font = font};
  const int count = static_cast<int>(variants.size());
  const int labelRows = LabelRows(variants.size());
  PagePlan page{.choice = choice, .bands = {}};
  int fixed = (count - 1) * kSeparatorBand;
  for (const LadderNetwork& ladder : variants) {
    Band band{.schematic = PlanSchematic(ladder, style, choice.rows),
              .list = ListTexts(ladder),
              .listPlan = {},
              .top = 0,
              .schematicTop = 0,
              .listTop = 0};
    if (band.schematic.width > kUsableWidth && need != Need::Anything)
      return {};
    fixed += labelRows + band.schematic.height + kListAbove;
    page.bands.push_back(std::move(band));
  }
  const int share = std::max(0, (kPageHeight - top - fixed) / count);
  const int oneRow = MeasureText(Face::Plain, "0", kListSizes.back()).height;
  if (top + fixed > kPageHeight && Meets(need, Need::Ladders))
    return {};
  if (share < oneRow && Meets(need, Need::SomeList))
    return {};
  int y = top;
  for (Band& band : page.bands) {
    band.top = y;
    band.schematicTop = y + labelRows;
    band.listTop = band.schematicTop + band.schematic.height + kListAbove;
    band.listPlan = PlanList(band.list, share);
    if (need == Need::WholeLists && !IsWhole(band.listPlan, band.list))
      return {};
    // The ladder and its list in the middle of the room they leave.
    const int spare = std::max(0, (share - ListHeight(band.listPlan)) / 2);
    band.schematicTop += spare;
    band.listTop += spare;
    y = band.top + labelRows + band.schematic.height + kListAbove + share + kSeparatorBand;
  }
  return page;
}

PagePlan PlanPage(std::span<const LadderNetwork> variants, int top, int font) {
  for (const Need need : {Need::WholeLists, Need::SomeList, Need::Ladders}) {
    for (const Choice& choice : kChoices) {
      PagePlan page = TryChoice(variants, top, choice, font, need);
      if (!page.bands.empty())
        return page;
    }
  }
  return TryChoice(variants, top, kChoices.back(), font, Need::Anything);
}

void DrawSeparators(DrawingPort& port, const PagePlan& page) {
  port.SetColor(Colour::Blue);
  port.SetLineStyle(LineStyle::Solid, LineThickness::Thick);
  for (std::size_t b = 1; b < page.bands.size(); ++b) {
    const int y = page.bands[b].top - kSeparatorBand / 2;
    port.Line(1, y, kPageWidth - 2, y);
  }
  port.SetLineStyle(LineStyle::Solid, LineThickness::Normal);
}

void WriteCaption(DrawingPort& port, const SchematicFonts& fonts, const LadderCaption& caption,
                  const Caption& plan) {
  if (!caption.title.empty())
    WriteText(port, {.font = fonts.decorative, .colour = Colour::LightCyan}, plan.titleAt,
              caption.title);
  if (!caption.subtitle.empty())
    WriteText(port, {.font = fonts.plain, .colour = Colour::LightCyan}, plan.subtitleAt,
              caption.subtitle);
}

constexpr std::array<std::string_view, kMaxVariants> kVariantLabels{texts::kVariant1,
                                                                    texts::kVariant2};

}  // namespace

void DrawLadder(std::span<const LadderNetwork> variants, const LadderCaption& caption,
                DrawingPort& port) {
  variants = variants.first(std::min<std::size_t>(variants.size(), kMaxVariants));
  if (variants.empty())
    return;
  const SchematicFonts fonts = InstallSchematicFonts(port);
  const Caption captionPlan = PlanCaption(caption);
  const PagePlan page = PlanPage(variants, captionPlan.height, fonts.plain);
  const BranchStyle style{.sizes = SizesOf(page.choice.scale), .font = fonts.plain};

  DrawSeparators(port, page);
  for (const Band& band : page.bands)
    DrawSchematic(port, style, band.schematic, band.schematicTop, BranchLayer::Wiring);

  WriteCaption(port, fonts, caption, captionPlan);
  for (std::size_t b = 0; b < page.bands.size(); ++b) {
    const Band& band = page.bands[b];
    if (page.bands.size() > 1) {
      WriteText(
          port, {.font = fonts.plain, .colour = Colour::LightGreen}, {kMargin, band.top},
          b < caption.labels.size() ? std::string_view(caption.labels[b]) : kVariantLabels[b]);
    }
    DrawSchematic(port, style, band.schematic, band.schematicTop, BranchLayer::Labels);
    WriteList(port, fonts.plain, band.list, band.listPlan, band.listTop);
  }
}

}  // namespace filtr
