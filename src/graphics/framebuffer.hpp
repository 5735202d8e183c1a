// The graphics screen's picture: 640 × 480 pixels, each a palette index.
//
// Every drawing operation ends in Plot, which ignores points off the screen,
// so no operation can write outside the picture whatever its coordinates. A
// new framebuffer is black, the background the drawings rely on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/drawing_port.hpp"

namespace filtr {

class Framebuffer {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  Framebuffer();

  static constexpr bool Contains(long long x, long long y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
  }

  // Fills the whole picture with one colour.
  void Clear(Colour colour = Colour::Black);

  // Sets one pixel; a point off the screen is clipped away.
  void Plot(long long x, long long y, Colour colour);

  // The colour at a point on the screen (Contains(x, y) must hold).
  Colour At(int x, int y) const;

  // One row of palette indices, left to right. Defined here, so that the
  // window display module, which holds none of the program's compiled code,
  // can read the picture.
  std::span<const std::uint8_t> Row(int y) const {
    return std::span<const std::uint8_t>(pixels_).subspan(static_cast<std::size_t>(y) * kWidth,
                                                          kWidth);
  }

  // Counts the changes to the picture, so that a display can tell whether
  // it shows the latest one.
  std::uint64_t Generation() const { return generation_; }

 private:
  std::vector<std::uint8_t> pixels_;
  std::uint64_t generation_ = 0;
};

}  // namespace filtr
