#include "expected_pictures.hpp"

#include "recording_port.hpp"
#include "schematics/schematic_symbols.hpp"

namespace filtr {

namespace {

using enum Shape;
using enum When;
constexpr bool V = true;   // vertical label
constexpr bool H = false;  // horizontal label

const std::vector<ExpectedText> kTwoVariantCaptions = {{140, 252, "вариант 1"},
                                                       {140, 443, "вариант 2"},
                                                       {460, 2, "Вариант 1"},
                                                       {460, 247, "Вариант 2"}};
constexpr ExpectedText kFooter{23, 462, "Результаты помещены в файл  FILTR.TXT"};

const ExpectedPicture kLowPass = {
    .twoPanes = true,
    .title = {130, 11, "ФНЧ"},
    .ladders =
        {
            {115,
             236,
             {{19, 92}, {144, 157}, {214, 230}, {282, 338}},
             {157, 214},
             {
                 {Source, 19, 0, "R ист.", "R ист.", 30, 127, V, Always},
                 {ShuntC, 70, 180, "Ck", "Ck", 40, 175, V, Odd},
                 {SeriesL, 101, 0, "Ln", "Ln", 110, 85, H, Always},
                 {ShuntC, 153, 180, "Ck-1", "Ck", 123, 166, V, Always},
                 {ShuntC, 213, 180, "C2", "C2", 183, 173, V, Always},
                 {SeriesL, 239, 0, "L1", "L1", 249, 85, H, Always},
                 {ShuntC, 296, 180, "C1", "C1", 265, 173, V, Always},
                 {Load, 338, 152, "R нагр.", "R нагр.", 349, 148, V, Always, 235},
             }},
            {314,
             435,
             {{19, 89}, {141, 154}, {214, 230}, {282, 338}},
             {152, 218},
             {
                 {Source, 19, 0, "R ист.", "R ист.", 31, 326, V, Always},
                 {ShuntC, 69, 380, "Ck", "Ck", 39, 374, V, Even},
                 {SeriesL, 98, 0, "Ln", "Ln", 106, 285, H, Always},
                 {ShuntC, 153, 380, "Ck", "Ck-1", 124, 368, V, Always},
                 {ShuntC, 213, 380, "C1", "C1", 184, 373, V, Always},
                 {SeriesL, 239, 0, "L1", "L1", 249, 284, H, Always},
                 {Load, 338, 361, "R нагр.", "R нагр.", 349, 358, V, Always, 435},
             }},
        },
    .captions = kTwoVariantCaptions,
    .footer = kFooter,
    .warnings = {},
};

const ExpectedPicture kHighPass = {
    .twoPanes = true,
    .title = {130, 11, "ФВЧ"},
    .ladders =
        {
            {115,
             236,
             {{19, 106}, {112, 161}, {214, 250}, {256, 338}},
             {157, 214},
             {
                 {Source, 19, 0, "R ист.", "R ист.", 30, 127, V, Always},
                 {ShuntL, 70, 158, "Lk", "Lk", 43, 166, V, Odd},
                 {SeriesC, 106, 102, "Cj", "Cj", 103, 81, H, Always},
                 {ShuntL, 153, 158, "Lk-1", "Lk", 124, 158, V, Always},
                 {ShuntL, 213, 158, "L2", "L2", 185, 167, V, Always},
                 {SeriesC, 250, 102, "C1", "C1", 245, 82, H, Always},
                 {ShuntL, 296, 158, "L1", "L1", 268, 165, V, Always},
                 {Load, 338, 152, "R нагр.", "R нагр.", 349, 148, V, Always, 235},
             }},
            {314,
             435,
             {{19, 108}, {114, 156}, {214, 259}, {265, 338}},
             {152, 218},
             {
                 {Source, 19, 0, "R ист.", "R ист.", 31, 326, V, Always},
                 {ShuntL, 69, 355, "Lk", "Lk", 41, 373, V, Even},
                 {SeriesC, 108, 301, "Cj", "Cj", 104, 280, H, Always},
                 {ShuntL, 153, 353, "Lk", "Lk-1", 123, 353, V, Always},
                 {ShuntL, 213, 354, "L1", "L1", 184, 360, V, Always},
                 {SeriesC, 259, 301, "C1", "C1", 253, 280, H, Always},
                 {Load, 338, 361, "R нагр.", "R нагр.", 349, 358, V, Always, 435},
             }},
        },
    .captions = kTwoVariantCaptions,
    .footer = kFooter,
    .warnings = {},
};

const ExpectedPicture kPolynomial = {
    .twoPanes = true,
    .title = {70, 11, "Полосовик"},
    .ladders =
        {
            {115,
             236,
             {{19, 81}, {87, 93}, {144, 174}, {200, 213}, {219, 231}, {282, 338}},
             {157, 214},
             {
                 {Source, 19, 0, "R ист.", "R ист.", 30, 127, V, Always},
                 {ShuntC, 47, 180, "Cn", "Cn", 48, 152, V, Odd},
                 {ShuntL, 76, 166, "Ln", "Ln", 79, 174, V, Odd},
                 {SeriesC, 81, 103, "Cn-1", "Cn", 70, 83, H, Always},
                 {SeriesL, 101, 0, "Ln-1", "Ln", 112, 83, H, Always},
                 {ShuntC, 147, 180, "Cn-2", "Cn-1", 117, 168, V, Always},
                 {ShuntL, 174, 167, "Ln-2", "Ln-1", 176, 165, V, Always, 237},
                 {SeriesC, 213, 102, "C2", "C2", 207, 82, H, Always},
                 {SeriesL, 239, 0, "L2", "L2", 248, 82, H, Always},
                 {ShuntC, 286, 180, "C1", "C1", 256, 173, V, Always},
                 {ShuntL, 312, 166, "L1", "L1", 311, 173, V, Always},
                 {Load, 338, 152, "R нагр.", "R нагр.", 349, 148, V, Always, 235},
             }},
            {314,
             435,
             {{19, 84}, {91, 97}, {147, 177}, {212, 249}, {255, 271}, {323, 338}},
             {152, 218},
             {
                 {Source, 19, 0, "R ист.", "R ист.", 31, 326, V, Always},
                 {ShuntC, 50, 380, "Cn", "Cn", 51, 353, V, Even},
                 {ShuntL, 78, 365, "Ln", "Ln", 80, 371, V, Even},
                 {SeriesC, 85, 303, "Cn", "Cn-1", 73, 283, H, Always},
                 {SeriesL, 105, 0, "Ln", "Ln-1", 115, 283, H, Always},
                 {ShuntL, 150, 365, "Ln-1", "Ln-2", 122, 365, V, Always},
                 {ShuntC, 176, 380, "Cn-1", "Cn-2", 157, 341, V, Always},
                 {ShuntL, 217, 365, "L2", "L2", 191, 346, V, Always, 0, 216},
                 {ShuntC, 243, 380, "C2", "C2", 259, 373, V, Always},
                 {SeriesC, 249, 301, "C1", "C1", 243, 279, H, Always},
                 {SeriesL, 280, 0, "L1", "L1", 285, 279, H, Always},
                 {Load, 338, 361, "R нагр.", "R нагр.", 349, 358, V, Always, 435},
             }},
        },
    .captions = kTwoVariantCaptions,
    .footer = kFooter,
    .warnings = {},
};

const ExpectedPicture kQuasiPolynomial = {
    .twoPanes = false,
    .title = {70, 48, "Полосовик"},
    .ladders =
        {
            {172,
             293,
             {{18, 28}, {34, 90}, {96, 138}, {179, 192}, {198, 257}, {263, 317}, {323, 341}},
             {121, 178},
             {
                 {Source, 18, 0, "R ист.", "R ист.", 29, 184, V, Always},
                 {SeriesC, 28, 159, "Csn+1", "Csn+1", 13, 141, H, Always},
                 {ShuntC, 46, 237, "Cn", "Cn", 47, 209, V, Always},
                 {ShuntL, 75, 223, "Ln", "Ln", 74, 230, V, Always, 0, 74},
                 {SeriesC, 90, 160, "Csn", "Csn", 82, 140, H, Always},
                 {ShuntC, 111, 237, "Cn-1", "Cn-1", 94, 200, V, Always},
                 {ShuntL, 138, 224, "Ln-1", "Ln-1", 137, 225, V, Always, 0, 137},
                 {SeriesC, 192, 159, "Cs3", "Cs3", 184, 140, H, Always},
                 {ShuntC, 215, 237, "C2", "C2", 197, 213, V, Always},
                 {ShuntL, 241, 223, "L2", "L2", 243, 244, V, Always, 0, 240},
                 {SeriesC, 257, 159, "Cs2", "Cs2", 248, 140, H, Always},
                 {ShuntC, 274, 237, "C1", "C1", 256, 212, V, Always},
                 {ShuntL, 300, 223, "L1", "L1", 302, 229, V, Always, 0, 299},
                 {SeriesC, 317, 159, "Cs1", "Cs1", 307, 140, H, Always},
                 {Load, 341, 209, "R нагр.", "R нагр.", 352, 205, V, Always, 293},
             }},
        },
    .captions = {},
    .footer = {23, 458, "Результаты помещены в файл  FILTR.TXT"},
    .warnings = {{44, 337, "Отрицательные номиналы говорят о "},
                 {44, 356, "нереализуемости данной схемы !!!"}},
};

bool Drawn(When when, int n) {
  return when == Always || (when == Odd && n % 2 == 1) || (when == Even && n % 2 == 0);
}

bool Grounded(Shape shape) {
  return shape != SeriesL && shape != SeriesC;
}

// The shape's own lines, drawn by the symbol functions, plus its ground bar.
void AddElement(std::vector<std::string>& calls, const ExpectedLadder& ladder,
                const ExpectedElement& e) {
  RecordingPort port;
  const LadderRows rows{.rail = ladder.rail, .ground = e.ground ? e.ground : ladder.ground};
  switch (e.shape) {
    case Source:
      DrawSourceBranch(port, e.first, rows);
      break;
    case Load:
      DrawLoadBranch(port, e.first, e.second, rows);
      break;
    case ShuntC:
      DrawShuntCapacitor(port, e.first, e.second, rows);
      break;
    case ShuntL:
      DrawShuntInductor(port, e.first, e.arcColumn ? e.arcColumn : e.first, e.second, rows);
      break;
    case SeriesL:
      DrawSeriesInductor(port, e.first, rows.rail);
      break;
    case SeriesC:
      DrawSeriesCapacitor(port, e.first, e.second);
      break;
  }
  if (Grounded(e.shape))
    DrawGroundBar(port, e.first, rows.ground);
  for (const std::string& line : port.Lines())
    calls.push_back(line);
}

std::string Segment(int x1, int y1, int x2, int y2) {
  return "Line(" + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
         std::to_string(y2) + ")";
}

std::string PlainText(const ExpectedText& t, Colour colour) {
  return TextLine(t.x, t.y, colour, "SYSV", TextDirection::Horizontal, 4, t.utf8);
}

}  // namespace

const ExpectedPicture& ExpectedPictureOf(FilterKind kind) {
  switch (kind) {
    case FilterKind::LowPass:
      return kLowPass;
    case FilterKind::HighPass:
      return kHighPass;
    case FilterKind::BandPassPolynomial:
      return kPolynomial;
    case FilterKind::BandPassQuasiPolynomial:
    case FilterKind::BandStop:  // drawn as a general ladder, not here
      break;
  }
  return kQuasiPolynomial;
}

std::vector<std::string> ExpectedPictureCalls(const ExpectedPicture& picture, int n) {
  std::vector<std::string> calls;
  const auto frame = [&](int x1, int y1, int x2, int y2) {
    calls.push_back(GeometryLine(Segment(x1, y1, x2, y2), Colour::Blue, LineStyle::Solid,
                                 LineThickness::Thick));
  };
  frame(370, 0, 370, 479);
  if (picture.twoPanes)
    frame(371, 240, 639, 240);

  for (const ExpectedLadder& ladder : picture.ladders) {
    for (const auto& [from, to] : ladder.railPieces) {
      calls.push_back(GeometryLine(Segment(from, ladder.rail, to, ladder.rail), Colour::White,
                                   LineStyle::Solid, LineThickness::Normal));
    }
    calls.push_back(
        GeometryLine(Segment(ladder.dashed.first, ladder.rail, ladder.dashed.second, ladder.rail),
                     Colour::White, LineStyle::Dashed, LineThickness::Normal));
    for (const ExpectedElement& e : ladder.elements) {
      if (!Drawn(e.when, n))
        continue;
      AddElement(calls, ladder, e);
      calls.push_back(TextLine(e.labelX, e.labelY, Colour::Yellow, "SYSV",
                               e.vertical ? TextDirection::Vertical : TextDirection::Horizontal, 4,
                               n % 2 == 1 ? e.oddLabel : e.evenLabel));
    }
  }
  calls.push_back(TextLine(picture.title.x, picture.title.y, Colour::LightCyan, "RGOT",
                           TextDirection::Horizontal, 4, picture.title.utf8));
  for (const ExpectedText& caption : picture.captions) {
    calls.push_back(PlainText(caption, Colour::LightGreen));
  }
  calls.push_back(PlainText(picture.footer, Colour::LightCyan));
  for (const ExpectedText& warning : picture.warnings) {
    calls.push_back(PlainText(warning, Colour::LightRed));
  }
  return calls;
}

}  // namespace filtr
