// The graphics screen in a window of its own (SDL2): 640 × 480, enlarged by
// a whole factor on a large screen, titled with the program's name. The
// window's keys are the screen's keys; closing the window counts as a key.
// When the X server goes away under it (or its connection is cut), the
// window is lost: it says so by State, its keys are Escape from then on (to
// end a wait), and the process goes on, where Xlib alone would end it; no
// window opens again in that process.
// It is the window display module's own code, with SDL linked to it alone;
// the program reaches it through the module's entry point.
#pragma once

#include <memory>
#include <string>

#include "graphics/display.hpp"

struct SDL_Window;

namespace filtr {

class SdlWindowDisplay final : public Display {
 public:
  // The window on that window system (an SDL video driver), or nullptr when
  // it cannot be reached.
  static std::unique_ptr<SdlWindowDisplay> Open(const std::string& title,
                                                const std::string& system);
  ~SdlWindowDisplay() override;
  SdlWindowDisplay(const SdlWindowDisplay&) = delete;
  SdlWindowDisplay& operator=(const SdlWindowDisplay&) = delete;

  void Show(const Framebuffer& frame) override;
  std::optional<Key> TakeKey() override;
  DisplayState State() const override;

 private:
  SdlWindowDisplay(SDL_Window* window, int scale) : window_(window), scale_(scale) {}
  void Redraw();

  SDL_Window* window_;
  int scale_;
  const Framebuffer* shown_ = nullptr;
};

}  // namespace filtr
