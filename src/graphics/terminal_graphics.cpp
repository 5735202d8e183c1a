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

// The parameters of the first primary device-attributes answer,
// ESC [ ? p1 ; p2 ; ... c.
std::vector<int> DeviceAttributes(std::string_view reply) {
  std::vector<int> attributes;
  const auto start = reply.find("\x1b[?");
  if (start == std::string_view::npos)
    return attributes;
  const auto end = reply.find('c', start);
  if (end == std::string_view::npos)
    return attributes;
  std::string_view params = reply.substr(start + 3, end - start - 3);
  while (!params.empty()) {
    int value = 0;
    const auto [next, error] = std::from_chars(params.data(), params.data() + params.size(), value);
    if (error == std::errc())
      attributes.push_back(value);
    const auto semicolon = params.find(';');
    if (semicolon == std::string_view::npos)
      break;
    params.remove_prefix(semicolon + 1);
  }
  return attributes;
}

void AppendNumber(std::string& out, int value) {
  out += std::to_string(value);
}

// One run of a sixel character, with the repeat introducer for long runs.
void AppendRun(std::string& out, char sixel, int count) {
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
  return (level * 100 + 127) / 255;
}

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t chunk = 0;
    for (std::size_t k = 0; k < 3; ++k)
      chunk = (chunk << 8) | (k < n ? bytes[i + k] : 0);
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? kBase64[(chunk >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

}  // namespace

TerminalGraphics TerminalGraphicsOf(std::string_view reply) {
  if (reply.find("\x1b_Gi=31;OK") != std::string_view::npos)
    return TerminalGraphics::Kitty;
  for (const int attribute : DeviceAttributes(reply)) {
    if (attribute == kSixelAttribute)
      return TerminalGraphics::Sixel;
  }
  return TerminalGraphics::None;
}

std::string SixelFromFramebuffer(const Framebuffer& frame, int scale) {
  const int width = Framebuffer::kWidth * scale;
  const int height = Framebuffer::kHeight * scale;
  // Square pixels, background left as it is, the picture's size given.
  std::string out = std::string(kEsc) + "P0;1;0q\"1;1;";
  AppendNumber(out, width);
  out += ';';
  AppendNumber(out, height);
  for (int c = 0; c < kPaletteSize; ++c) {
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
    for (int dy = 0; dy < kSixelRows && bandTop + dy < height; ++dy) {
      const auto row = frame.Row((bandTop + dy) / scale);
      for (int x = 0; x < width; ++x) {
        const int colour = row[static_cast<std::size_t>(x / scale)];
        bits[colour][static_cast<std::size_t>(x)] |= static_cast<char>(1 << dy);
        used[colour] = true;
      }
    }
    for (int c = 0; c < kPaletteSize; ++c) {
      if (!used[c])
        continue;
      out += '#' + std::to_string(c);
      const std::string& pattern = bits[c];
      for (std::size_t x = 0; x < pattern.size();) {
        std::size_t end = x;
        while (end < pattern.size() && pattern[end] == pattern[x])
          ++end;
        AppendRun(out, static_cast<char>('?' + pattern[x]), static_cast<int>(end - x));
        x = end;
      }
      out += '$';
    }
    out += '-';
  }
  out += kStringTerminator;
  return out;
}

std::optional<std::string> KittyFromFramebuffer(const Framebuffer& frame, int imageId) {
  const auto png = EncodePng(frame);
  if (!png)
    return std::nullopt;
  const std::string data = Base64(*png);
  constexpr std::size_t kChunk = 4096;
  std::string out;
  for (std::size_t at = 0; at < data.size(); at += kChunk) {
    const bool more = at + kChunk < data.size();
    out += std::string(kEsc) + "_G";
    if (at == 0)
      out += "a=T,f=100,q=2,i=" + std::to_string(imageId) + ",";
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
