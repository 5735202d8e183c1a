#include "png_reader.hpp"

#include <png.h>

#include <cstdlib>

namespace filtr::testing {

std::optional<RgbImage> ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  RgbImage out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (std::size_t i = 0; i + 2 < buffer.size(); i += 3)
    out.pixels.push_back({buffer[i], buffer[i + 1], buffer[i + 2]});
  return out;
}

int NearestPaletteIndex(Rgb colour) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb p = kDefaultPalette[i];
    const int distance = std::abs(p.red - colour.red) + std::abs(p.green - colour.green) +
                         std::abs(p.blue - colour.blue);
    if (distance < bestDistance)
      best = i, bestDistance = distance;
  }
  return best;
}

}  // namespace filtr::testing
