// The terminal's pixel graphics: asking the terminal which protocol it
// speaks, and encoding the framebuffer for it.
//
// Sixel: the picture as DEC sixel data with the 16 palette colours, each
// pixel drawn `scale` × `scale` times. Kitty: the picture as a PNG sent in
// the kitty graphics protocol's chunks, placed at the cursor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/framebuffer.hpp"

namespace filtr {

enum class TerminalGraphics : std::uint8_t { None, Sixel, Kitty };

// The query sent to the terminal: the kitty graphics query followed by the
// primary device-attributes request, which every terminal answers, so that
// the end of the answer is known.
inline constexpr std::string_view kTerminalGraphicsQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";

// What the terminal's answer to kTerminalGraphicsQuery offers; kitty is
// preferred when both are there, as it carries the exact picture.
TerminalGraphics TerminalGraphicsOf(std::string_view reply);

std::string SixelFromFramebuffer(const Framebuffer& frame, int scale);

// The kitty graphics commands that show the picture as image `imageId`;
// nullopt when the picture cannot be encoded.
std::optional<std::string> KittyFromFramebuffer(const Framebuffer& frame, int imageId);

// The kitty command that removes that image from the screen.
std::string KittyDelete(int imageId);

}  // namespace filtr
