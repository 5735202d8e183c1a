// The stroke fonts known to the graphics library, by number.
//
// InstallUserFont gives each name a number once and the same number ever
// after; RegisterFont loads an image into the slot of the name the image
// carries. A name without a loaded image has a number but draws nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/stroke_font.hpp"

namespace filtr {

class FontRegistry {
 public:
  // Font numbers start here, as in the library's convention that the low
  // numbers belong to its built-in faces.
  static constexpr int kFirstUserFont = 5;
  static constexpr int kMaxFonts = 10;

  // The font's number, or nullopt when the table is full.
  std::optional<int> InstallUserFont(std::string_view name);

  enum class Outcome : std::uint8_t { Registered, DamagedImage, TableFull };
  struct Registration {
    Outcome outcome = Outcome::Registered;
    int number = 0;  // the font named in the image, when registered
  };

  // Loads a font image into the slot of the name it carries.
  Registration RegisterFont(std::span<const std::uint8_t> image);

  // The loaded font of a number, or nullptr.
  const StrokeFont* Find(int number) const;

 private:
  struct Entry {
    std::string name;
    std::optional<StrokeFont> font;
  };
  std::vector<Entry> entries_;
};

}  // namespace filtr
