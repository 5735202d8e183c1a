// The graphics screen in the terminal: the bytes the library sends, decoded
// by independent decoders (libsixel's sixel2png, libpng), give the
// framebuffer's picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/cp866.hpp"
#include "fake_terminal.hpp"
#include "graphics/embedded_images.hpp"
#include "graphics/graphics_library.hpp"
#include "graphics/terminal_graphics.hpp"
#include "png_reader.hpp"
#include "pty_terminal.hpp"

namespace filtr {
namespace {

namespace fs = std::filesystem;

fs::path TempPath(const std::string& name) {
  return fs::temp_directory_path() / ("filtr_" + std::to_string(getpid()) + "_" + name);
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void OpenOn(GraphicsLibrary& library, TerminalChannel& terminal) {
  ASSERT_GE(library.RegisterBGIdriver(EgaVgaDriverImage()), 0);
  ASSERT_GE(library.RegisterBGIfont(SysvFontImage()), 0);
  ASSERT_GE(library.RegisterBGIfont(RgotFontImage()), 0);
  int driver = kDetectDriver;
  int mode = 0;
  library.InitGraph(driver, mode, "", &terminal);
  ASSERT_EQ(library.GraphResult(), 0);
}

// A picture with every colour, lines, arcs and text in both fonts.
void DrawPicture(GraphicsLibrary& library) {
  for (int c = 1; c < 16; ++c) {
    library.SetColor(static_cast<Colour>(c));
    library.Rectangle(10 + 20 * c, 300, 25 + 20 * c, 470);
    library.Ellipse(320, 240, 0, 360, 10 * c, 5 * c);
  }
  library.SetColor(Colour::LightCyan);
  library.SetTextStyle(library.InstallUserFont("RGOT"), TextDirection::Horizontal, 4);
  library.OutTextXY(70, 11, Cp866String{"Полосовик"});
  library.SetColor(Colour::Yellow);
  library.SetTextStyle(library.InstallUserFont("SYSV"), TextDirection::Vertical, 4);
  library.OutTextXY(600, 100, Cp866String{"R нагр."});
  library.SetLineStyle(LineStyle::Solid, LineThickness::Thick);
  library.Line(370, 0, 370, 479);
}

// The last sixel picture in the bytes: from its DCS introducer to ST.
std::optional<std::string> LastSixel(const std::string& bytes) {
  const auto start = bytes.rfind("\x1bP");
  if (start == std::string::npos)
    return std::nullopt;
  const auto end = bytes.find("\x1b\\", start);
  if (end == std::string::npos)
    return std::nullopt;
  return bytes.substr(start, end + 2 - start);
}

// The sixel picture decoded by sixel2png; every pixel's nearest palette
// colour, at `scale` pixels per framebuffer pixel, is the framebuffer's.
void ExpectSixelShowsFrame(const std::string& bytes, const Framebuffer& frame, int scale) {
  const auto sixel = LastSixel(bytes);
  ASSERT_TRUE(sixel);
  const fs::path in = TempPath("picture.six");
  const fs::path out = TempPath("picture.png");
  WriteFile(in, *sixel);
  const std::string command = "sixel2png -i '" + in.string() + "' -o '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << "sixel2png (libsixel-bin) is needed";
  const auto image = testing::ReadPng(out);
  fs::remove(in);
  fs::remove(out);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, Framebuffer::kWidth * scale);
  ASSERT_EQ(image->height, Framebuffer::kHeight * scale);
  int wrong = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      wrong += testing::NearestPaletteIndex(image->At(x, y)) !=
               static_cast<int>(frame.At(x / scale, y / scale));
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(TerminalDisplayTest, SixelTerminalOverAPtyShowsTheFramebuffer) {
  testing::PtyEmulator emulator{std::string(testing::kSixelTerminalReply)};
  ASSERT_TRUE(emulator.Ready());
  testing::PtyTerminal terminal(emulator.SlaveFd());
  GraphicsLibrary library(DetectionOptions{.window = WindowProbe::Skip});
  OpenOn(library, terminal);
  DrawPicture(library);
  library.Present();
  const Framebuffer frame = library.Frame();
  library.CloseGraph();
  // The picture's end, then the clearing that gives the screen back.
  emulator.WaitUntilReceived("\x1b\\\x1b[H\x1b[2J");
  ExpectSixelShowsFrame(emulator.Received(), frame, 1);
}

TEST(TerminalDisplayTest, SilentTerminalOverAPtyHasNoPixelGraphics) {
  testing::PtyEmulator emulator{std::nullopt};
  ASSERT_TRUE(emulator.Ready());
  testing::PtyTerminal terminal(emulator.SlaveFd());
  GraphicsLibrary library(DetectionOptions{.window = WindowProbe::Skip});
  ASSERT_GE(library.RegisterBGIdriver(EgaVgaDriverImage()), 0);
  int driver = kDetectDriver;
  int mode = 0;
  library.InitGraph(driver, mode, "", &terminal);
  EXPECT_EQ(library.GraphResult(), static_cast<int>(GraphStatus::NotDetected));
  EXPECT_FALSE(library.IsOpen());
}

TEST(TerminalDisplayTest, LargeSixelTerminalGetsTheWholeFactor) {
  testing::FakeTerminal terminal{std::string(testing::kSixelTerminalReply)};
  terminal.pixelSize = std::pair{1400, 1000};
  GraphicsLibrary library(DetectionOptions{.window = WindowProbe::Skip});
  OpenOn(library, terminal);
  DrawPicture(library);
  library.Present();
  ExpectSixelShowsFrame(terminal.written, library.Frame(), 2);
}

// Decodes standard base64, as a check independent of the encoder.
std::string FromBase64(std::string_view text) {
  std::string out;
  int bits = 0;
  std::uint32_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= 'A' && c <= 'Z')
      digit = c - 'A';
    else if (c >= 'a' && c <= 'z')
      digit = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      digit = c - '0' + 52;
    else if (c == '+')
      digit = 62;
    else if (c == '/')
      digit = 63;
    if (digit < 0)
      continue;
    value = (value << 6) | static_cast<std::uint32_t>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

TEST(TerminalDisplayTest, KittyTerminalGetsThePictureAsPng) {
  testing::FakeTerminal terminal{std::string(testing::kKittyTerminalReply)};
  GraphicsLibrary library(DetectionOptions{.window = WindowProbe::Skip});
  OpenOn(library, terminal);
  DrawPicture(library);
  terminal.written.clear();
  library.Present();
  // The payloads of the graphics commands, in order, make one PNG file.
  std::string payload;
  for (std::size_t at = terminal.written.find("\x1b_G"); at != std::string::npos;
       at = terminal.written.find("\x1b_G", at + 1)) {
    const auto semicolon = terminal.written.find(';', at);
    const auto end = terminal.written.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    payload += terminal.written.substr(semicolon + 1, end - semicolon - 1);
  }
  const fs::path path = TempPath("kitty.png");
  WriteFile(path, FromBase64(payload));
  const auto image = testing::ReadPng(path);
  fs::remove(path);
  ASSERT_TRUE(image);
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x)
      ASSERT_EQ(image->At(x, y), RgbOf(library.Frame().At(x, y))) << x << "," << y;
  }
  library.CloseGraph();
  EXPECT_NE(terminal.written.find(KittyDelete(31)), std::string::npos);
}

TEST(TerminalGraphicsTest, AnswersTellWhichProtocolTheTerminalSpeaks) {
  struct ReplyCase {
    std::string_view reply;
    TerminalGraphics expected;
  };
  constexpr ReplyCase kReplies[] = {
      {.reply = "\x1b[?62;4;6;22c", .expected = TerminalGraphics::Sixel},
      {.reply = "\x1b[?4c", .expected = TerminalGraphics::Sixel},
      {.reply = "\x1b[?64;1;2;6;9;15;18;21;22c", .expected = TerminalGraphics::None},
      {.reply = "\x1b[?62;14;22c", .expected = TerminalGraphics::None},  // 14 is not 4
      {.reply = "\x1b[?1;2c", .expected = TerminalGraphics::None},
      {.reply = "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", .expected = TerminalGraphics::Kitty},
      {.reply = "\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62;c", .expected = TerminalGraphics::None},
      {.reply = "", .expected = TerminalGraphics::None},
  };
  for (const ReplyCase& c : kReplies)
    EXPECT_EQ(TerminalGraphicsOf(c.reply), c.expected) << c.reply.substr(1);
}

}  // namespace
}  // namespace filtr
