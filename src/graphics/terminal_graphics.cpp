/*
 * Reads the terminal's replies and encodes the framebuffer for it. Replies are split into control
 * sequences, from which the protocol, the text area and the sixel limit are picked; FitPicture
 * turns the last two into a picture size, and the encoders produce the bytes to write. Both
 * encoders share ResampledPicture for shrinking, so thin lines survive alike in either protocol.
 * Nothing here does input or output or keeps state between calls.
 */
#include "graphics/terminal_graphics.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "graphics/palette.hpp"
#include "graphics/png_writer.hpp"

namespace filtr {

namespace {

constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kStringTerminator = "\x1b\\";
constexpr int kSixelAttribute = 4;
constexpr int kSixelRows = 6;

// The numbers of a CSI sequence's parameters, "p1;p2;...".
std::vector<int> Parameters(std::string_view params) {
  std::vector<int> numbers;
  while (!params.empty()) {
    int value = 0;
    const auto [next, error] = std::from_chars(params.data(), params.data() + params.size(), value);
    // An empty or overflowing parameter is dropped, not read as 0: "4;;640" gives two numbers, and
    // callers that check the count then refuse it.
    if (error == std::errc())
      numbers.push_back(value);
    const auto semicolon = params.find(';');
    if (semicolon == std::string_view::npos)
      break;
    params.remove_prefix(semicolon + 1);
  }
  return numbers;
}

// A control sequence ESC [ in a reply: its private marker (0 when it has
// none), its parameters and its final byte.
struct ControlSequence {
  char marker = 0;
  std::string_view parameters;
  char final = 0;
};

// The parameters are views into `reply`, which must outlive the result. For example, ESC [ ? 62;4
// c gives marker '?', parameters "62;4" and final 'c'.
std::vector<ControlSequence> ControlSequences(std::string_view reply) {
  std::vector<ControlSequence> sequences;
  for (auto start = reply.find("\x1b["); start != std::string_view::npos;
       start = reply.find("\x1b[", start + 2)) {
    std::size_t at = start + 2;
    char marker = 0;
    if (at < reply.size() && reply[at] >= '<' && reply[at] <= '?')
      marker = reply[at++];
    const auto end = reply.find_first_not_of("0123456789;", at);
    // A reply cut off before the final byte ends the search; the sequences found so far are kept.
    if (end == std::string_view::npos)
      break;
    sequences.push_back(
        {.marker = marker, .parameters = reply.substr(at, end - at), .final = reply[end]});
  }
  return sequences;
}

// The parameters of the first primary device-attributes answer,
// ESC [ ? p1 ; p2 ; ... c.
std::vector<int> DeviceAttributes(std::string_view reply) {
  for (const ControlSequence& sequence : ControlSequences(reply)) {
    if (sequence.marker == '?' && sequence.final == 'c')
      return Parameters(sequence.parameters);
  }
  return {};
}

// The window reports ESC [ kind ; height ; width t in a reply, each as
// (width, height), when both are positive.
struct WindowReports {
  std::optional<std::pair<int, int>> areaPixels;  // kind 4
  std::optional<std::pair<int, int>> cellPixels;  // kind 6
  std::optional<std::pair<int, int>> areaCells;   // kind 8: rows ; columns
};

WindowReports WindowReportsOf(std::string_view reply) {
  WindowReports reports;
  for (const ControlSequence& sequence : ControlSequences(reply)) {
    if (sequence.marker != 0 || sequence.final != 't')
      continue;
    const std::vector<int> numbers = Parameters(sequence.parameters);
    if (numbers.size() != 3 || numbers[1] <= 0 || numbers[2] <= 0)
      continue;
    // Reports name the height first: 4;600;800 becomes (800, 600). A later report of the same kind
    // replaces an earlier one.
    const std::pair<int, int> size{numbers[2], numbers[1]};
    if (numbers[0] == 4)
      reports.areaPixels = size;
    else if (numbers[0] == 6)
      reports.cellPixels = size;
    else if (numbers[0] == 8)
      reports.areaCells = size;
  }
  return reports;
}

// The picture at `size` as palette indices (see SixelFromFramebuffer).
class ResampledPicture {
 public:
  // Both sides of `size` must be positive, as BoxStarts divides by them; FitPicture never gives
  // less than 8 × 6.
  ResampledPicture(const Framebuffer& frame, PictureSize size)
      : width_(size.width), height_(size.height) {
    const std::vector<int> columns = BoxStarts(Framebuffer::kWidth, width_);
    const std::vector<int> rows = BoxStarts(Framebuffer::kHeight, height_);
    pixels_.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x)
        pixels_.push_back(BoxColour(frame, columns[x], columns[x + 1], rows[y], rows[y + 1]));
    }
  }

  int Width() const { return width_; }
  int Height() const { return height_; }

  // A picture no larger than the frame, in the top-left corner of one.
  Framebuffer InFrame() const {
    Framebuffer frame;
    // The bounds clip a larger picture to the frame.
    for (int y = 0; y < std::min(height_, Framebuffer::kHeight); ++y) {
      for (int x = 0; x < std::min(width_, Framebuffer::kWidth); ++x)
        frame.Plot(x, y, static_cast<Colour>(At(x, y)));
    }
    return frame;
  }
  std::uint8_t At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }

 private:
  // Where each of `target` boxes begins along `source` pixels, and where
  // the last one ends: box i runs from starts[i] to starts[i + 1], and is at
  // least one pixel. Shrinking, the boxes share out every source pixel;
  // enlarging, a pixel's box is that pixel.
  static std::vector<int> BoxStarts(int source, int target) {
    // One entry more than there are boxes, so that the last box has an end too.
    std::vector<int> starts(static_cast<std::size_t>(target) + 1);
    // Multiplying first spreads the remainder over the boxes. From 640 to 320 the starts are 0, 2,
    // 4; from 640 to 1280 they are 0, 0, 1, 1.
    for (int i = 0; i <= target; ++i)
      starts[i] = static_cast<int>(static_cast<long long>(i) * source / target);
    return starts;
  }

  static std::uint8_t BoxColour(const Framebuffer& frame, int left, int right, int top,
                                int bottom) {
    // When enlarging, neighbouring starts can be equal; the empty box is widened to the one pixel
    // at its start.
    right = std::max(right, left + 1);
    bottom = std::max(bottom, top + 1);
    // A single pixel keeps its colour, black included; whole-factor enlargements all come this
    // way.
    if (right - left == 1 && bottom - top == 1)
      return frame.Row(top)[static_cast<std::size_t>(left)];
    std::array<int, kPaletteSize> counts{};
    for (int y = top; y < bottom; ++y) {
      const auto row = frame.Row(y);
      // The mask keeps the index within the sixteen counts.
      for (int x = left; x < right; ++x)
        ++counts[row[static_cast<std::size_t>(x)] & 0x0F];
    }
    constexpr int kBackground = static_cast<int>(Colour::Black);
    int best = kBackground;
    int bestCount = 0;
    for (int c = 0; c < kPaletteSize; ++c) {
      // Black is passed over however often it occurs: 14 black pixels with one of colour 7 and one
      // of colour 12 give 12, as `>=` lets the higher index win a tie. Black remains only when the
      // box holds nothing else.
      if (c != kBackground && counts[c] > 0 && counts[c] >= bestCount) {
        best = c;
        bestCount = counts[c];
      }
    }
    return static_cast<std::uint8_t>(best);
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// A block of text cells.
struct CellBox {
  int columns = 0;
  int rows = 0;
};

// The rows a picture of `size` fills whole, and the columns that keep its
// shape as near as whole cells can.
CellBox CellsHolding(PictureSize size, const TextArea& area) {
  // Rounding down keeps the rows within the picture's height, and the width then follows from
  // those rows, not from `size`. With cells of 9 × 18, a height of 960 gives 53 rows, 954 pixels;
  // the matching width is 1272, which rounds to 141 columns. The cell sizes and `area.columns`
  // must be positive, as TextAreaOf ensures.
  const int rows = std::max(1, size.height / area.cellHeight);
  const int width = rows * area.cellHeight * Framebuffer::kWidth / Framebuffer::kHeight;
  const int columns = (width + area.cellWidth / 2) / area.cellWidth;
  return {.columns = std::clamp(columns, 1, area.columns), .rows = rows};
}

void AppendNumber(std::string& out, int value) {
  out += std::to_string(value);
}

// One run of a sixel character, with the repeat introducer for long runs.
void AppendRun(std::string& out, char sixel, int count) {
  // A repeat costs at least three characters ("!3A"), so it saves nothing on a run of three.
  constexpr int kShortestRepeat = 4;
  if (count >= kShortestRepeat) {
    out += '!';
    AppendNumber(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// The palette's levels as sixel percentages.
int Percent(std::uint8_t level) {
  // Adding 127 rounds to the nearest percent: level 170 gives 67.
  return (level * 100 + 127) / 255;
}

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t chunk = 0;
    // Missing bytes at the end count as zero, so the chunk always has 24 bits to cut into four
    // groups of six.
    for (std::size_t k = 0; k < 3; ++k)
      chunk = (chunk << 8) | (k < n ? bytes[i + k] : 0);
    // n bytes fill n + 1 characters and '=' pads the rest: one last byte gives two characters and
    // "==".
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? kBase64[(chunk >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

}  // namespace

TerminalGraphics TerminalGraphicsOf(std::string_view reply) {
  // The id must match the one in kTerminalGraphicsQuery. This test comes first so that kitty wins
  // when sixel is offered as well.
  if (reply.find("\x1b_Gi=31;OK") != std::string_view::npos)
    return TerminalGraphics::Kitty;
  for (const int attribute : DeviceAttributes(reply)) {
    if (attribute == kSixelAttribute)
      return TerminalGraphics::Sixel;
  }
  return TerminalGraphics::None;
}

std::optional<TextArea> TextAreaOf(std::string_view reply, const WindowSize& window) {
  const WindowReports reports = WindowReportsOf(reply);
  const auto cells = reports.areaCells ? reports.areaCells : window.cells;
  // Also guards the division by the cell counts below.
  if (!cells || cells->first <= 0 || cells->second <= 0)
    return std::nullopt;
  auto cell = reports.cellPixels;
  const auto pixels = reports.areaPixels ? reports.areaPixels : window.pixels;
  // 805 × 600 pixels over 100 × 30 cells make a cell of 8 × 20; the remainder is dropped.
  if (!cell && pixels)
    cell = std::pair{pixels->first / cells->first, pixels->second / cells->second};
  // Fewer pixels than cells divide to 0, which counts as unknown. Code that divides by the cell
  // size relies on this.
  if (!cell || cell->first <= 0 || cell->second <= 0)
    return std::nullopt;
  return TextArea{.columns = cells->first,
                  .rows = cells->second,
                  .cellWidth = cell->first,
                  .cellHeight = cell->second};
}

std::optional<PictureSize> SixelLimitOf(std::string_view reply) {
  // ESC [ ? 2 ; status ; width ; height S, status 0 for success.
  for (const ControlSequence& sequence : ControlSequences(reply)) {
    if (sequence.marker != '?' || sequence.final != 'S')
      continue;
    const std::vector<int> numbers = Parameters(sequence.parameters);
    // A non-zero status or a zero size is no limit; the search goes on to the next sequence.
    if (numbers.size() == 4 && numbers[0] == 2 && numbers[1] == 0 && numbers[2] > 0 &&
        numbers[3] > 0)
      return PictureSize{.width = numbers[2], .height = numbers[3]};
  }
  return std::nullopt;
}

PictureSize FitPicture(const std::optional<TextArea>& area,
                       const std::optional<PictureSize>& limit) {
  constexpr PictureSize kOwnSize{.width = Framebuffer::kWidth, .height = Framebuffer::kHeight};
  PictureSize room = kOwnSize;
  // One row is held back, as the picture must stay above the last. An area of 80 × 24 cells of 8 ×
  // 16 leaves 640 × 368.
  if (area)
    room = {.width = area->columns * area->cellWidth,
            .height = (area->rows - 1) * area->cellHeight};
  if (limit)
    room = {.width = std::min(room.width, limit->width),
            .height = std::min(room.height, limit->height)};
  // The smaller factor decides: room of 1300 × 1000 gives 2, so 1280 × 960. It is 0 when either
  // side is too small for the picture.
  const int factor = std::min(room.width / kOwnSize.width, room.height / kOwnSize.height);
  if (factor >= 1)
    return {.width = kOwnSize.width * factor, .height = kOwnSize.height * factor};
  constexpr int kStepWidth = 8;  // 640 × 480 is 80 × 60 such steps
  // Room of 640 × 368 allows 80 steps across but 61 down, so the picture is 488 × 366. At least
  // one step is taken, since a one-row area leaves no height and a size of 0 would break the
  // resampling.
  const int steps = std::max(1, std::min(room.width / kStepWidth, room.height / kSixelRows));
  return {.width = kStepWidth * steps, .height = kSixelRows * steps};
}

std::string SixelFromFramebuffer(const Framebuffer& frame, PictureSize size) {
  const ResampledPicture picture(frame, size);
  const int width = picture.Width();
  const int height = picture.Height();
  // Square pixels, background left as it is, the picture's size given.
  std::string out = std::string(kEsc) + "P0;1;0q\"1;1;";
  AppendNumber(out, width);
  out += ';';
  AppendNumber(out, height);
  for (int c = 0; c < kPaletteSize; ++c) {
    // Colours are defined once, before the first band, which then selects them by number; the 2
    // announces red, green and blue in percent.
    const Rgb rgb = kDefaultPalette[c];
    out += '#' + std::to_string(c) + ";2;" + std::to_string(Percent(rgb.red)) + ';' +
           std::to_string(Percent(rgb.green)) + ';' + std::to_string(Percent(rgb.blue));
  }
  for (int bandTop = 0; bandTop < height; bandTop += kSixelRows) {
    // For each colour, the six-pixel column patterns of this band.
    std::array<std::string, kPaletteSize> bits;
    std::array<bool, kPaletteSize> used{};
    for (auto& b : bits)
      b.assign(static_cast<std::size_t>(width), 0);
    // The second condition lets the last band be shorter when the height is not a multiple of six.
    for (int dy = 0; dy < kSixelRows && bandTop + dy < height; ++dy) {
      for (int x = 0; x < width; ++x) {
        const int colour = picture.At(x, bandTop + dy);
        // The top pixel of the column is bit 0.
        bits[colour][static_cast<std::size_t>(x)] |= static_cast<char>(1 << dy);
        used[colour] = true;
      }
    }
    for (int c = 0; c < kPaletteSize; ++c) {
      // Colours absent from the band are left out, which keeps the data short.
      if (!used[c])
        continue;
      out += '#' + std::to_string(c);
      const std::string& pattern = bits[c];
      for (std::size_t x = 0; x < pattern.size();) {
        std::size_t end = x;
        while (end < pattern.size() && pattern[end] == pattern[x])
          ++end;
        // Patterns 0 to 63 become the characters '?' to '~': the two top pixels set make 3, which
        // is 'B'.
        AppendRun(out, static_cast<char>('?' + pattern[x]), static_cast<int>(end - x));
        x = end;
      }
      // '$' returns to the left edge of the same band, so that the next colour is laid over it;
      // '-' below moves down to the next band.
      out += '$';
    }
    out += '-';
  }
  out += kStringTerminator;
  return out;
}

std::optional<std::string> KittyFromFramebuffer(const Framebuffer& frame, int imageId,
                                                PictureSize size,
                                                const std::optional<TextArea>& area) {
  std::string keys;
  std::optional<std::vector<std::uint8_t>> png;
  // Comparing widths is enough, as FitPicture changes both sides together. Here w and h name the
  // part of the sent image to show, while c and r below name the cells to scale it over.
  if (size.width < Framebuffer::kWidth) {
    keys = "w=" + std::to_string(size.width) + ",h=" + std::to_string(size.height) + ",";
    png = EncodePng(ResampledPicture(frame, size).InFrame());
  } else {
    // At 640 × 480, or enlarged with no area known, no size keys are sent and the image shows at
    // its own size.
    if (size.width > Framebuffer::kWidth && area) {
      const CellBox cells = CellsHolding(size, *area);
      keys = "c=" + std::to_string(cells.columns) + ",r=" + std::to_string(cells.rows) + ",";
    }
    png = EncodePng(frame);
  }
  if (!png)
    return std::nullopt;
  const std::string data = Base64(*png);
  // A multiple of four, so base64 groups are not split between chunks.
  constexpr std::size_t kChunk = 4096;
  std::string out;
  for (std::size_t at = 0; at < data.size(); at += kChunk) {
    // 10000 characters go out as 4096, 4096 and 1808, marked m=1, m=1 and m=0.
    const bool more = at + kChunk < data.size();
    out += std::string(kEsc) + "_G";
    // The picture's keys go with the first chunk; the later ones carry just the m key. q=2
    // silences the terminal's answers, which would otherwise arrive as input.
    if (at == 0)
      out += "a=T,f=100,q=2,i=" + std::to_string(imageId) + "," + keys;
    out += more ? "m=1;" : "m=0;";
    out += data.substr(at, kChunk);
    out += kStringTerminator;
  }
  return out;
}

std::string KittyDelete(int imageId) {
  return std::string(kEsc) + "_Ga=d,d=I,q=2,i=" + std::to_string(imageId) +
         std::string(kStringTerminator);
}

}  // namespace filtr
