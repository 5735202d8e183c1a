// Turns the bytes a terminal sends into Keys.
//
// Understands the control bytes (Ctrl with a letter, Enter, Tab, Backspace,
// Esc), UTF-8 characters (kept when code page 866 has them, dropped
// otherwise), the CSI and SS3 sequences that xterm-like terminals send for
// cursor, editing and function keys (with or without modifiers), and any
// further sequences the terminal's description names. Unknown sequences are
// skipped whole, and so are the terminal's reports that are no keys: mouse
// reports (X10 ESC [ M and its three bytes, whatever they are; SGR
// ESC [ < ... M or m; urxvt ESC [ ... M) and the string sequences DCS
// (ESC P), OSC (ESC ]), APC (ESC _) and PM (ESC ^), each up to its end: BEL,
// ST (ESC \), or an ESC that begins another sequence. Bytes arrive in
// pieces: a sequence cut at the end of the input waits for more, unless the
// input has paused (about 25 ms without a byte); then a lone ESC is the Esc
// key and the bytes after it are read afresh. A string waits for its end for
// up to 4096 bytes, other sequences for up to 32; an unfinished string longer
// than that is skipped as far as it came, another sequence is taken as a lone
// ESC. Nothing fed in is ever dropped except unknown sequences, reports and
// characters outside the code page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key.hpp"

namespace filtr {

struct KeySequence {
  std::string bytes;
  Key key;
};

enum class InputPause : std::uint8_t { No, Yes };

class KeyDecoder {
 public:
  KeyDecoder() = default;
  // `extra`: sequences of this terminal, tried before the built-in ones.
  explicit KeyDecoder(std::vector<KeySequence> extra);

  void Feed(std::string_view bytes) { pending_.append(bytes); }
  bool HasPending() const { return !pending_.empty(); }

  // The next complete key, or nullopt when the bytes so far make none yet.
  std::optional<Key> Next(InputPause pause);

 private:
  enum class Step : std::uint8_t { Decoded, Skipped, Incomplete };
  struct Result {
    Step step;
    std::size_t length = 0;
    Key key{};
  };

  Result DecodeExtra() const;
  Result DecodeEscape() const;
  Result DecodeCsi() const;
  Result DecodeString() const;
  Result DecodeSs3() const;
  Result DecodeUtf8() const;
  static Result DecodeSingleByte(unsigned char byte);

  std::vector<KeySequence> extra_;
  std::string pending_;
};

}  // namespace filtr
