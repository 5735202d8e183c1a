// Test helper: reads any PNG file into RGB pixels with libpng, independently
// of the program's own writer, so that pictures can be compared.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "graphics/palette.hpp"

namespace filtr::testing {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row

  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<RgbImage> ReadPng(const std::filesystem::path& path);

// The palette index whose colour is nearest, for decoders that round.
int NearestPaletteIndex(Rgb colour);

}  // namespace filtr::testing
