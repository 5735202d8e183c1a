// Test helpers: the lit pixels of a framebuffer as a set of points.
#pragma once

#include <set>
#include <utility>

#include "graphics/framebuffer.hpp"

namespace filtr::testing {

using Point = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Point>;

// Every pixel that is not the black background.
inline PixelSet LitPixels(const Framebuffer& frame) {
  PixelSet lit;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      if (frame.At(x, y) != Colour::Black)
        lit.insert({x, y});
    }
  }
  return lit;
}

inline PixelSet Shifted(const PixelSet& pixels, int dx, int dy) {
  PixelSet out;
  for (const auto& [x, y] : pixels)
    out.insert({x + dx, y + dy});
  return out;
}

struct Bounds {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

inline Bounds BoundsOf(const PixelSet& pixels) {
  if (pixels.empty())
    return {};
  Bounds b{pixels.begin()->first, pixels.begin()->second, pixels.begin()->first,
           pixels.begin()->second};
  for (const auto& [x, y] : pixels) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

}  // namespace filtr::testing
