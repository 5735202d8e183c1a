/*
 * Takes over the terminal for as long as the object lives: the constructor suspends the text
 * screen and clears, Show writes one encoded picture at the home position, and the destructor
 * undoes both. The picture size is fixed at construction.
 */
#include "graphics/terminal_display.hpp"

namespace filtr {

namespace {

constexpr std::string_view kHomeAndClear = "\x1b[H\x1b[2J";
constexpr std::string_view kHome = "\x1b[H";
// The same id on each Show and in the destructor's delete command, so that the delete finds the
// picture.
constexpr int kKittyImageId = 31;

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalChannel& terminal, TerminalGraphics protocol,
                                 const std::optional<TextArea>& area,
                                 const std::optional<PictureSize>& sixelLimit)
    : terminal_(terminal),
      protocol_(protocol),
      size_(FitPicture(area, protocol == TerminalGraphics::Sixel ? sixelLimit : std::nullopt)),
      area_(area) {
  terminal_.SuspendTextScreen();
  terminal_.WriteRaw(kHomeAndClear);
}

TerminalDisplay::~TerminalDisplay() {
  if (protocol_ == TerminalGraphics::Kitty)
    terminal_.WriteRaw(KittyDelete(kKittyImageId));
  // Clearing comes before the text screen resumes, or it would wipe what that redraws.
  terminal_.WriteRaw(kHomeAndClear);
  terminal_.ResumeTextScreen();
}

void TerminalDisplay::Show(const Framebuffer& frame) {
  std::string bytes(kHome);
  if (protocol_ == TerminalGraphics::Kitty) {
    const auto kitty = KittyFromFramebuffer(frame, kKittyImageId, size_, area_);
    // Nothing has been written yet, so the last picture stays.
    if (!kitty)
      return;
    bytes += *kitty;
  } else {
    bytes += SixelFromFramebuffer(frame, size_);
  }
  terminal_.WriteRaw(bytes);
}

}  // namespace filtr
