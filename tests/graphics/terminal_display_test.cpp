// The graphics screen in the terminal: the bytes the library sends, decoded
// by independent decoders (libsixel's sixel2png, libpng), give the
// framebuffer's picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/cp866.hpp"
#include "fake_terminal.hpp"
#include "graphics/display_detection.hpp"
#include "graphics/embedded_images.hpp"
#include "graphics/graphics_library.hpp"
#include "graphics/terminal_graphics.hpp"
#include "png_reader.hpp"
#include "pty_terminal.hpp"

namespace filtr {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes that run at the same time apart. Within one
// process the same name gives the same path, so the callers remove their files before the name is
// used again.
fs::path TempPath(const std::string& name) {
  return fs::temp_directory_path() / ("filtr_" + std::to_string(getpid()) + "_" + name);
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before a decoder opens the file. Binary mode keeps them unchanged.
void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Registers the driver and the two fonts before opening, because DrawPicture installs both fonts
// by name. The ASSERT macros return from this helper alone, so a calling test carries on after a
// failure here.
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
  // Colour 0 is left out because it is the black of the background. The rectangles are 15 wide at
  // steps of 20, so they stay apart: colour 1 spans columns 30 to 45 and colour 2 starts at 50.
  // The ellipses grow to radii of 150 and 75 around one centre.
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
  // Drawn last, the thick line lies over the larger ellipses, which reach column 470 at most.
  library.SetLineStyle(LineStyle::Solid, LineThickness::Thick);
  library.Line(370, 0, 370, 479);
}

// The last sixel picture in the bytes: from its DCS introducer to ST.
std::optional<std::string> LastSixel(const std::string& bytes) {
  // Searching from the back skips any device control string sent before the last picture. Kitty
  // commands begin with a different introducer and do not match.
  const auto start = bytes.rfind("\x1bP");
  if (start == std::string::npos)
    return std::nullopt;
  // The search starts at the introducer, so the terminator of an earlier sequence cannot be taken
  // for this one's.
  const auto end = bytes.find("\x1b\\", start);
  if (end == std::string::npos)
    return std::nullopt;
  // The added 2 keeps the two bytes of the terminator in the result, so the decoder gets a
  // complete sequence.
  return bytes.substr(start, end + 2 - start);
}

// The last sixel picture in the bytes, decoded by sixel2png.
std::optional<testing::RgbImage> DecodedSixel(const std::string& bytes) {
  // Goes through two temporary files, as sixel2png is a separate program run by the shell. A
  // missing picture, a failed command and an unreadable PNG leave the caller without an image.
  const auto sixel = LastSixel(bytes);
  if (!sixel) {
    ADD_FAILURE() << "no sixel picture";
    return std::nullopt;
  }
  const fs::path in = TempPath("picture.six");
  const fs::path out = TempPath("picture.png");
  WriteFile(in, *sixel);
  // The quotes keep a temporary directory with spaces in its path as one shell argument.
  const std::string command = "sixel2png -i '" + in.string() + "' -o '" + out.string() + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << "sixel2png (libsixel-bin) is needed";
  // The output is read only after a successful run, since a failed one may have left no file or
  // half of one.
  auto image = status == 0 ? testing::ReadPng(out) : std::nullopt;
  // Both names are used again by the next call, so the files go before returning. Removing a file
  // that does not exist just returns false, which covers a run that produced no output.
  fs::remove(in);
  fs::remove(out);
  return image;
}

// The sixel picture decoded by sixel2png; every pixel's nearest palette
// colour, at `scale` pixels per framebuffer pixel, is the framebuffer's.
void ExpectSixelShowsFrame(const std::string& bytes, const Framebuffer& frame, int scale) {
  const auto image = DecodedSixel(bytes);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, Framebuffer::kWidth * scale);
  ASSERT_EQ(image->height, Framebuffer::kHeight * scale);
  // Wrong pixels are counted and reported once. An expectation for each pixel could print over a
  // million messages for one bad picture at scale 2.
  int wrong = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      // Sixel gives colours in percent, so decoded values can differ slightly from the palette's;
      // taking the nearest palette entry removes that rounding. The integer division maps a block
      // back to its source pixel: at scale 2, columns 0 and 1 both belong to frame column 0.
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
  // This is a copy, taken while the library is still open, so the comparison below does not depend
  // on what closing does to the frame.
  const Framebuffer frame = library.Frame();
  library.CloseGraph();
  // The picture's end, then the clearing that gives the screen back.
  emulator.WaitUntilReceived("\x1b\\\x1b[H\x1b[2J");
  // The received bytes are read only after the wait for the closing sequence, since they arrive
  // through the pty while the test runs. The clearing after the picture does no harm, because
  // LastSixel stops at the picture's terminator.
  ExpectSixelShowsFrame(emulator.Received(), frame, 1);
}

// OpenOn cannot be used here because it asserts success. The driver is registered all the same, so
// that the failure comes from detection; no fonts are needed as nothing is drawn.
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
  // Only the pixel size is told, without cells. 1400 / 640 and 1000 / 480 both lie between 2 and
  // 3, so the expected picture is 1280 x 960.
  terminal.pixelSize = std::pair{1400, 1000};
  GraphicsLibrary library(DetectionOptions{.window = WindowProbe::Skip});
  OpenOn(library, terminal);
  DrawPicture(library);
  library.Present();
  ExpectSixelShowsFrame(terminal.written, library.Frame(), 2);
}

// Decodes standard base64, as a check independent of the encoder.
std::string FromBase64(std::string_view text) {
  // Digits are gathered six bits at a time and a byte is taken out as soon as eight are there. For
  // "TWFu", T is 19 and W is 22: together they hold 12 bits, the top eight are 77, which is 'M',
  // and four bits wait for the next digit.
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
    // Padding and other characters outside the alphabet add no bits.
    if (digit < 0)
      continue;
    // Old bits are not masked off; they run out at the top of the unsigned value. At most 12 bits
    // are still needed at any time, so 32 are enough.
    value = (value << 6) | static_cast<std::uint32_t>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  // Bits left over from a padded ending are dropped: "TQ==" gives 'M' and leaves four bits behind.
  return out;
}

// The PNG file that the payloads of the kitty graphics commands make, in
// order, decoded by libpng.
std::optional<testing::RgbImage> KittyPng(const std::string& bytes) {
  std::string payload;
  // Joins the payloads before decoding, because the chunks form one base64 text. Each command met
  // must carry a payload, so the tests clear the earlier output before Present and decode before
  // closing sends its delete command.
  for (std::size_t at = bytes.find("\x1b_G"); at != std::string::npos;
       at = bytes.find("\x1b_G", at + 1)) {
    // The first semicolon ends the keys, and base64 contains none, so what follows up to the
    // terminator is payload.
    const auto semicolon = bytes.find(';', at);
    const auto end = bytes.find("\x1b\\", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a kitty graphics command without its end";
      return std::nullopt;
    }
    payload += bytes.substr(semicolon + 1, end - semicolon - 1);
  }
  const fs::path path = TempPath("kitty.png");
  WriteFile(path, FromBase64(payload));
  auto image = testing::ReadPng(path);
  fs::remove(path);
  return image;
}

// The keys of the first kitty graphics command, by name.
std::map<std::string, int> KittyKeys(const std::string& bytes) {
  // In a chunked transfer it is the first command that tells how the picture is shown; the later
  // ones just continue the data.
  std::map<std::string, int> keys;
  const auto start = bytes.find("\x1b_G");
  if (start == std::string::npos) {
    ADD_FAILURE() << "no kitty graphics command";
    return keys;
  }
  // The 3 skips the introducer's bytes, and the length stops short of the semicolon.
  std::istringstream control(bytes.substr(start + 3, bytes.find(';', start) - start - 3));
  for (std::string key; std::getline(control, key, ',');) {
    const auto equals = key.find('=');
    const std::string value = key.substr(equals + 1);
    // Numbers are stored as they are and a letter by its character code, so that one map holds
    // both: "a=T,f=100" gives 84 for a and 100 for f.
    keys[key.substr(0, equals)] = std::isdigit(static_cast<unsigned char>(value[0]))
                                      ? std::stoi(value)
                                      : static_cast<int>(value[0]);
  }
  return keys;
}

// What the terminal shows of the picture sent: the sixel picture, or the
// part of the kitty image that its command shows.
std::optional<testing::RgbImage> ShownPicture(const std::string& bytes, TerminalGraphics protocol) {
  if (protocol == TerminalGraphics::Sixel)
    return DecodedSixel(bytes);
  auto image = KittyPng(bytes);
  const auto keys = KittyKeys(bytes);
  // Without a width key the terminal shows the whole image, so it is returned uncut.
  if (!image || !keys.contains("w"))
    return image;
  // Cuts the part from the top left corner, row by row. A width without a height makes at() throw,
  // which fails the test.
  testing::RgbImage part{.width = keys.at("w"), .height = keys.at("h"), .pixels = {}};
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x)
      part.pixels.push_back(image->At(x, y));
  }
  return part;
}

// A terminal's window as the fake tells it: its answer to the room query and
// the system's sizes; and the text area it really has (0 columns: unknown).
struct WindowCase {
  const char* name;
  // Becomes the fake's later reply, after the one that tells the protocol.
  std::string_view room;
  std::optional<std::pair<int, int>> cells = std::nullopt;
  // May include a border around the text, so dividing by the cells can leave a remainder.
  std::optional<std::pair<int, int>> pixels = std::nullopt;
  // What ExpectFits measures against. FakeWindow does not pass it on, so the library has to find
  // the same area from the reports and sizes.
  TextArea area = {};
  // The same limit that the case's room answer reports, repeated here for ExpectFits.
  std::optional<PictureSize> sixelLimit = std::nullopt;
};

// Only the device attributes, which end an answer; it holds no window size and no picture limit.
constexpr std::string_view kNoReports = "\x1b[?62;4c";

// 724 / 80 is 9 and 479 / 25 is 19, each with 4 pixels left over for the border.
constexpr WindowCase kXterm11pt = {
    .name = "xterm 80x25, 11 pt: the system's pixels include the border",
    .room = "\x1b[?2;0;1000;1000S\x1b[?63;1;2;4;6;9;15;16;22;28c",
    .cells = std::pair{80, 25},
    .pixels = std::pair{724, 479},
    .area = {.columns = 80, .rows = 25, .cellWidth = 9, .cellHeight = 19},
    .sixelLimit = PictureSize{.width = 1000, .height = 1000}};
// The 59 rows above the last give 1180 pixels, room for twice the frame's 480 but not for three
// times.
constexpr WindowCase kLarge = {
    .name = "twice as large both ways",
    .room = kNoReports,
    .cells = std::pair{160, 60},
    .pixels = std::pair{1600, 1200},
    .area = {.columns = 160, .rows = 60, .cellWidth = 10, .cellHeight = 20}};
// The doubled picture would be 1280 wide, over the limit of 1000, so only the single size remains
// although the window has room.
constexpr WindowCase kLargeWithLimit = {
    .name = "twice as large, the terminal taking 1000 x 1000 at most",
    .room = "\x1b[?2;0;1000;1000S\x1b[?62;4c",
    .cells = std::pair{160, 60},
    .pixels = std::pair{1600, 1200},
    .area = {.columns = 160, .rows = 60, .cellWidth = 10, .cellHeight = 20},
    .sixelLimit = PictureSize{.width = 1000, .height = 1000}};
// The picture's 480 rows use up the space above the last row exactly; one pixel less would force a
// shrink.
constexpr WindowCase kExact = {
    .name = "24 rows of 20 pixels above the last",
    .room = kNoReports,
    .cells = std::pair{80, 25},
    .pixels = std::pair{800, 500},
    .area = {.columns = 80, .rows = 25, .cellWidth = 10, .cellHeight = 20}};
constexpr WindowCase kUnknown = {.name = "nothing told", .room = kNoReports};

// Whether a picture of `size` shows whole in the case's text area without
// scrolling: whole sixel bands above the last row, and within the terminal's
// largest picture.
void ExpectFits(PictureSize size, const WindowCase& c) {
  // Multiplied crosswise, so the shape is compared exactly, with no rounding: 608 * 3 and 456 * 4
  // are both 1824.
  EXPECT_EQ(size.width * 3, size.height * 4) << "the 4:3 shape";
  if (c.area.columns > 0) {
    EXPECT_LE(size.width, c.area.columns * c.area.cellWidth);
    // A sixel band is six pixels high, so the height counts rounded up to whole bands: 460 would
    // take 462. The last row stays free, because a picture reaching it could scroll the screen.
    EXPECT_LE((size.height + 5) / 6 * 6, (c.area.rows - 1) * c.area.cellHeight);
  }
  if (c.sixelLimit) {
    EXPECT_LE(size.width, c.sixelLimit->width);
    EXPECT_LE(size.height, c.sixelLimit->height);
  }
}

// Hands over only what a real terminal and system would tell. The expected area and limit stay
// with the case.
testing::FakeTerminal FakeWindow(std::string_view reply, const WindowCase& c) {
  testing::FakeTerminal terminal{std::string(reply)};
  terminal.laterReply = std::string(c.room);
  terminal.cellCount = c.cells;
  terminal.pixelSize = c.pixels;
  return terminal;
}

TEST(TerminalDisplayTest, SixelPictureFitsTheTextArea) {
  struct SixelCase {
    WindowCase window;
    PictureSize expected;
  };
  // The height is the largest number of whole bands that fits, the width four thirds of it. With
  // cells of 8 x 16, 29 rows give 464 pixels, so 77 bands make 462 and the width is 616. With
  // narrow cells, 480 columns of pixels allow only 360 rows. A limit of 460 rows leaves 76 bands,
  // so 608 x 456. Larger windows take whole multiples.
  const SixelCase kCases[] = {
      {.window = kXterm11pt, .expected = {.width = 608, .height = 456}},
      {.window = {.name = "window reports alone",
                  .room = "\x1b[6;16;8t\x1b[8;30;100t\x1b[?62;4c",
                  .area = {.columns = 100, .rows = 30, .cellWidth = 8, .cellHeight = 16}},
       .expected = {.width = 616, .height = 462}},
      {.window = {.name = "the text area's pixels and the system's cells",
                  .room = "\x1b[4;500;800t\x1b[?62;4c",
                  .cells = std::pair{80, 25},
                  .area = {.columns = 80, .rows = 25, .cellWidth = 10, .cellHeight = 20}},
       .expected = {.width = 640, .height = 480}},
      {.window = {.name = "the cell report before the system's pixels",
                  .room = "\x1b[6;14;7t\x1b[?62;4c",
                  .cells = std::pair{80, 25},
                  .pixels = std::pair{800, 500},
                  .area = {.columns = 80, .rows = 25, .cellWidth = 7, .cellHeight = 14}},
       .expected = {.width = 448, .height = 336}},
      {.window = {.name = "narrow cells: the width decides",
                  .room = kNoReports,
                  .cells = std::pair{80, 40},
                  .pixels = std::pair{480, 800},
                  .area = {.columns = 80, .rows = 40, .cellWidth = 6, .cellHeight = 20}},
       .expected = {.width = 480, .height = 360}},
      {.window = kExact, .expected = {.width = 640, .height = 480}},
      {.window = kLarge, .expected = {.width = 1280, .height = 960}},
      {.window = kLargeWithLimit, .expected = {.width = 640, .height = 480}},
      {.window = {.name = "a terminal that takes less than 640 x 480",
                  .room = "\x1b[?2;0;768;460S\x1b[?62;4c",
                  .cells = std::pair{160, 60},
                  .pixels = std::pair{1600, 1200},
                  .area = {.columns = 160, .rows = 60, .cellWidth = 10, .cellHeight = 20},
                  .sixelLimit = PictureSize{.width = 768, .height = 460}},
       .expected = {.width = 608, .height = 456}},
      {.window = kUnknown, .expected = {.width = 640, .height = 480}},
  };
  for (const SixelCase& c : kCases) {
    SCOPED_TRACE(c.window.name);
    auto terminal = FakeWindow(testing::kSixelTerminalReply, c.window);
    GraphicsLibrary library(DetectionOptions{.window = WindowProbe::Skip});
    OpenOn(library, terminal);
    library.Line(0, 0, 639, 479);
    library.Present();
    // The output need not be cleared first, since the decoder takes the last picture in it.
    const auto image = DecodedSixel(terminal.written);
    ASSERT_TRUE(image);
    const PictureSize shown{.width = image->width, .height = image->height};
    EXPECT_EQ(shown, c.expected);
    // Holds the expected size itself against the window, so a wrong entry in the table fails as
    // well.
    ExpectFits(shown, c.window);
  }
}

TEST(TerminalDisplayTest, KittyPictureFitsTheTextArea) {
  struct KittyCase {
    WindowCase window;
    std::map<std::string, int> sizeKeys;  // the keys that size the picture
  };
  // In the large window the doubled picture is 1280 x 960, which is 128 columns of 10 pixels and
  // 48 rows of 20. Where the frame is shown at its own size, no size key is expected.
  const KittyCase kCases[] = {
      // Shrunk by the program, shown at its size.
      {.window = kXterm11pt, .sizeKeys = {{"w", 608}, {"h", 456}}},
      {.window = kExact, .sizeKeys = {}},
      // Enlarged by the terminal over whole cells.
      {.window = kLarge, .sizeKeys = {{"c", 128}, {"r", 48}}},
      // The sixel limit is not kitty's.
      {.window = kLargeWithLimit, .sizeKeys = {{"c", 128}, {"r", 48}}},
      {.window = kUnknown, .sizeKeys = {}},
  };
  for (const KittyCase& c : kCases) {
    SCOPED_TRACE(c.window.name);
    auto terminal = FakeWindow(testing::kKittyTerminalReply, c.window);
    GraphicsLibrary library(DetectionOptions{.window = WindowProbe::Skip});
    OpenOn(library, terminal);
    library.Line(0, 0, 639, 479);
    // KittyKeys reads the first command, so whatever was sent while opening has to go.
    terminal.written.clear();
    library.Present();
    auto keys = KittyKeys(terminal.written);
    // Removes the keys that do not size the picture, leaving just those the table lists.
    for (const char* other : {"a", "f", "q", "i", "m"})
      keys.erase(other);
    // Compared before the lookups below, because operator[] would insert a missing key.
    EXPECT_EQ(keys, c.sizeKeys);
    const TextArea& area = c.window.area;
    if (keys.contains("w")) {
      const auto shown = ShownPicture(terminal.written, TerminalGraphics::Kitty);
      ASSERT_TRUE(shown);
      ExpectFits({.width = shown->width, .height = shown->height}, c.window);
    }
    // These keys count cells, so the shape is checked after multiplying by the cell size: 128 * 10
    // * 3 and 48 * 20 * 4 are both 3840. The allowance of half a column is there because only
    // whole cells can be asked for.
    if (keys.contains("r")) {
      EXPECT_LT(keys["r"], area.rows) << "the cursor stays on the screen";
      EXPECT_LE(keys["c"], area.columns);
      // The picture's shape, to half a column.
      EXPECT_LE(std::abs(keys["c"] * area.cellWidth * 3 - keys["r"] * area.cellHeight * 4),
                area.cellWidth * 3 / 2);
    }
  }
}

// Runs the same check for both protocols, as each delivers the shrunk picture in its own form.
class ThinLinesTest : public ::testing::TestWithParam<TerminalGraphics> {};

TEST_P(ThinLinesTest, ThinLinesSurviveTheShrink) {
  const bool sixel = GetParam() == TerminalGraphics::Sixel;
  auto terminal =
      FakeWindow(sixel ? testing::kSixelTerminalReply : testing::kKittyTerminalReply, kXterm11pt);
  GraphicsLibrary library(DetectionOptions{.window = WindowProbe::Skip});
  OpenOn(library, terminal);
  // One-pixel lines three pixels apart, each in its own colour: rows on the
  // left, columns on the right.
  struct Line {
    // The frame row for a horizontal line, the frame column for a vertical one.
    int at;
    int colour;
  };
  std::vector<Line> rows;
  std::vector<Line> columns;
  for (int i = 0; 12 + 3 * i < 468; ++i) {
    // The colours repeat after 15 lines, 45 pixels on, so a neighbouring line cannot be mistaken
    // for the one looked for.
    rows.push_back({.at = 12 + 3 * i, .colour = 1 + i % 15});
    library.SetColor(static_cast<Colour>(rows.back().colour));
    library.Line(10, rows.back().at, 300, rows.back().at);
  }
  for (int i = 0; 340 + 3 * i < 630; ++i) {
    columns.push_back({.at = 340 + 3 * i, .colour = 1 + i % 15});
    library.SetColor(static_cast<Colour>(columns.back().colour));
    library.Line(columns.back().at, 12, columns.back().at, 468);
  }
  terminal.written.clear();
  library.Present();
  const auto image = ShownPicture(terminal.written, GetParam());
  ASSERT_TRUE(image);
  // Without a real shrink the test would prove nothing.
  ASSERT_LT(image->height, Framebuffer::kHeight);
  // One factor serves both directions because the shape is kept: 456 / 480 and 608 / 640 are both
  // 0.95.
  const double scale = static_cast<double>(image->height) / Framebuffer::kHeight;
  // A line of the frame shows, unbroken in its colour, in one of the rows or
  // columns of the picture next to where the scale takes it.
  const auto unbroken = [&](const Line& line, bool isRow, int at) {
    // The ends are trimmed by at least a pixel, since shrinking may blend them with the
    // background. A column from 12 to 468 becomes 11.4 to 444.6 and is checked from 13 to 443.
    const int from = static_cast<int>(std::ceil((isRow ? 10 : 12) * scale)) + 1;
    const int to = static_cast<int>((isRow ? 300 : 468) * scale) - 1;
    for (int along = from; along <= to; ++along) {
      const Rgb rgb = isRow ? image->At(along, at) : image->At(at, along);
      if (testing::NearestPaletteIndex(rgb) != line.colour)
        return false;
    }
    return true;
  };
  const auto shown = [&](const Line& line, bool isRow) {
    // Rounding may put the line on either side of its scaled place, so three positions are tried:
    // row 465 scales to 441.75, and 440 to 442 are searched.
    const int near = static_cast<int>(line.at * scale);
    for (int at = near - 1; at <= near + 1; ++at) {
      if (unbroken(line, isRow, at))
        return true;
    }
    return false;
  };
  for (const Line& line : rows)
    EXPECT_TRUE(shown(line, true)) << "row " << line.at;
  for (const Line& line : columns)
    EXPECT_TRUE(shown(line, false)) << "column " << line.at;
}

INSTANTIATE_TEST_SUITE_P(Protocols, ThinLinesTest,
                         ::testing::Values(TerminalGraphics::Sixel, TerminalGraphics::Kitty),
                         [](const auto& info) {
                           // The names end up in the test names, where only letters, digits and
                           // underscores are allowed and each must be unique.
                           return info.param == TerminalGraphics::Sixel ? "Sixel" : "Kitty";
                         });

TEST(TerminalDisplayTest, OnlyTerminalsWithPixelGraphicsAreAskedForRoom) {
  struct AskCase {
    // An empty optional is a terminal that does not answer at all, as opposed to one that answers
    // without pixel graphics.
    std::optional<std::string_view> reply;
    bool asked;
  };
  const AskCase kCases[] = {
      {.reply = testing::kSixelTerminalReply, .asked = true},
      {.reply = testing::kKittyTerminalReply, .asked = true},
      {.reply = testing::kPlainTerminalReply, .asked = false},
      {.reply = std::nullopt, .asked = false},
  };
  for (const AskCase& c : kCases) {
    testing::FakeTerminal terminal{c.reply ? std::optional<std::string>(*c.reply) : std::nullopt};
    const auto display = DetectDisplay(&terminal, DetectionOptions{.window = WindowProbe::Skip});
    // Looks for the room query among what detection asked; a terminal without pixel graphics must
    // not be sent it. The message leaves out the leading escape byte.
    EXPECT_EQ(terminal.queries.find(kPictureRoomQuery) != std::string::npos, c.asked)
        << terminal.queries.substr(1);
  }
}

TEST(TerminalDisplayTest, KittyTerminalGetsThePictureAsPng) {
  testing::FakeTerminal terminal{std::string(testing::kKittyTerminalReply)};
  GraphicsLibrary library(DetectionOptions{.window = WindowProbe::Skip});
  OpenOn(library, terminal);
  DrawPicture(library);
  terminal.written.clear();
  library.Present();
  const auto image = KittyPng(terminal.written);
  ASSERT_TRUE(image);
  // PNG loses nothing, so the colours must match exactly, without the nearest-colour step that
  // sixel needs. The first wrong pixel ends the test.
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x)
      ASSERT_EQ(image->At(x, y), RgbOf(library.Frame().At(x, y))) << x << "," << y;
  }
  library.CloseGraph();
  // Closing must delete the image by its id. The expected text comes from the library's own
  // function, so this checks that the command is sent, not how it is spelt.
  EXPECT_NE(terminal.written.find(KittyDelete(31)), std::string::npos);
}

TEST(TerminalGraphicsTest, AnswersTellWhichProtocolTheTerminalSpeaks) {
  struct ReplyCase {
    std::string_view reply;
    TerminalGraphics expected;
  };
  // Sixel is attribute 4, wherever it stands in the list and compared as a whole number. A kitty
  // answer of OK wins over it, while an error answer does not count as kitty.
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

TEST(TerminalGraphicsTest, WindowReportsAndTheSystemGiveTheTextArea) {
  struct AreaCase {
    const char* name;
    std::string_view reply;
    // Left at its default, the system tells nothing and only the reports can give the area.
    WindowSize window = {};
    std::optional<TextArea> expected;
  };
  // The reports give height before width and rows before columns, the reverse of TextArea. 325 /
  // 25 is 13 high and 480 / 80 is 6 wide. Sources can be mixed: the reported 100 x 30 cells with
  // the system's 1000 x 600 pixels give cells of 10 x 20. A report with an extra parameter is not
  // accepted.
  const AreaCase kCases[] = {
      {.name = "all three reports",
       .reply = "\x1b[4;325;480t\x1b[6;13;6t\x1b[8;25;80t\x1b[?63;4c",
       .expected = TextArea{.columns = 80, .rows = 25, .cellWidth = 6, .cellHeight = 13}},
      {.name = "the area's pixels over its cells",
       .reply = "\x1b[4;325;480t\x1b[8;25;80t\x1b[?63;4c",
       .expected = TextArea{.columns = 80, .rows = 25, .cellWidth = 6, .cellHeight = 13}},
      {.name = "the system alone, its pixels with a border",
       .reply = "\x1b[?63;4c",
       .window = {.cells = std::pair{80, 25}, .pixels = std::pair{724, 479}},
       .expected = TextArea{.columns = 80, .rows = 25, .cellWidth = 9, .cellHeight = 19}},
      {.name = "the reports before the system",
       .reply = "\x1b[8;30;100t\x1b[?63;4c",
       .window = {.cells = std::pair{80, 25}, .pixels = std::pair{1000, 600}},
       .expected = TextArea{.columns = 100, .rows = 30, .cellWidth = 10, .cellHeight = 20}},
      {.name = "zero sizes tell nothing",
       .reply = "\x1b[4;0;0t\x1b[6;0;0t\x1b[?63;4c",
       .window = {.cells = std::pair{80, 25}},
       .expected = std::nullopt},
      {.name = "cells without pixels",
       .reply = "\x1b[8;25;80t\x1b[?63;4c",
       .expected = std::nullopt},
      {.name = "pixels without cells",
       .reply = "\x1b[?63;4c",
       .window = {.pixels = std::pair{800, 500}},
       .expected = std::nullopt},
      {.name = "other sequences are no window reports",
       .reply = "\x1b[1;2t\x1b[?2;0;1000;1000S\x1b[6;13;6;1t\x1b[?63;4c",
       .window = {.cells = std::pair{80, 25}},
       .expected = std::nullopt},
  };
  for (const AreaCase& c : kCases)
    EXPECT_EQ(TextAreaOf(c.reply, c.window), c.expected) << c.name;
}

TEST(TerminalGraphicsTest, TheLargestSixelPictureIsTakenFromItsReport) {
  struct LimitCase {
    std::string_view reply;
    std::optional<PictureSize> expected;
  };
  // The numbers are the item, the status, then width and height. Only item 2 with status 0 gives a
  // limit, and it may stand among other reports.
  const LimitCase kCases[] = {
      {.reply = "\x1b[?2;0;1000;1000S\x1b[?63;4c",
       .expected = PictureSize{.width = 1000, .height = 1000}},
      {.reply = "\x1b[6;13;6t\x1b[?2;0;800;480S\x1b[?63;4c",
       .expected = PictureSize{.width = 800, .height = 480}},
      {.reply = "\x1b[?2;3;0S\x1b[?63;4c", .expected = std::nullopt},    // a failure
      {.reply = "\x1b[?1;0;256S\x1b[?63;4c", .expected = std::nullopt},  // colour registers
      {.reply = "\x1b[?63;4c", .expected = std::nullopt},
  };
  for (const LimitCase& c : kCases)
    EXPECT_EQ(SixelLimitOf(c.reply), c.expected) << c.reply.substr(1);
}

}  // namespace
}  // namespace filtr
