// The raw side of the user's terminal, for the graphics displays that draw in
// the terminal itself (sixel, kitty graphics).
//
// The terminal backend of the kit implements it. While the text screen is
// suspended the kit draws nothing to the terminal; resuming redraws the whole
// text screen, so the terminal shows exactly the screen it showed before.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace filtr {

class TerminalChannel {
 public:
  virtual ~TerminalChannel() = default;

  // Sends bytes to the terminal as they are, flushed.
  virtual void WriteRaw(std::string_view bytes) = 0;

  // Sends `request` and collects the terminal's reply up to and including the
  // first reply that ends a primary device-attributes answer (ESC [ ? ... c),
  // waiting at most `timeout` in all. Returns everything the terminal sent in
  // reply (control sequences only), or nullopt when no device-attributes
  // answer came in time. Keys the user typed meanwhile are kept for the kit.
  virtual std::optional<std::string> QueryUntilDeviceAttributes(
      std::string_view request, std::chrono::milliseconds timeout) = 0;

  // The screen size in pixels when the terminal reports it, else nullopt.
  virtual std::optional<std::pair<int, int>> PixelSize() = 0;

  // The screen size in cells (columns, rows) when the terminal reports it,
  // else nullopt; with PixelSize it gives the size of one cell.
  virtual std::optional<std::pair<int, int>> CellCount() = 0;

  virtual void SuspendTextScreen() = 0;
  virtual void ResumeTextScreen() = 0;
};

}  // namespace filtr
