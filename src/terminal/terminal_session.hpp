// The user's terminal while the kit runs on it.
//
// Starting a session puts the terminal into raw input (no echo, no line
// editing, no flow control, no signal keys, so Ctrl-S, Ctrl-Q and Ctrl-C
// reach the kit) and into its alternate screen. The session shows the
// virtual screen in the terminal's top-left corner, sending only the cells
// that changed; a terminal smaller than 80 x 25 shows a short notice instead
// and keys wait until it is made large enough; a resize redraws everything.
// Keys typed ahead are never discarded.
//
// Ctrl-Z suspends the program as in any terminal program, and so does a
// SIGTSTP from elsewhere (kill -TSTP): the terminal is restored, then the
// process stops; once it continues (fg, SIGCONT) in the foreground it takes
// the terminal again (raw input, alternate screen) and redraws the whole
// screen. Ctrl-Z acts when the kit next reads a key, SIGTSTP at once.
// Ctrl-Z is therefore no key of the kit: ReadKey never returns it (the
// menus' Ctrl-Z, next item, comes only from scripted keys). Continued in the
// background (bg), the session leaves the terminal alone and sends nothing;
// once it wants a key it stops as a program that reads the terminal from
// the background does (SIGTTIN), and fg continues it as after Ctrl-Z. A
// SIGCONT after a stop by anything else (SIGSTOP, SIGTTIN) takes the
// terminal again and redraws as well, since the shell resets the terminal
// when a job stops. Where SIGTSTP was ignored when the session started,
// Ctrl-Z does nothing; where the process group cannot stop (an orphaned
// one, as under a shell without job control) it only redraws the screen.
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

enum class TerminalCheck : std::uint8_t {
  Ready,
  NotATerminal,         // standard input or output is no terminal
  NotUtf8Locale,        // the locale names a character set other than UTF-8
  NoTerminalType,       // TERM unset or empty
  UnknownTerminalType,  // TERM not in the terminfo database
  DumbTerminal,         // TERM names a terminal without cursor addressing
};

// Whether the session can run: standard input and output (tests pass a
// pseudo-terminal) are both terminals, the locale agrees with UTF-8
// (locale_encoding.hpp) and TERM names a full-screen terminal
// (terminal_capabilities.hpp), checked in this order; the first that fails
// is the answer. It prints nothing and leaves the program's locale as it
// was. Called before anything is drawn.
TerminalCheck RequireTerminal(int input = 0, int output = 1);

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
  std::optional<std::pair<int, int>> CellCount() override;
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
  bool TakeNotes();
  void HandleNotes();
  void Send(std::string_view bytes) const;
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
