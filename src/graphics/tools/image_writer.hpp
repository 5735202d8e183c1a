// The driver and font images as bytes, and the C++ source that holds them.
//
// FontImage scales each glyph of a font's code range from Hershey units to
// the font's pixel metrics and lays the image out as graphics/font_image.hpp
// describes; nullopt (reported on std::cerr) when a code has no glyph.
// DriverImage is the "EGAVGA" driver of graphics/driver_image.hpp, 640 × 480
// with the default palette.
//
// WriteImagesSource writes the source of embedded_images.cpp, the arrays and
// the functions of graphics/embedded_images.hpp. It writes a temporary file
// beside the target and renames it over the target only once it is complete,
// so that the target is never left half written; on failure the temporary is
// removed and the target stays as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "graphics/tools/glyph_shapes.hpp"

namespace filtr::graphics_tools {

struct FontDesign {
  std::string_view name;
  int firstCode;
  int lastCode;
  int capHeight;  // rows of a capital, top to baseline inclusive
  int descent;    // rows below the baseline
  double xScale;  // pixels per Hershey unit across
  int spacing;    // pixels added to the advance of letters and signs
  std::string_view latinFile;
  // Digits and punctuation: thin single strokes stay clear at small sizes.
  std::string_view signsFile;
};

inline constexpr FontDesign kFontDesigns[] = {
    {.name = "SYSV",
     .firstCode = 9,
     .lastCode = 254,
     .capHeight = 10,
     .descent = 3,
     .xScale = 0.3,
     .spacing = 1,
     .latinFile = "timesr.jhf",
     .signsFile = "rowmans.jhf"},
    {.name = "RGOT",
     .firstCode = 32,
     .lastCode = 239,
     .capHeight = 27,
     .descent = 7,
     .xScale = 1.1,
     .spacing = 2,
     .latinFile = "gothgbt.jhf",
     .signsFile = "gothgbt.jhf"},
};

using Image = std::vector<std::uint8_t>;
// The font images by font name; the source holds "SYSV" and "RGOT".
using FontImages = std::map<std::string_view, Image>;

std::optional<Image> FontImage(const FontDesign& font, const Faces& faces);
Image DriverImage();

enum class WriteOutcome : std::uint8_t { Written, Failed };

WriteOutcome WriteImagesSource(const std::filesystem::path& target, const Image& driver,
                               const FontImages& fonts);

}  // namespace filtr::graphics_tools
