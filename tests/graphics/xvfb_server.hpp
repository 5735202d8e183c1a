// Test support: a private X server (Xvfb) for window tests, and screenshots
// of a window taken with xwd, read into RGB pixels.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "png_reader.hpp"

namespace filtr::testing {

class XvfbServer {
 public:
  // Starts Xvfb on a free display with one screen of this size; Running()
  // tells whether it came up.
  XvfbServer(int width, int height);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return !display_.empty(); }
  // ":N", for DISPLAY.
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The contents of the window named `title`, by xwd; nullopt when xwd fails
// or finds no such window.
std::optional<RgbImage> ScreenshotOfWindow(const std::string& display, const std::string& title);

}  // namespace filtr::testing
