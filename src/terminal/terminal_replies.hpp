// Separates the terminal's replies to queries from the keys typed meanwhile.
//
// Replies are control sequences: CSI sequences other than key sequences
// (device attributes, cursor position, window size reports), and the string
// sequences DCS, OSC, APC, PM (graphics protocol answers). Keys are every
// other byte, including the CSI and SS3 key sequences of key_decoder.hpp and
// X10 mouse reports (ESC [ M and three bytes, kept whole for the key decoder
// to skip), so nothing the user types is lost to a query.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace filtr {

struct SplitInput {
  std::string keys;
  std::string replies;
  std::size_t consumed = 0;           // a sequence cut at the end waits for more
  bool deviceAttributesSeen = false;  // ESC [ ? ... c, the end of a query
};

// Stops right after the first device-attributes reply.
SplitInput SplitTerminalInput(std::string_view input);

}  // namespace filtr
