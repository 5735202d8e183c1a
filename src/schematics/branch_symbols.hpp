// The pieces of a general ladder drawing: one branch of any composition as a
// symbol, the source and load ends, the sizes those are drawn at, and the
// measures of the plain face that place their labels.
//
// A branch in series with the line lies in the rail between its left and its
// right terminal; a shunt branch hangs from the rail in its own column down to
// the ground row, where it ends on a ground bar. Inside a branch, elements
// joined in series follow each other along the branch, and arms joined in
// parallel lie side by side, joined by a bus at either end: below the rail in
// a series branch, left of the column in a shunt branch. Every element carries
// its yellow label (L1, C2, Cs1) beside it: above a series element, right of
// a shunt element, reading upwards. An infinite capacitor is drawn as a plain
// wire that keeps its label.
//
// Each drawing function draws one layer, so that a drawing can put all its
// texts over all its lines: BranchLayer::Wiring is white and solid,
// BranchLayer::Labels is text only. Room tells how much of the row a piece
// takes around its anchor (a series branch's left terminal, the column of a
// shunt branch or an end); nothing a piece draws lies outside its room.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/drawing_port.hpp"
#include "model/element_name.hpp"
#include "model/ladder_network.hpp"
#include "schematics/schematic_symbols.hpp"

namespace filtr {

// From the size of the existing drawings down to the size that fits twenty
// branches of four elements twice on a page.
enum class SymbolScale : std::uint8_t { Full, Compact, Small, Tiny };

struct SymbolSizes {
  SymbolScale scale;
  int turnRadius;       // an inductor's three arcs
  int turnPitch;        // between the arcs' centres
  int plateHalf;        // half a capacitor plate
  int plateGap;         // between the plates
  int resistorHalf;     // half a resistor's width
  int resistorLength;   // along its wire
  int generatorRadius;  // the source's circle
  int waveRadius;       // the wave inside it
  int groundHalf;       // half a ground bar
  int lead;             // the wire at each end of an element or bus
  int armGap;           // between arms side by side
  int labelGap;         // between a symbol and its label
  int textSize;         // of the labels, 4 being the font's design size
  int itemGap;          // between the pieces of a row
};

const SymbolSizes& SizesOf(SymbolScale scale);

// The box of a text in the plain or the decorative face, as the program's
// fonts draw it horizontally; a vertical text has the sides swapped.
struct TextSize {
  int width;
  int height;
};

enum class Face : std::uint8_t { Plain, Decorative };

TextSize MeasureText(Face face, std::string_view text, int size);

// The extent of a piece around its anchor: columns left..right (left <= 0),
// rows up above the rail and down below it.
struct Room {
  int left;
  int right;
  int up;
  int down;
};

enum class BranchLayer : std::uint8_t { Wiring, Labels };

struct BranchStyle {
  const SymbolSizes& sizes;
  int font;  // the plain face's number
};

Room RoomOf(const LadderBranch& branch, const BranchStyle& style);

// Draws one layer of the branch anchored at column x of the ladder's rows.
void DrawBranch(DrawingPort& port, const BranchStyle& style, const LadderBranch& branch, int x,
                LadderRows rows, BranchLayer layer);

// The generator with its resistor ("R ист."), and the load resistor
// ("R нагр."), each in its column from the rail to ground.
enum class LadderEnd : std::uint8_t { Source, Load };

Room RoomOf(LadderEnd end, const BranchStyle& style);

void DrawEnd(DrawingPort& port, const BranchStyle& style, LadderEnd end, int x, LadderRows rows,
             BranchLayer layer);

}  // namespace filtr
