// Registration, InitGraph, GraphResult and CloseGraph as the design loop
// uses them, with a scripted terminal in place of the user's.
#include "graphics/graphics_library.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "fake_terminal.hpp"
#include "graphics/embedded_images.hpp"
#include "graphics/graphics_key_source.hpp"
#include "pixel_set.hpp"

namespace filtr {
namespace {

using testing::FakeTerminal;

// Detection without a window, so that no test depends on a window system.
DetectionOptions TerminalOnly() {
  return {.window = WindowProbe::Skip};
}

std::vector<std::uint8_t> Damaged(std::span<const std::uint8_t> image, std::size_t at) {
  std::vector<std::uint8_t> copy(image.begin(), image.end());
  copy[at] ^= 0x20;
  return copy;
}

// The registration steps of one design cycle; true when all succeed.
bool RegisterAll(GraphicsLibrary& library) {
  return library.RegisterBGIdriver(EgaVgaDriverImage()) >= 0 &&
         library.InstallUserFont("SYSV") == library.RegisterBGIfont(SysvFontImage()) &&
         library.InstallUserFont("RGOT") == library.RegisterBGIfont(RgotFontImage());
}

TEST(GraphicsLibraryTest, RepeatedCyclesRegisterWithTheSameFontNumbers) {
  GraphicsLibrary library(TerminalOnly());
  ASSERT_TRUE(RegisterAll(library));
  const int sysv = library.InstallUserFont("SYSV");
  const int rgot = library.InstallUserFont("RGOT");
  EXPECT_NE(sysv, rgot);
  for (int cycle = 0; cycle < 3; ++cycle) {
    ASSERT_TRUE(RegisterAll(library));
    EXPECT_EQ(library.InstallUserFont("SYSV"), sysv);
    EXPECT_EQ(library.InstallUserFont("RGOT"), rgot);
    EXPECT_EQ(library.GraphResult(), 0);
  }
}

TEST(GraphicsLibraryTest, DamagedImagesFailRegistrationAndResultResetsOnReading) {
  struct ImageCase {
    const char* name;
    std::span<const std::uint8_t> (*image)();
    bool driver;
  };
  constexpr ImageCase kImages[] = {
      {.name = "driver", .image = EgaVgaDriverImage, .driver = true},
      {.name = "SYSV", .image = SysvFontImage, .driver = false},
      {.name = "RGOT", .image = RgotFontImage, .driver = false},
  };
  for (const ImageCase& c : kImages) {
    const auto image = c.image();
    // A changed byte in the header, in the middle and in the checksum.
    for (const std::size_t at : {std::size_t{1}, image.size() / 2, image.size() - 1}) {
      SCOPED_TRACE(std::string(c.name) + " byte " + std::to_string(at));
      GraphicsLibrary library(TerminalOnly());
      const auto damaged = Damaged(image, at);
      const int result =
          c.driver ? library.RegisterBGIdriver(damaged) : library.RegisterBGIfont(damaged);
      EXPECT_LT(result, 0);
      const int status = library.GraphResult();
      EXPECT_EQ(status,
                static_cast<int>(c.driver ? GraphStatus::InvalidDriver : GraphStatus::InvalidFont));
      EXPECT_EQ(library.GraphResult(), 0);
      if (!c.driver) {
        EXPECT_NE(library.InstallUserFont(c.name), result);
      }
    }
  }
}

TEST(GraphicsLibraryTest, EveryResultCodeHasAShortMessage) {
  for (int code = -20; code <= 0; ++code) {
    const std::string_view message = GraphErrorMsg(code);
    EXPECT_FALSE(message.empty()) << code;
    EXPECT_LT(message.size(), 60u) << code;
    for (const char c : message)
      EXPECT_TRUE(c >= ' ' && c < 0x7F) << code;
  }
  EXPECT_NE(GraphErrorMsg(static_cast<int>(GraphStatus::NotDetected)).find("not detected"),
            std::string_view::npos);
  EXPECT_NE(GraphErrorMsg(-2), GraphErrorMsg(-4));
}

struct DetectionCase {
  const char* name;
  std::optional<std::string_view> reply;  // nullopt: the terminal never answers
  GraphStatus expected;
};

constexpr DetectionCase kDetections[] = {
    {.name = "sixel", .reply = testing::kSixelTerminalReply, .expected = GraphStatus::Ok},
    {.name = "kitty", .reply = testing::kKittyTerminalReply, .expected = GraphStatus::Ok},
    {.name = "no pixel graphics",
     .reply = testing::kPlainTerminalReply,
     .expected = GraphStatus::NotDetected},
    {.name = "no answer", .reply = std::nullopt, .expected = GraphStatus::NotDetected},
};

TEST(GraphicsLibraryTest, InitGraphDetectsTheTerminalsPixelGraphics) {
  for (const DetectionCase& c : kDetections) {
    SCOPED_TRACE(c.name);
    FakeTerminal terminal(c.reply ? std::optional<std::string>(*c.reply) : std::nullopt);
    GraphicsLibrary library(TerminalOnly());
    ASSERT_TRUE(RegisterAll(library));
    int driver = kDetectDriver;
    int mode = -1;
    library.InitGraph(driver, mode, "", &terminal);
    const int status = library.GraphResult();
    EXPECT_EQ(status, static_cast<int>(c.expected));
    EXPECT_EQ(library.IsOpen(), c.expected == GraphStatus::Ok);
    EXPECT_EQ(terminal.suspended, c.expected == GraphStatus::Ok);
    EXPECT_NE(terminal.queries.find("\x1b[c"), std::string::npos);
    if (c.expected == GraphStatus::Ok) {
      EXPECT_GT(driver, 0);
      EXPECT_EQ(mode, kVgaHighMode);
      EXPECT_FALSE(terminal.written.empty());  // the cleared screen is shown
    } else {
      EXPECT_EQ(driver, status);
      EXPECT_TRUE(terminal.written.empty());
    }
  }
}

TEST(GraphicsLibraryTest, InitGraphWithoutRegisteredDriverFails) {
  FakeTerminal terminal{std::string(testing::kSixelTerminalReply)};
  GraphicsLibrary library(TerminalOnly());
  int driver = kDetectDriver;
  int mode = 0;
  library.InitGraph(driver, mode, "", &terminal);
  EXPECT_EQ(library.GraphResult(), static_cast<int>(GraphStatus::FileNotFound));
  EXPECT_FALSE(library.IsOpen());
  EXPECT_FALSE(terminal.suspended);
}

TEST(GraphicsLibraryTest, NothingIsDrawnWhileTheScreenIsClosed) {
  GraphicsLibrary library(DetectionOptions{.terminalGraphics = TerminalGraphicsProbe::Skip,
                                           .window = WindowProbe::Skip});
  ASSERT_TRUE(RegisterAll(library));
  int driver = kDetectDriver;
  int mode = 0;
  library.InitGraph(driver, mode, "", nullptr);
  EXPECT_EQ(library.GraphResult(), static_cast<int>(GraphStatus::NotDetected));
  library.Line(0, 0, 639, 479);
  library.Rectangle(10, 10, 20, 20);
  EXPECT_TRUE(testing::LitPixels(library.Frame()).empty());
  EXPECT_EQ(library.GraphResult(), static_cast<int>(GraphStatus::NoInitGraph));
}

TEST(GraphicsLibraryTest, InitGraphClearsAndCloseGraphGivesTheTextScreenBack) {
  FakeTerminal terminal{std::string(testing::kSixelTerminalReply)};
  GraphicsLibrary library(TerminalOnly());
  ASSERT_TRUE(RegisterAll(library));
  for (int cycle = 0; cycle < 2; ++cycle) {
    library.Line(0, 0, 10, 10);  // closed: leaves an unread NoInitGraph
    int driver = kDetectDriver;
    int mode = 0;
    library.InitGraph(driver, mode, "", &terminal);
    ASSERT_EQ(library.GraphResult(), 0);
    // The defaults the drawings rely on: black screen, white, solid lines.
    EXPECT_TRUE(testing::LitPixels(library.Frame()).empty());
    library.Line(10, 10, 20, 10);
    EXPECT_EQ(library.Frame().At(15, 10), Colour::White);
    library.SetColor(Colour::Blue);
    library.SetLineStyle(LineStyle::Dashed, LineThickness::Thick);
    library.CloseGraph();
    EXPECT_FALSE(terminal.suspended);
    EXPECT_EQ(terminal.resumed, cycle + 1);
  }
}

// A key source that hands out scripted keys and notes when it was asked.
class ScriptedKeys final : public KeySource {
 public:
  explicit ScriptedKeys(FakeTerminal& terminal) : terminal_(terminal) {}
  std::optional<Key> ReadKey(std::optional<std::chrono::milliseconds>) override {
    writtenWhenAsked = terminal_.written.size();
    return Key::Char('q');
  }
  std::size_t writtenWhenAsked = 0;

 private:
  FakeTerminal& terminal_;
};

TEST(GraphicsLibraryTest, KeyWaitShowsTheDrawingBeforeWaiting) {
  FakeTerminal terminal{std::string(testing::kSixelTerminalReply)};
  GraphicsLibrary library(TerminalOnly());
  ASSERT_TRUE(RegisterAll(library));
  int driver = kDetectDriver;
  int mode = 0;
  library.InitGraph(driver, mode, "", &terminal);
  const std::size_t afterInit = terminal.written.size();
  library.Rectangle(100, 100, 200, 200);
  ScriptedKeys terminalKeys(terminal);
  GraphicsKeySource keys(library, terminalKeys);
  EXPECT_EQ(keys.ReadKey(std::nullopt), Key::Char('q'));
  EXPECT_GT(terminalKeys.writtenWhenAsked, afterInit);
}

}  // namespace
}  // namespace filtr
