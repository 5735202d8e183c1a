// A schematic painted into a framebuffer with the program's own fonts, as the
// graphics screen shows it; for the pixel tests and the README pictures.
#pragma once

#include "graphics/font_registry.hpp"
#include "graphics/framebuffer.hpp"
#include "model/design_state.hpp"

namespace filtr {

// The fonts registered from the images held in the program.
FontRegistry ProgramFonts();

// The state's schematic on a cleared framebuffer.
Framebuffer PaintedSchematic(const DesignState& state);

// The default design of a kind: the built-in parameters, synthesised.
DesignState DefaultDesign(FilterKind kind);

}  // namespace filtr
