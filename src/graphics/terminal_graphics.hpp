// The terminal's pixel graphics: asking the terminal which protocol it
// speaks and how large its text area is, fitting the picture to that area,
// and encoding the framebuffer for it.
//
// Sixel: the picture as DEC sixel data with the 16 palette colours, at the
// size it is fitted to. Kitty: the picture as a PNG sent in the kitty
// graphics protocol's chunks, placed at the cursor at the size it is fitted
// to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "graphics/framebuffer.hpp"

namespace filtr {

enum class TerminalGraphics : std::uint8_t { None, Sixel, Kitty };

// The query sent to the terminal: the kitty graphics query followed by the
// primary device-attributes request, which every terminal answers, so that
// the end of the answer is known.
inline constexpr std::string_view kTerminalGraphicsQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";

// The query sent to a terminal with pixel graphics for the room its picture
// has: the window reports of the text area in pixels (CSI 14 t), of one cell
// in pixels (CSI 16 t) and of the text area in cells (CSI 18 t), the largest
// sixel picture the terminal takes (XTSMGRAPHICS, CSI ? 2 ; 4 ; 0 S), then
// the device-attributes request again. It goes only to terminals that have
// answered kTerminalGraphicsQuery with pixel graphics, as a terminal that
// knows no private CSI S sequences could take the last one for a scroll.
inline constexpr std::string_view kPictureRoomQuery = "\x1b[14t\x1b[16t\x1b[18t\x1b[?2;4;0S\x1b[c";

// What the terminal's answer to kTerminalGraphicsQuery offers; kitty is
// preferred when both are there, as it carries the exact picture.
TerminalGraphics TerminalGraphicsOf(std::string_view reply);

// The terminal's text area: its size in cells and one cell's size in pixels.
struct TextArea {
  int columns = 0;
  int rows = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  friend bool operator==(const TextArea&, const TextArea&) = default;
};

// What the system tells of the terminal's window (TIOCGWINSZ): its size in
// cells (columns, rows) and in pixels (width, height), each when known.
struct WindowSize {
  std::optional<std::pair<int, int>> cells = std::nullopt;
  std::optional<std::pair<int, int>> pixels = std::nullopt;
};

// The text area from the window reports in the answer to kPictureRoomQuery,
// and from `window` for what the answer leaves out:
// the cells from CSI 18 t, else from the system; a cell's size from CSI 16 t,
// else from the pixels of CSI 14 t, else from the system's, divided by the
// cells. Nullopt when the cells or their size stay unknown.
std::optional<TextArea> TextAreaOf(std::string_view reply, const WindowSize& window);

// A picture's size in pixels.
struct PictureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The largest sixel picture in the answer to kPictureRoomQuery, when the
// terminal tells it.
std::optional<PictureSize> SixelLimitOf(std::string_view reply);

// The size at which the 640 × 480 picture, drawn from the top-left corner,
// shows whole in `area` without scrolling it, and within `limit`, the
// largest picture the terminal takes. The picture stays above the last row:
// xterm scrolls as soon as a sixel picture reaches it, and kitty moves the
// cursor below the picture's rows. When that room holds the picture at least
// once, the picture is enlarged by the largest whole factor that fits; else
// it is shrunk to the largest 4:3 size in steps of 8 × 6 pixels (whole
// six-pixel sixel bands) that fits. Without a known area it is never
// enlarged, and without an area or a limit it keeps 640 × 480.
PictureSize FitPicture(const std::optional<TextArea>& area,
                       const std::optional<PictureSize>& limit);

// The picture at `size`: enlarged, each pixel repeated; shrunk, each pixel
// of the result showing its box of the frame's pixels in the box's most
// frequent colour other than the black background (the higher palette index
// on a tie), so that lines one pixel wide are kept.
std::string SixelFromFramebuffer(const Framebuffer& frame, PictureSize size);

// The kitty graphics commands that show the picture as image `imageId` at
// `size` in `area`. Shrunk, the picture is resampled as for sixel (kitty's
// own scaling loses lines one pixel wide) and sent in the top-left corner
// of a 640 × 480 image, of which the command shows that part alone.
// Enlarged, the terminal scales it over the rows the picture fills and the
// columns that keep its shape as near as whole cells can (both are given,
// as kitty versions differ in what they make of one alone). Nullopt when
// the picture cannot be encoded.
std::optional<std::string> KittyFromFramebuffer(const Framebuffer& frame, int imageId,
                                                PictureSize size,
                                                const std::optional<TextArea>& area);

// The kitty command that removes that image from the screen.
std::string KittyDelete(int imageId);

}  // namespace filtr
