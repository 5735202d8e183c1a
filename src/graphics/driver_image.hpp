// The display driver image held in the program: which screen mode the
// library sets up and its palette. Registering the driver reads it back.
//
// Layout, little-endian: magic "FDRV", version, name (8 ASCII, blank
// padded), driver number, width and height (16 bits each), colour count,
// the palette as red, green, blue bytes, the CRC-32 of everything before it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "graphics/palette.hpp"

namespace filtr {

namespace driver_image {

inline constexpr std::array<std::uint8_t, 4> kMagic = {'F', 'D', 'R', 'V'};
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::size_t kNameLength = 8;
inline constexpr std::size_t kVersionAt = 4;
inline constexpr std::size_t kNameAt = 5;
inline constexpr std::size_t kNumberAt = kNameAt + kNameLength;
inline constexpr std::size_t kWidthAt = kNumberAt + 1;
inline constexpr std::size_t kHeightAt = kWidthAt + 2;
inline constexpr std::size_t kColoursAt = kHeightAt + 2;
inline constexpr std::size_t kPaletteAt = kColoursAt + 1;
inline constexpr std::size_t kSize = kPaletteAt + 3 * kPaletteSize + 4;

}  // namespace driver_image

struct DriverInfo {
  std::string name;
  int number = 0;
  int width = 0;
  int height = 0;
  int colours = 0;
  std::array<Rgb, kPaletteSize> palette{};
};

// The driver an image describes; nullopt when the image is damaged.
std::optional<DriverInfo> ReadDriverImage(std::span<const std::uint8_t> image);

}  // namespace filtr
