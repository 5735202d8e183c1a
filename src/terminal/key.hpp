// A keystroke as the text-mode kit sees it, and the source keys come from.
//
// The terminal backend decodes the bytes the terminal sends into Keys; tests
// drive the kit with a scripted KeySource instead. Printable characters are
// code page 866 bytes; Ctrl with a letter is a Control key carrying the
// capital letter (Ctrl-E is {Control, 'E'}); Ctrl-C arrives as {Control, 'C'}
// and is the kit's Break; Ctrl-Z never comes from the terminal, whose session
// suspends the program on it. Enter, Esc, Tab and Backspace are keys of their
// own.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace filtr {

struct Key {
  enum class Kind : std::uint8_t {
    Character,  // value: the code page 866 byte
    Control,    // value: 'A'..'Z'
    Function,   // value: 1..12
    Enter,
    Escape,
    Tab,
    Backspace,
    Delete,
    Insert,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Closed,  // the terminal has gone away; no more keys will come
  };

  Kind kind = Kind::Closed;
  unsigned char value = 0;

  static constexpr Key Char(unsigned char c) { return {Kind::Character, c}; }
  static constexpr Key Ctrl(char letter) {
    return {Kind::Control, static_cast<unsigned char>(letter)};
  }
  static constexpr Key Of(Kind kind) { return {kind, 0}; }

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

class KeySource {
 public:
  virtual ~KeySource() = default;

  // The next key, waiting at most `timeout` (for ever when nullopt); nullopt
  // when the time ran out. Once the source is closed it returns Kind::Closed.
  virtual std::optional<Key> ReadKey(std::optional<std::chrono::milliseconds> timeout) = 0;
};

}  // namespace filtr
