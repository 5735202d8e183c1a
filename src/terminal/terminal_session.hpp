// The user's terminal while the kit runs on it.
//
// Starting a session puts the terminal into raw input (no echo, no line
// editing, no flow control, no signal keys, so Ctrl-S, Ctrl-Q, Ctrl-Z and
// Ctrl-C reach the kit) and into its alternate screen. The session shows the
// virtual screen in the terminal's top-left corner, sending only the cells
// that changed; a terminal smaller than 80 x 25 shows a short notice instead
// and keys wait until it is made large enough; a resize redraws everything.
// Keys typed ahead are never discarded.
//
// The terminal is restored (mode, cursor, colours, main screen) on every way
// out: the end of the session, std::exit from anywhere, SIGTERM, SIGHUP,
// SIGINT, SIGQUIT, and as far as possible a crash (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT). Lines given to PrintAfterRestore are written to standard
// error after the restore at the end of the session or at std::exit, so they
// stay readable on the main screen. Only one session exists at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/key_decoder.hpp"
#include "terminal/screen_display.hpp"
#include "terminal/terminal_capabilities.hpp"
#include "terminal/terminal_channel.hpp"

namespace filtr {

enum class TerminalCheck : std::uint8_t { Ready, NotATerminal };

// Whether standard input and output are both terminals, as a session needs
// them; it prints nothing. Called before anything is drawn.
TerminalCheck RequireTerminal();

class TerminalSession final : public KeySource, public TerminalChannel, public ScreenDisplay {
 public:
  // A session on the terminal of standard input and output (tests pass a
  // pseudo-terminal); nullptr when the terminal cannot be set up or a session
  // already runs.
  static std::unique_ptr<TerminalSession> Start(int input = 0, int output = 1);

  ~TerminalSession() override;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // KeySource.
  std::optional<Key> ReadKey(std::optional<std::chrono::milliseconds> timeout) override;

  // ScreenDisplay.
  void Present(const ScreenCells& cells, const Cursor& cursor) override;
  void Bell() override;

  // TerminalChannel.
  void WriteRaw(std::string_view bytes) override;
  std::optional<std::string> QueryUntilDeviceAttributes(std::string_view request,
                                                        std::chrono::milliseconds timeout) override;
  std::optional<std::pair<int, int>> PixelSize() override;
  void SuspendTextScreen() override;
  void ResumeTextScreen() override;

  // A code page 866 line for standard error once the terminal is restored.
  void PrintAfterRestore(std::string_view cp866Line);

  // Restores the terminal now and writes the lines kept for afterwards;
  // later calls and the destructor do nothing more.
  void Restore();

 private:
  struct Size {
    int columns;
    int rows;
  };
  enum class Wait : std::uint8_t { Ready, TimedOut, Interrupted, Closed };

  TerminalSession(TerminalCapabilities capabilities, int input, int output);

  Size QuerySize() const;
  bool TooSmall() const;
  void HandleResizes();
  void Redraw();
  void ShowTooSmallNotice();
  Wait WaitForInput(std::optional<std::chrono::milliseconds> timeout, bool keysWanted);
  void ReadAvailable(std::string& into);

  TerminalCapabilities capabilities_;
  KeyDecoder decoder_;
  int input_;
  int output_;
  bool closed_ = false;
  bool suspended_ = false;
  bool restored_ = false;
  Size size_{};
  // What the terminal shows now; invalid cells are sent at the next Present.
  std::vector<std::optional<Cell>> shown_;
  std::optional<Cursor> shownCursor_;
  ScreenCells lastScreen_{};
  Cursor lastCursor_;
  std::vector<std::string> afterRestore_;
};

}  // namespace filtr
