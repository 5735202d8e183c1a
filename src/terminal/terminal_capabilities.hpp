// What the user's terminal can do, from its terminfo description and the
// environment: colour depth, the alternate screen, cursor visibility, and
// the byte sequences of its keys.
//
// Without a usable description (TERM unset or unknown) the xterm sequences
// serve, which nearly every terminal emulator understands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/key_decoder.hpp"
#include "terminal/terminal_colours.hpp"

namespace filtr {

struct TerminalCapabilities {
  ColourMode colours = ColourMode::Ansi16;
  std::string enterAlternateScreen = "\x1B[?1049h";
  std::string exitAlternateScreen = "\x1B[?1049l";
  std::string hideCursor = "\x1B[?25l";
  std::string showCursor = "\x1B[?25h";
  std::vector<KeySequence> keys;
};

// Reads the description of the terminal on `fd`.
TerminalCapabilities QueryTerminalCapabilities(int fd);

// Whether TERM names a terminal the session can draw a full screen on: one
// the terminfo database describes, with cursor addressing, not a hard-copy
// one. Only when no terminfo database is found at all does TERM pass
// unchecked, and the xterm sequences serve.
enum class TerminalType : std::uint8_t {
  FullScreen,
  Unset,    // TERM unset or empty
  Unknown,  // not in the terminfo database
  Dumb,     // described, but without cursor addressing (TERM=dumb) or hard-copy
};
TerminalType CheckTerminalType(int fd);

}  // namespace filtr
