// The drawing of any designed ladder, whatever its response and kind: one
// 640 × 480 page with a caption and one or two variants of the ladder.
//
// Each variant is drawn left to right from the source (generator and source
// resistor) to the load resistor, every branch as it is composed (see
// branch_symbols.hpp), with its value list below it: the two terminations in
// ohms, then the inductors in nH, the capacitors and the couplings in pF, each
// in the row format of the value panes ("L3 =    120.5 нГн"). Two variants are
// labelled "Вариант 1" and "Вариант 2" (or the caption's labels) and divided
// by a blue line.
//
// The drawing picks the largest symbol scale, and one row of the ladder
// before two, at which every variant and its whole value list fit the page;
// when no scale leaves room for the whole list, the largest at which the
// ladders fit, and the list ends with " и т.д............." where the room
// ends. A ladder in two rows continues from the right end of its first row,
// under that row, to the left end of its second. Nothing is drawn outside the
// page and no text lies over another.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "graphics/drawing_port.hpp"
#include "model/ladder_network.hpp"

namespace filtr {

// Code page 866: the title in the decorative face, the subtitle beside or
// under it in the plain face.
struct LadderCaption {
  std::string title;
  std::string subtitle;
  // The two ladders' labels; empty: "Вариант 1" and "Вариант 2".
  std::vector<std::string> labels;
};

// One or two variants; a third and further are not drawn.
void DrawLadder(std::span<const LadderNetwork> variants, const LadderCaption& caption,
                DrawingPort& port);

}  // namespace filtr
