// The two stroke fonts held in the program: their metrics measured in
// pixels, the placement of horizontal and vertical text, and the table that
// gives every code of each range a glyph.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/cp866.hpp"
#include "base/number_format.hpp"
#include "graphics/embedded_images.hpp"
#include "graphics/stroke_text.hpp"
#include "model/design_names.hpp"
#include "pixel_set.hpp"
#include "schematics/drawing_texts.hpp"

namespace filtr {
namespace {

using testing::Bounds;
using testing::BoundsOf;
using testing::LitPixels;
using testing::PixelSet;

struct FontCase {
  const char* name;
  std::span<const std::uint8_t> (*image)();
  int firstCode;
  int lastCode;
  int capHeight;
  int descent;
};

constexpr FontCase kFonts[] = {
    {.name = "SYSV",
     .image = SysvFontImage,
     .firstCode = 9,
     .lastCode = 254,
     .capHeight = 10,
     .descent = 3},
    {.name = "RGOT",
     .image = RgotFontImage,
     .firstCode = 32,
     .lastCode = 239,
     .capHeight = 27,
     .descent = 7},
};

StrokeFont Load(const FontCase& c) {
  auto font = StrokeFont::FromImage(c.image());
  EXPECT_TRUE(font) << c.name;
  return font ? std::move(*font) : StrokeFont{};
}

PixelSet Drawn(const StrokeFont& font, std::string_view text, TextDirection direction, int x = 100,
               int y = 100) {
  Framebuffer frame;
  DrawText(frame, font, x, y, text, direction, kDesignSize, Colour::White);
  return LitPixels(frame);
}

TEST(StrokeFontTest, ImagesCarryTheirNamesAndRanges) {
  for (const FontCase& c : kFonts) {
    const StrokeFont font = Load(c);
    EXPECT_EQ(font.Name(), c.name);
    EXPECT_EQ(font.FirstCode(), c.firstCode);
    EXPECT_EQ(font.LastCode(), c.lastCode);
    EXPECT_EQ(font.GlyphOf(static_cast<unsigned char>(c.firstCode - 1)), nullptr);
    if (c.lastCode < 255) {
      EXPECT_EQ(font.GlyphOf(static_cast<unsigned char>(c.lastCode + 1)), nullptr);
    }
  }
}

TEST(StrokeFontTest, CapitalsAndDescendersMeasureAsDesigned) {
  constexpr Cp866String kCyrillicZhe{"Ж"};
  constexpr Cp866String kCyrillicEr{"р"};
  for (const FontCase& c : kFonts) {
    SCOPED_TRACE(c.name);
    const StrokeFont font = Load(c);
    for (const std::string_view capital : {std::string_view("H"), kCyrillicZhe.view()}) {
      const Bounds b = BoundsOf(Drawn(font, capital, TextDirection::Horizontal));
      EXPECT_EQ(b.top, 100);
      EXPECT_EQ(b.bottom - b.top + 1, c.capHeight);
    }
    const Bounds er = BoundsOf(Drawn(font, kCyrillicEr, TextDirection::Horizontal));
    const int baseline = 100 + c.capHeight - 1;
    EXPECT_EQ(er.bottom - baseline, c.descent);
    EXPECT_GT(er.top, 100);  // a small letter
  }
}

TEST(StrokeFontTest, HorizontalTextLiesInItsBoxFromTheTopLeftPoint) {
  constexpr Cp866String kSample{"R нагр. Hр"};
  for (const FontCase& c : kFonts) {
    SCOPED_TRACE(c.name);
    const StrokeFont font = Load(c);
    const TextBox box = TextBoxOf(font, kSample, kDesignSize);
    EXPECT_EQ(box.height, c.capHeight + c.descent);
    const Bounds b = BoundsOf(Drawn(font, kSample, TextDirection::Horizontal, 200, 50));
    EXPECT_EQ(b.top, 50);
    EXPECT_GE(b.left, 200);
    EXPECT_LE(b.left, 200 + 4);  // at most a side bearing away
    EXPECT_LT(b.right, 200 + box.width);
    EXPECT_EQ(b.bottom, 50 + box.height - 1);
  }
}

TEST(StrokeFontTest, VerticalTextIsTheHorizontalPictureTurnedAnticlockwise) {
  constexpr Cp866String kLabel{"Cn-1 R ист."};
  for (const FontCase& c : kFonts) {
    SCOPED_TRACE(c.name);
    const StrokeFont font = Load(c);
    const int width = TextBoxOf(font, kLabel, kDesignSize).width;
    const PixelSet horizontal = Drawn(font, kLabel, TextDirection::Horizontal, 0, 0);
    PixelSet turned;
    for (const auto& [u, v] : horizontal)
      turned.insert({300 + v, 100 + width - 1 - u});
    const PixelSet vertical = Drawn(font, kLabel, TextDirection::Vertical, 300, 100);
    EXPECT_EQ(vertical, turned);
    // Below and to the right of the point; the first letter at the bottom.
    const Bounds b = BoundsOf(vertical);
    EXPECT_EQ(b.left, 300);
    EXPECT_GE(b.top, 100);
    EXPECT_LT(b.bottom, 100 + width);
    // The first letter stands at the bottom of the box.
    const int firstWidth = TextBoxOf(font, "C", kDesignSize).width;
    const PixelSet first = Drawn(font, "C", TextDirection::Vertical, 300, 100 + width - firstWidth);
    for (const auto& p : first)
      EXPECT_TRUE(vertical.contains(p));
  }
}

TEST(StrokeFontTest, EveryCodeInRangeDrawsInsideItsCell) {
  for (const FontCase& c : kFonts) {
    SCOPED_TRACE(c.name);
    const StrokeFont font = Load(c);
    for (int code = c.firstCode; code <= c.lastCode; ++code) {
      const Glyph* glyph = font.GlyphOf(static_cast<unsigned char>(code));
      ASSERT_NE(glyph, nullptr) << code;
      EXPECT_GT(glyph->advance, 0) << code;
      // The blank is the only code meant to draw nothing.
      EXPECT_EQ(glyph->strokes.empty(), code == ' ') << code;
      for (const auto& stroke : glyph->strokes) {
        for (const GlyphPoint& p : stroke) {
          EXPECT_GE(p.x, 0) << code;
          EXPECT_LE(p.x, glyph->advance) << code;
          // Accents may rise a little above the capitals, never further.
          EXPECT_GE(p.y, -c.capHeight / 3) << code;
          EXPECT_LT(p.y, c.capHeight + c.descent) << code;
        }
      }
    }
  }
}

TEST(StrokeFontTest, EveryCyrillicLetterHasAPictureOfItsOwn) {
  // А..я and Ё..ў: no two letters look the same, so the table maps each
  // code to its own letter and not to a neighbour's.
  std::vector<int> codes;
  for (int code = 0x80; code <= 0xAF; ++code)
    codes.push_back(code);
  for (int code = 0xE0; code <= 0xF7; ++code)
    codes.push_back(code);
  for (const FontCase& c : kFonts) {
    SCOPED_TRACE(c.name);
    const StrokeFont font = Load(c);
    std::map<PixelSet, int> seen;
    for (const int code : codes) {
      if (!font.GlyphOf(static_cast<unsigned char>(code)))
        continue;
      const PixelSet picture =
          Drawn(font, std::string(1, static_cast<char>(code)), TextDirection::Horizontal);
      const auto [where, fresh] = seen.emplace(picture, code);
      EXPECT_TRUE(fresh) << code << " looks like " << where->second;
    }
  }
}

TEST(StrokeFontTest, YoIsYeWithADiaeresisAbove) {
  // Only the plain face reaches the codes of Ё and ё.
  constexpr Cp866String kCapitalYe{"Е"};
  constexpr Cp866String kCapitalYo{"Ё"};
  constexpr Cp866String kSmallYe{"е"};
  constexpr Cp866String kSmallYo{"ё"};
  const std::pair<std::string_view, std::string_view> kPairs[] = {{kCapitalYe, kCapitalYo},
                                                                  {kSmallYe, kSmallYo}};
  for (const FontCase& c : kFonts) {
    SCOPED_TRACE(c.name);
    const StrokeFont font = Load(c);
    if (!font.GlyphOf(static_cast<unsigned char>(kCapitalYo.view()[0])))
      continue;
    for (const auto& [plain, accented] : kPairs) {
      const PixelSet base = Drawn(font, plain, TextDirection::Horizontal);
      const PixelSet yo = Drawn(font, accented, TextDirection::Horizontal);
      const int top = BoundsOf(base).top;
      for (const auto& p : base)
        EXPECT_TRUE(yo.contains(p));
      for (const auto& p : yo) {
        if (!base.contains(p)) {
          EXPECT_LT(p.second, top);  // the added dots lie above the letter
        }
      }
      EXPECT_GT(yo.size(), base.size());
    }
  }
}

TEST(StrokeFontTest, SoftSignStandsAtItsCodeAndTheInfiniteTextIsLetters) {
  // 0xEC is the small soft sign in this code page, not a mathematical sign:
  // a small letter on the baseline, like the hard sign next to it.
  const StrokeFont font = Load(kFonts[0]);
  const Bounds softSign = BoundsOf(Drawn(font, "\xEC", TextDirection::Horizontal));
  const Bounds hardSign = BoundsOf(Drawn(font, "\xEA", TextDirection::Horizontal));
  EXPECT_EQ(softSign.bottom, hardSign.bottom);
  EXPECT_EQ(softSign.top, hardSign.top);
  EXPECT_GT(TextBoxOf(font, kInfinityText, kDesignSize).width, 0);
}

// The texts of the drawings fit where they are placed: value rows in their
// panes and columns, the footer left of the frame at x 370.
TEST(StrokeFontTest, DrawingTextsFitTheirPlaces) {
  const StrokeFont sysv = Load(kFonts[0]);
  const StrokeFont rgot = Load(kFonts[1]);
  const auto width = [](const StrokeFont& font, std::string_view text) {
    return TextBoxOf(font, text, kDesignSize).width;
  };
  const std::string capacitor =
      "C20" + std::string(texts::kEquals) + "88888.8" + std::string(texts::kPicofarad);
  const std::string inductor =
      "L20" + std::string(texts::kEquals) + "888888.8" + std::string(texts::kNanohenry);
  const std::string load = std::string(texts::kLoadName) + std::string(texts::kEquals) + "8888.8" +
                           std::string(texts::kOhm);
  EXPECT_LT(387 + width(sysv, capacitor), 515);
  EXPECT_LE(515 + width(sysv, inductor), 640);
  EXPECT_LE(459 + width(sysv, load), 640);
  EXPECT_LT(23 + width(sysv, texts::kFooter), 369);
  EXPECT_LT(70 + width(rgot, Cp866String{"Полосовик"}), 369);
}

}  // namespace
}  // namespace filtr
