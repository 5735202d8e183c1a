/*
 * Reads the terminal's terminfo description and the environment into plain values. Both public
 * functions load the description with setupterm, query it through the small helpers and free it
 * with del_curterm, so the helpers work only between those two calls. A screen or cursor sequence
 * that the description lacks keeps the xterm default already set in TerminalCapabilities.
 */
#include "terminal/terminal_capabilities.hpp"

// terminfo's header defines a macro for every capability name, so it is kept
// to this one file.
#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <string_view>

namespace filtr {

namespace {

constexpr int kFullColours = 16;

// A string capability, or nothing when the terminal lacks it.
std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives null for an absent capability and -1 for a name that is no string capability;
  // both become an empty string.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1))
    return {};
  return value;
}

bool FlagCapability(const char* name) {
  return tigetflag(name) > 0;
}

bool EnvironmentSaysDirectColour() {
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm == nullptr)
    return false;
  const std::string_view value = colorterm;
  return value == "truecolor" || value == "24bit";
}

struct KeyCapability {
  const char* name;
  Key key;
};

using Kind = Key::Kind;
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", Key::Of(Kind::Up)},     {"kcud1", Key::Of(Kind::Down)},
    {"kcub1", Key::Of(Kind::Left)},   {"kcuf1", Key::Of(Kind::Right)},
    {"khome", Key::Of(Kind::Home)},   {"kend", Key::Of(Kind::End)},
    {"kich1", Key::Of(Kind::Insert)}, {"kdch1", Key::Of(Kind::Delete)},
    {"kpp", Key::Of(Kind::PageUp)},   {"knp", Key::Of(Kind::PageDown)},
    {"kf1", {Kind::Function, 1}},     {"kf2", {Kind::Function, 2}},
    {"kf3", {Kind::Function, 3}},     {"kf4", {Kind::Function, 4}},
    {"kf5", {Kind::Function, 5}},     {"kf6", {Kind::Function, 6}},
    {"kf7", {Kind::Function, 7}},     {"kf8", {Kind::Function, 8}},
    {"kf9", {Kind::Function, 9}},     {"kf10", {Kind::Function, 10}},
    {"kf11", {Kind::Function, 11}},   {"kf12", {Kind::Function, 12}},
};

}  // namespace

TerminalCapabilities QueryTerminalCapabilities(int fd) {
  TerminalCapabilities caps;
  int error = 0;
  // Given an error pointer, setupterm returns on failure instead of printing a message and ending
  // the process.
  if (setupterm(nullptr, fd, &error) != OK) {
    caps.colours = EnvironmentSaysDirectColour() ? ColourMode::Direct : ColourMode::Ansi16;
    return caps;
  }
  const int colours = tigetnum(const_cast<char*>("colors"));
  // Any sign of direct colour outranks the count: COLORTERM=truecolor with 8 colours still gives
  // Direct, while 256 colours without such a sign give Ansi16.
  if (EnvironmentSaysDirectColour() || FlagCapability("RGB") || FlagCapability("Tc"))
    caps.colours = ColourMode::Direct;
  else if (colours >= kFullColours)
    caps.colours = ColourMode::Ansi16;
  else
    caps.colours = ColourMode::Ansi8;
  for (auto [field, name] :
       {std::pair{&caps.enterAlternateScreen, "smcup"},
        std::pair{&caps.exitAlternateScreen, "rmcup"}, std::pair{&caps.hideCursor, "civis"},
        std::pair{&caps.showCursor, "cnorm"}}) {
    if (std::string value = StringCapability(name); !value.empty())
      *field = std::move(value);
  }
  for (const KeyCapability& k : kKeyCapabilities) {
    std::string bytes = StringCapability(k.name);
    // One-byte keys, such as a Delete sent as 0x7F, and sequences without a leading ESC are left
    // out, as these entries are tried before the decoder's built-in ones.
    if (bytes.size() >= 2 && bytes[0] == '\x1B')
      caps.keys.push_back({std::move(bytes), k.key});
  }
  del_curterm(cur_term);
  return caps;
}

TerminalType CheckTerminalType(int fd) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    return TerminalType::Unset;
  int error = 0;
  // Error -1 means that no terminfo database was found; any other failure counts as Unknown.
  if (setupterm(nullptr, fd, &error) != OK)
    return error == -1 ? TerminalType::FullScreen : TerminalType::Unknown;
  const bool fullScreen = !StringCapability("cup").empty() && !FlagCapability("hc");
  del_curterm(cur_term);
  return fullScreen ? TerminalType::FullScreen : TerminalType::Dumb;
}

}  // namespace filtr
