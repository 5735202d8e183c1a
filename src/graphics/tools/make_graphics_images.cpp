// Build-time generator of the images the graphics library registers at run
// time: the display driver "EGAVGA" and the stroke fonts "SYSV" and "RGOT".
//
//   make_graphics_images HERSHEY_DIR OUTPUT.cpp
//
// The fonts are made from the public-domain Hershey vector fonts (Debian's
// hershey-fonts-data) in HERSHEY_DIR; OUTPUT.cpp receives the images as C++
// data. Exit status 0 when it is written, 1 when a face cannot be read, a
// glyph is missing or the output cannot be written, 2 on a wrong command
// line.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/tools/glyph_shapes.hpp"
#include "graphics/tools/hershey_reader.hpp"
#include "graphics/tools/image_writer.hpp"

namespace filtr::graphics_tools {
namespace {

std::optional<std::vector<HGlyph>> ReadFace(const std::string& hersheyDir, std::string_view file) {
  return ReadJhf(hersheyDir + "/" + std::string(file));
}

// Every font of kFontDesigns from the faces in hersheyDir; nullopt, with the
// reason on std::cerr, when a face cannot be read or a glyph is missing.
std::optional<FontImages> MakeFontImages(const std::string& hersheyDir) {
  const auto cyrillic = ReadFace(hersheyDir, "cyrilc_1.jhf");
  const auto cyrillicB = ReadFace(hersheyDir, "cyrillic.jhf");
  if (!cyrillic || !cyrillicB) {
    std::cerr << "cannot read the Hershey Cyrillic faces in " << hersheyDir << "\n";
    return std::nullopt;
  }
  FontImages fonts;
  for (const FontDesign& design : kFontDesigns) {
    const auto latin = ReadFace(hersheyDir, design.latinFile);
    const auto signs = ReadFace(hersheyDir, design.signsFile);
    if (!latin || !signs) {
      std::cerr << "cannot read " << design.latinFile << " or " << design.signsFile << "\n";
      return std::nullopt;
    }
    auto image = FontImage(design, Faces{*latin, *signs, *cyrillic, *cyrillicB});
    if (!image)
      return std::nullopt;
    fonts[design.name] = std::move(*image);
  }
  return fonts;
}

}  // namespace
}  // namespace filtr::graphics_tools

int main(int argc, char** argv) {
  using namespace filtr::graphics_tools;
  if (argc != 3) {
    std::cerr << "usage: make_graphics_images HERSHEY_DIR OUTPUT.cpp\n";
    return 2;
  }
  const auto fonts = MakeFontImages(argv[1]);
  if (!fonts)
    return 1;
  return WriteImagesSource(argv[2], DriverImage(), *fonts) == WriteOutcome::Written ? 0 : 1;
}
