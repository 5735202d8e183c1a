// What the user's terminal can do, from its terminfo description and the
// environment: colour depth, the alternate screen, cursor visibility, and
// the byte sequences of its keys.
//
// Without a usable description (TERM unset or unknown) the xterm sequences
// serve, which nearly every terminal emulator understands.
#pragma once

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

}  // namespace filtr
