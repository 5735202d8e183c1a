// The four drawings as the tests expect them, transcribed from the drawing
// tables on their own (not from the drawing code): frame, title, captions,
// rails, the elements with their labels and when each is drawn, footer and
// warnings. ExpectedPictureCalls expands one for a given n into the calls a
// RecordingPort would record, using the symbols (tested on their own) for the
// shapes. The value lists are not part of it; they have tests of their own.
#pragma once

#include <string>
#include <vector>

#include "model/design_state.hpp"

namespace filtr {

enum class Shape { Source, Load, ShuntC, ShuntL, SeriesL, SeriesC };
enum class When { Always, Odd, Even };

struct ExpectedElement {
  Shape shape;
  // Source: column. Load: column, resistor top. ShuntC: column, plates.
  // ShuntL: column, centre. SeriesL: x0. SeriesC: plates, top.
  int first;
  int second;
  const char* oddLabel;  // UTF-8
  const char* evenLabel;
  int labelX;
  int labelY;
  bool vertical;
  When when;
  int ground = 0;     // 0: the ladder's ground row
  int arcColumn = 0;  // 0: the element's column
};

struct ExpectedLadder {
  int rail;
  int ground;
  std::vector<std::pair<int, int>> railPieces;
  std::pair<int, int> dashed;
  std::vector<ExpectedElement> elements;
};

struct ExpectedText {
  int x;
  int y;
  const char* utf8;
};

struct ExpectedPicture {
  bool twoPanes;
  ExpectedText title;
  std::vector<ExpectedLadder> ladders;
  std::vector<ExpectedText> captions;  // light green
  ExpectedText footer;                 // light cyan
  std::vector<ExpectedText> warnings;  // light red
};

const ExpectedPicture& ExpectedPictureOf(FilterKind kind);

// Every call of the picture for n sections, value lists excluded.
std::vector<std::string> ExpectedPictureCalls(const ExpectedPicture& picture, int n);

}  // namespace filtr
