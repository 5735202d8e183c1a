// The general ladder drawing over a table of hand-built ladders, from a
// three-element lowpass to two variants of twenty four-element branches:
// every element labelled once per variant and listed with its value, every
// text and line on the page, no text over another, and the wiring of each
// page one connected picture.
#include "schematics/ladder_drawing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "base/cp866.hpp"
#include "graphics/embedded_images.hpp"
#include "graphics/font_registry.hpp"
#include "graphics/framebuffer.hpp"
#include "graphics/framebuffer_painter.hpp"
#include "graphics/png_writer.hpp"
#include "graphics/stroke_font.hpp"
#include "graphics/stroke_text.hpp"
#include "schematics/value_list.hpp"

namespace filtr {
namespace {

// --- Hand-built ladders -----------------------------------------------------

using enum BranchPlacement;

LadderElement L(int number, int arm = 0) {
  return {
      .kind = ElementKind::Inductor, .value = 100e-9 + number * 1e-9, .number = number, .arm = arm};
}

LadderElement C(int number, int arm = 0) {
  return {.kind = ElementKind::Capacitor,
          .value = 20e-12 + number * 1e-12,
          .number = number,
          .arm = arm};
}

LadderElement Cs(int number, Real value) {
  return {.kind = ElementKind::Coupling, .value = value, .number = number};
}

LadderBranch Single(BranchPlacement placement, LadderElement element) {
  return SingleBranch(placement, element);
}

// Arms joined by `join`; each element names its arm.
LadderBranch Arms(BranchPlacement placement, ArmJoin join, std::vector<LadderElement> elements) {
  LadderBranch branch{.placement = placement, .join = join};
  for (const LadderElement& element : elements)
    branch.Add(element);
  return branch;
}

// L || C in series with the line, L + C shunt to ground.
LadderBranch SeriesTrap(int l, int c) {
  return Arms(Series, ArmJoin::Parallel, {L(l, 0), C(c, 1)});
}
LadderBranch ShuntTrap(int l, int c) {
  return Arms(Shunt, ArmJoin::Series, {L(l, 0), C(c, 1)});
}

LadderNetwork Terminated(LadderNetwork ladder) {
  ladder.loadOhms = 50;
  ladder.sourceOhms = 75;
  return ladder;
}

LadderNetwork LowPass3() {
  LadderNetwork ladder;
  ladder.Add(Single(Shunt, C(1)));
  ladder.Add(Single(Series, L(1)));
  ladder.Add(Single(Shunt, C(2)));
  return Terminated(ladder);
}

// Series traps L||C between shunt capacitors.
LadderNetwork EllipticSeriesTraps7() {
  LadderNetwork ladder;
  int l = 1;
  for (int k = 1; k <= 7; ++k) {
    if (k % 2 == 1)
      ladder.Add(Single(Shunt, C(k)));
    else
      ladder.Add(SeriesTrap(l++, k));
  }
  return Terminated(ladder);
}

// Shunt series-LC traps between series inductors.
LadderNetwork EllipticShuntTraps7() {
  LadderNetwork ladder;
  int c = 1;
  for (int k = 1; k <= 7; ++k) {
    if (k % 2 == 1)
      ladder.Add(Single(Series, L(k)));
    else
      ladder.Add(ShuntTrap(k, c++));
  }
  return Terminated(ladder);
}

// A series (L + C) || L || C and a shunt (L || C) + L + C between shunt
// parallel resonators.
LadderBranch SeriesDoubleResonator(int first) {
  return Arms(Series, ArmJoin::Parallel,
              {L(first, 0), C(first, 0), L(first + 1, 1), C(first + 1, 2)});
}
LadderBranch ShuntDoubleResonator(int first) {
  return Arms(Shunt, ArmJoin::Series, {L(first, 0), C(first, 0), L(first + 1, 1), C(first + 1, 2)});
}

LadderNetwork BandPassDoubleResonators5() {
  LadderNetwork ladder;
  ladder.Add(ResonatorBranch(Shunt, L(1), C(1)));
  ladder.Add(SeriesDoubleResonator(2));
  ladder.Add(ResonatorBranch(Shunt, L(4), C(4)));
  ladder.Add(ShuntDoubleResonator(5));
  ladder.Add(ResonatorBranch(Shunt, L(7), C(7)));
  return Terminated(ladder);
}

// Series L || C and shunt L + C alternating; `seriesFirst` starts at the
// load with a series branch.
LadderNetwork BandStop(int n, bool seriesFirst) {
  LadderNetwork ladder;
  for (int k = 1; k <= n; ++k) {
    const bool series = (k % 2 == 1) == seriesFirst;
    ladder.Add(series ? SeriesTrap(k, k) : ShuntTrap(k, k));
  }
  return Terminated(ladder);
}

// Twenty branches of four elements, double resonators both ways.
LadderNetwork DoubleResonators20() {
  LadderNetwork ladder;
  for (int k = 0; k < 20; ++k)
    ladder.Add(k % 2 == 0 ? ShuntDoubleResonator(2 * k + 1) : SeriesDoubleResonator(2 * k + 1));
  return Terminated(ladder);
}

// Twenty shunt resonators between coupling capacitors, the two at the ends
// infinite: direct connections that keep their numbers.
LadderNetwork CoupledResonators20() {
  LadderNetwork ladder;
  const Real infinite = std::numeric_limits<Real>::infinity();
  ladder.Add(Single(Series, Cs(1, infinite)));
  for (int k = 1; k <= 20; ++k) {
    ladder.Add(ResonatorBranch(Shunt, L(k), C(k)));
    ladder.Add(Single(Series, Cs(k + 1, k == 20 ? infinite : 1e-12 * k)));
  }
  return Terminated(ladder);
}

struct Case {
  const char* name;
  std::vector<LadderNetwork> variants;
};

std::vector<Case> Cases() {
  return {
      {"lowpass3", {LowPass3()}},
      {"elliptic7_series_traps", {EllipticSeriesTraps7()}},
      {"elliptic7_shunt_traps", {EllipticShuntTraps7()}},
      {"bandpass5_double_resonators", {BandPassDoubleResonators5()}},
      {"bandstop20", {BandStop(20, true)}},
      {"two_lowpass3", {LowPass3(), LowPass3()}},
      {"two_elliptic7", {EllipticSeriesTraps7(), EllipticShuntTraps7()}},
      {"two_bandpass5", {BandPassDoubleResonators5(), BandPassDoubleResonators5()}},
      {"two_bandstop20", {BandStop(20, true), BandStop(20, false)}},
      {"two_double_resonators20", {DoubleResonators20(), DoubleResonators20()}},
      {"coupled_resonators20", {CoupledResonators20()}},
  };
}

const LadderCaption kCaption{.title = std::string(Cp866String("Режекторный").view()),
                             .subtitle = std::string(Cp866String("Кауэра, n = 20").view()),
                             .labels = {}};

// --- A port that keeps what is drawn ------------------------------------------

struct Box {
  int left;
  int top;
  int right;  // inclusive
  int bottom;
};

bool Overlap(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

struct DrawnText {
  std::string text;  // code page 866
  Box box;
};

enum class Shape { Segment, Arc, Circle };

struct DrawnShape {
  Shape shape;
  int x1, y1, x2, y2;  // a segment's ends; an arc's or circle's centre and radii
  int start = 0, end = 0;
  bool wiring = false;  // white and solid
};

class BoxPort final : public DrawingPort {
 public:
  static constexpr int kPlain = 7;
  static constexpr int kDecorative = 9;

  int InstallUserFont(std::string_view name) override {
    return name == "SYSV" ? kPlain : kDecorative;
  }
  void SetColor(Colour colour) override { colour_ = colour; }
  void SetLineStyle(LineStyle style, LineThickness thickness) override {
    style_ = style;
    thickness_ = thickness;
  }
  void SetTextStyle(int font, TextDirection direction, int size) override {
    font_ = font;
    direction_ = direction;
    size_ = size;
  }
  void Line(int x1, int y1, int x2, int y2) override {
    const int t = thickness_ == LineThickness::Thick ? 1 : 0;
    Keep({std::min(x1, x2) - t, std::min(y1, y2) - t, std::max(x1, x2) + t, std::max(y1, y2) + t});
    shapes_.push_back({Shape::Segment, x1, y1, x2, y2, 0, 0, Wiring()});
  }
  void Rectangle(int left, int top, int right, int bottom) override {
    Line(left, top, right, top);
    Line(right, top, right, bottom);
    Line(right, bottom, left, bottom);
    Line(left, bottom, left, top);
  }
  void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) override {
    Keep({x - xRadius, y - yRadius, x + xRadius, y + yRadius});
    const bool whole = endAngle - startAngle >= 360;
    shapes_.push_back({whole ? Shape::Circle : Shape::Arc, x, y, xRadius, yRadius, startAngle,
                       endAngle, Wiring()});
  }
  void OutTextXY(int x, int y, std::string_view text) override {
    const TextBox size = TextBoxOf(Font(), text, size_);
    const bool across = direction_ == TextDirection::Vertical;
    const int w = across ? size.height : size.width;
    const int h = across ? size.width : size.height;
    const Box box{x, y, x + w - 1, y + h - 1};
    Keep(box);
    texts_.push_back({std::string(text), box});
  }

  const std::vector<DrawnText>& texts() const { return texts_; }
  const std::vector<DrawnShape>& shapes() const { return shapes_; }
  const std::vector<Box>& outside() const { return outside_; }

 private:
  const StrokeFont& Font() const {
    static const StrokeFont plain = *StrokeFont::FromImage(SysvFontImage());
    static const StrokeFont decorative = *StrokeFont::FromImage(RgotFontImage());
    return font_ == kPlain ? plain : decorative;
  }
  bool Wiring() const { return colour_ == Colour::White && style_ == LineStyle::Solid; }
  void Keep(const Box& box) {
    if (box.left < 0 || box.top < 0 || box.right >= Framebuffer::kWidth ||
        box.bottom >= Framebuffer::kHeight)
      outside_.push_back(box);
  }

  Colour colour_ = Colour::White;
  LineStyle style_ = LineStyle::Solid;
  LineThickness thickness_ = LineThickness::Normal;
  int font_ = 0;
  TextDirection direction_ = TextDirection::Horizontal;
  int size_ = 4;
  std::vector<DrawnText> texts_;
  std::vector<DrawnShape> shapes_;
  std::vector<Box> outside_;
};

BoxPort Drawn(const Case& c) {
  BoxPort port;
  DrawLadder(c.variants, kCaption, port);
  return port;
}

// --- Reading the picture ----------------------------------------------------

std::vector<std::string> ElementNames(const LadderNetwork& ladder) {
  std::vector<std::string> names;
  for (const LadderBranch& branch : ladder.branches()) {
    for (const LadderElement& e : branch.elements()) {
      const char* prefix = e.kind == ElementKind::Inductor    ? "L"
                           : e.kind == ElementKind::Capacitor ? "C"
                                                              : "Cs";
      names.push_back(prefix + std::to_string(e.number));
    }
  }
  return names;
}

int Count(const BoxPort& port, std::string_view text) {
  return static_cast<int>(
      std::ranges::count_if(port.texts(), [&](const DrawnText& t) { return t.text == text; }));
}

struct Contact {
  int x;
  int y;
};

// The points where a shape meets the rest: a segment's ends, an arc's ends,
// a circle's top, bottom, left and right.
std::vector<Contact> ContactsOf(const DrawnShape& s) {
  if (s.shape == Shape::Segment)
    return {{s.x1, s.y1}, {s.x2, s.y2}};
  const auto at = [&](int degrees) {
    const double radians = degrees * std::acos(-1.0) / 180;
    return Contact{s.x1 + static_cast<int>(std::lround(s.x2 * std::cos(radians))),
                   s.y1 - static_cast<int>(std::lround(s.y2 * std::sin(radians)))};
  };
  if (s.shape == Shape::Arc)
    return {at(s.start), at(s.end)};
  return {at(0), at(90), at(180), at(270)};
}

bool Touches(const DrawnShape& s, Contact p) {
  if (s.shape != Shape::Segment) {
    return std::ranges::any_of(ContactsOf(s), [&](Contact q) { return q.x == p.x && q.y == p.y; });
  }
  const long cross =
      static_cast<long>(s.x2 - s.x1) * (p.y - s.y1) - static_cast<long>(s.y2 - s.y1) * (p.x - s.x1);
  return cross == 0 && p.x >= std::min(s.x1, s.x2) && p.x <= std::max(s.x1, s.x2) &&
         p.y >= std::min(s.y1, s.y2) && p.y <= std::max(s.y1, s.y2);
}

// The wave inside a generator's circle touches nothing, by design.
bool InsideCircle(const DrawnShape& arc, const std::vector<DrawnShape>& shapes) {
  return arc.shape == Shape::Arc && std::ranges::any_of(shapes, [&](const DrawnShape& c) {
           return c.shape == Shape::Circle && std::abs(arc.x1 - c.x1) + arc.x2 < c.x2 &&
                  std::abs(arc.y1 - c.y1) < c.x2;
         });
}

// A capacitor's plates: two segments of one length, side by side a few
// pixels apart; the current goes across.
bool FacingPlates(const DrawnShape& a, const DrawnShape& b) {
  constexpr int kWidestGap = 8;
  if (a.shape != Shape::Segment || b.shape != Shape::Segment)
    return false;
  const int dx = b.x1 - a.x1;
  const int dy = b.y1 - a.y1;
  const bool shifted = b.x2 - a.x2 == dx && b.y2 - a.y2 == dy;
  const bool horizontal = a.y1 == a.y2 && dx == 0 && dy != 0 && std::abs(dy) <= kWidestGap;
  const bool vertical = a.x1 == a.x2 && dy == 0 && dx != 0 && std::abs(dx) <= kWidestGap;
  return shifted && (horizontal || vertical);
}

// How many separate pieces the white wiring makes.
int WiringPieces(const BoxPort& port) {
  std::vector<DrawnShape> wiring;
  for (const DrawnShape& s : port.shapes()) {
    if (s.wiring && !InsideCircle(s, port.shapes()))
      wiring.push_back(s);
  }
  std::vector<int> parent(wiring.size());
  std::iota(parent.begin(), parent.end(), 0);
  std::function<int(int)> root = [&](int i) {
    return parent[i] == i ? i : parent[i] = root(parent[i]);
  };
  for (std::size_t i = 0; i < wiring.size(); ++i) {
    for (std::size_t j = 0; j < wiring.size(); ++j) {
      const bool meet = std::ranges::any_of(ContactsOf(wiring[i]),
                                            [&](Contact p) { return Touches(wiring[j], p); });
      if (i != j && (meet || FacingPlates(wiring[i], wiring[j])))
        parent[root(static_cast<int>(i))] = root(static_cast<int>(j));
    }
  }
  int pieces = 0;
  for (std::size_t i = 0; i < wiring.size(); ++i)
    pieces += root(static_cast<int>(i)) == static_cast<int>(i) ? 1 : 0;

  return pieces;
}

const std::string kContinuation = std::string(Cp866String(" и т.д.............").view());

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// --- Tests ------------------------------------------------------------------

class LadderDrawingTest : public ::testing::TestWithParam<Case> {};

// How many of the variants have each element name.
std::map<std::string, int> NamesOf(const Case& c) {
  std::map<std::string, int> names;
  for (const LadderNetwork& ladder : c.variants) {
    for (const std::string& name : ElementNames(ladder))
      ++names[name];
  }
  return names;
}

TEST_P(LadderDrawingTest, LabelsEveryElementOncePerVariant) {
  const Case& c = GetParam();
  const BoxPort port = Drawn(c);
  for (const auto& [name, variants] : NamesOf(c))
    EXPECT_EQ(Count(port, name), variants) << name;
  const int variants = static_cast<int>(c.variants.size());
  EXPECT_EQ(Count(port, std::string(Cp866String("R ист.").view())), variants);
  EXPECT_EQ(Count(port, std::string(Cp866String("R нагр.").view())), variants);
}

TEST_P(LadderDrawingTest, ListsEveryValueOrContinues) {
  const Case& c = GetParam();
  const BoxPort port = Drawn(c);
  const bool continued = Count(port, kContinuation) > 0;
  for (const auto& [name, variants] : NamesOf(c)) {
    const int rows = static_cast<int>(std::ranges::count_if(
        port.texts(), [&](const DrawnText& t) { return StartsWith(t.text, name + " = "); }));
    if (continued)
      EXPECT_LE(rows, variants) << name;
    else
      EXPECT_EQ(rows, variants) << name;
  }
}

TEST_P(LadderDrawingTest, KeepsEverythingOnThePage) {
  const BoxPort port = Drawn(GetParam());
  for (const Box& box : port.outside())
    ADD_FAILURE() << "off the page: " << box.left << "," << box.top << " " << box.right << ","
                  << box.bottom;
}

TEST_P(LadderDrawingTest, WritesNoTextOverAnother) {
  const BoxPort port = Drawn(GetParam());
  const auto& texts = port.texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(Overlap(texts[i].box, texts[j].box))
          << Utf8FromCp866(texts[i].text) << " over " << Utf8FromCp866(texts[j].text);
    }
  }
}

TEST_P(LadderDrawingTest, WiresEveryVariantAsOnePiece) {
  const Case& c = GetParam();
  for (const LadderNetwork& ladder : c.variants) {
    const BoxPort port = Drawn({c.name, {ladder}});
    EXPECT_EQ(WiringPieces(port), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Ladders, LadderDrawingTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LadderDrawingValues, WritesTerminationsInOhmsAndElementsInNanohenriesAndPicofarads) {
  LadderNetwork ladder;
  ladder.Add(Single(Shunt, {.kind = ElementKind::Capacitor, .value = 42.4e-12, .number = 1}));
  ladder.Add(Single(Series, {.kind = ElementKind::Inductor, .value = 477.5e-9, .number = 1}));
  ladder.Add(Single(Series, {.kind = ElementKind::Coupling, .value = 3.5e-12, .number = 2}));
  ladder.loadOhms = 50;
  ladder.sourceOhms = 600;
  BoxPort port;
  DrawLadder({&ladder, 1}, kCaption, port);
  const struct {
    ValueRow row;
    int number;
    Real value;
  } rows[] = {{ValueRow::Capacitor, 1, 42.4},
              {ValueRow::Inductor, 1, 477.5},
              {ValueRow::Coupling, 2, 3.5},
              {ValueRow::Load, 0, 50},
              {ValueRow::Source, 0, 600}};
  for (const auto& row : rows)
    EXPECT_EQ(Count(port, ValueRowText(row.row, row.number, row.value)), 1)
        << Utf8FromCp866(ValueRowText(row.row, row.number, row.value));
}

TEST(LadderDrawingCaption, WritesTitleSubtitleAndVariantLabelsOnlyForTwo) {
  for (const std::size_t variants : {1u, 2u}) {
    const std::vector<LadderNetwork> ladders(variants, LowPass3());
    BoxPort port;
    DrawLadder(ladders, kCaption, port);
    EXPECT_EQ(Count(port, kCaption.title), 1);
    EXPECT_EQ(Count(port, kCaption.subtitle), 1);
    const int labels = variants == 2 ? 1 : 0;
    EXPECT_EQ(Count(port, std::string(Cp866String("Вариант 1").view())), labels);
    EXPECT_EQ(Count(port, std::string(Cp866String("Вариант 2").view())), labels);
  }
}

// Not a check: paints each case into LADDER_PICTURES_DIR (or /tmp) to look at.
TEST(LadderDrawingPictures, DISABLED_WritesPngs) {
  const char* folder = std::getenv("LADDER_PICTURES_DIR");
  const std::filesystem::path dir = folder != nullptr ? folder : "/tmp";
  for (const Case& c : Cases()) {
    FontRegistry fonts;
    fonts.RegisterFont(SysvFontImage());
    fonts.RegisterFont(RgotFontImage());
    Framebuffer frame;
    FramebufferPainter painter(frame, fonts);
    DrawLadder(c.variants, kCaption, painter);
    const std::string stem = std::string("ladder-") + c.name;
    EXPECT_TRUE(WritePng(frame, dir / (stem + ".png")).ok());
    // Quarters at twice the size, and one more region at four times when
    // LADDER_ZOOM="x,y" names its top-left corner.
    int zoomX = 0;
    int zoomY = 0;
    const char* zoomAt = std::getenv("LADDER_ZOOM");
    const bool extra = zoomAt != nullptr && std::sscanf(zoomAt, "%d,%d", &zoomX, &zoomY) == 2;
    for (int quarter = 0; quarter < (extra ? 5 : 4); ++quarter) {
      const int factor = quarter < 4 ? 2 : 4;
      const int left = quarter < 4 ? quarter % 2 * Framebuffer::kWidth / 2 : zoomX;
      const int top = quarter < 4 ? quarter / 2 * Framebuffer::kHeight / 2 : zoomY;
      Framebuffer zoom;
      for (int y = 0; y < Framebuffer::kHeight; ++y) {
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
          if (frame.Contains(left + x / factor, top + y / factor))
            zoom.Plot(x, y, frame.At(left + x / factor, top + y / factor));
        }
      }
      const std::string name = stem + "-zoom" + std::to_string(quarter) + ".png";
      EXPECT_TRUE(WritePng(zoom, dir / name).ok());
    }
  }
}

}  // namespace
}  // namespace filtr
