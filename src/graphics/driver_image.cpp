/*
 * Checks a driver image and copies its fields into a DriverInfo that no longer depends on the
 * image's memory. The exact size is tested first, which keeps every fixed offset read afterwards
 * inside the image.
 */
#include "graphics/driver_image.hpp"

#include <algorithm>

#include "graphics/image_checksum.hpp"

namespace filtr {

namespace {

int Read16(std::span<const std::uint8_t> image, std::size_t at) {
  // Low byte first: the bytes 0x80, 0x02 give 0x0280, which is 640.
  return image[at] | (image[at + 1] << 8);
}

}  // namespace

std::optional<DriverInfo> ReadDriverImage(std::span<const std::uint8_t> image) {
  using namespace driver_image;
  if (image.size() != kSize || !ChecksumMatches(image))
    return std::nullopt;
  if (!std::equal(kMagic.begin(), kMagic.end(), image.begin()) || image[kVersionAt] != kVersion)
    return std::nullopt;
  DriverInfo info;
  info.name.assign(image.begin() + kNameAt, image.begin() + kNameAt + kNameLength);
  // For an all-blank name the search returns npos, and npos + 1 wraps to 0, so the name becomes
  // empty.
  info.name.erase(info.name.find_last_not_of(' ') + 1);
  info.number = image[kNumberAt];
  info.width = Read16(image, kWidthAt);
  info.height = Read16(image, kHeightAt);
  info.colours = image[kColoursAt];
  for (int i = 0; i < kPaletteSize; ++i) {
    const std::size_t at = kPaletteAt + 3 * static_cast<std::size_t>(i);
    info.palette[i] = {image[at], image[at + 1], image[at + 2]};
  }
  return info;
}

}  // namespace filtr
