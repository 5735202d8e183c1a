#include "painted_schematic.hpp"

#include "graphics/embedded_images.hpp"
#include "graphics/framebuffer_painter.hpp"
#include "schematics/schematic_drawings.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {

FontRegistry ProgramFonts() {
  FontRegistry fonts;
  fonts.RegisterFont(SysvFontImage());
  fonts.RegisterFont(RgotFontImage());
  return fonts;
}

Framebuffer PaintedSchematic(const DesignState& state) {
  Framebuffer frame;
  FontRegistry fonts = ProgramFonts();
  FramebufferPainter painter(frame, fonts);
  DrawSchematic(state, painter);
  return frame;
}

DesignState DefaultDesign(FilterKind kind) {
  DesignState state;
  state.filterKind = kind;
  Synthesize(state);
  return state;
}

}  // namespace filtr
