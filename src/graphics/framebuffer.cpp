/*
 * Stores the picture as one row-by-row array of palette indices and counts the changes made to it.
 */
#include "graphics/framebuffer.hpp"

#include <algorithm>
#include <cstddef>

namespace filtr {

namespace {

constexpr std::size_t IndexOf(long long x, long long y) {
  // Point (3, 2) is at 2 × 640 + 3 = 1283. The caller must have checked the range.
  return static_cast<std::size_t>(y) * Framebuffer::kWidth + static_cast<std::size_t>(x);
}

}  // namespace

Framebuffer::Framebuffer() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

void Framebuffer::Clear(Colour colour) {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<std::uint8_t>(colour));
  ++generation_;
}

void Framebuffer::Plot(long long x, long long y, Colour colour) {
  if (!Contains(x, y))
    return;
  pixels_[IndexOf(x, y)] = static_cast<std::uint8_t>(colour);
  // Counts a plot even when the colour stays the same; a clipped point returns earlier and leaves
  // the count alone.
  ++generation_;
}

Colour Framebuffer::At(int x, int y) const {
  return static_cast<Colour>(pixels_[IndexOf(x, y)]);
}

}  // namespace filtr
