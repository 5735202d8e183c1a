#include "terminal/terminal_replies.hpp"

#include <optional>

namespace filtr {

namespace {

constexpr char kEsc = '\x1B';
constexpr char kBel = '\x07';
constexpr std::size_t kX10MouseLength = 6;

// The length of the string sequence at input[0] (ended by ST or BEL), or
// nullopt when it is not complete yet.
std::optional<std::size_t> StringSequenceLength(std::string_view input) {
  for (std::size_t i = 2; i < input.size(); ++i) {
    if (input[i] == kBel)
      return i + 1;
    if (input[i] == kEsc && i + 1 < input.size() && input[i + 1] == '\\')
      return i + 2;
  }
  return std::nullopt;
}

std::optional<std::size_t> CsiLength(std::string_view input) {
  for (std::size_t i = 2; i < input.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(input[i]);
    if (c >= 0x40 && c <= 0x7E)
      return i + 1;
    if (c < 0x20 || c > 0x3F)
      return 1;  // not a CSI sequence: the ESC alone
  }
  return std::nullopt;
}

bool IsKeySequence(std::string_view csi) {
  const char final = csi.back();
  const bool privateMarker = csi.size() > 3 && csi[2] >= '<' && csi[2] <= '?';
  constexpr std::string_view kKeyFinals = "ABCDEFHPQSZ~";
  return !privateMarker && kKeyFinals.find(final) != std::string_view::npos;
}

}  // namespace

SplitInput SplitTerminalInput(std::string_view input) {
  SplitInput split;
  std::size_t pos = 0;
  while (pos < input.size() && !split.deviceAttributesSeen) {
    const std::string_view rest = input.substr(pos);
    if (rest[0] != kEsc) {
      split.keys += rest[0];
      ++pos;
      continue;
    }
    if (rest.size() < 2)
      break;
    const char kind = rest[1];
    std::optional<std::size_t> length;
    bool reply = false;
    if (kind == '[') {
      length = CsiLength(rest);
      if (length == std::size_t{3} && rest[2] == 'M') {
        // An X10 mouse report: ESC [ M and three bytes of any value, for the
        // key decoder to skip.
        length = rest.size() >= kX10MouseLength ? std::optional(kX10MouseLength) : std::nullopt;
      } else if (length && *length > 1) {
        const std::string_view csi = rest.substr(0, *length);
        reply = !IsKeySequence(csi);
        split.deviceAttributesSeen = reply && csi.size() > 3 && csi[2] == '?' && csi.back() == 'c';
      }
    } else if (kind == 'P' || kind == ']' || kind == '_' || kind == '^') {
      length = StringSequenceLength(rest);
      reply = true;
    } else {
      length = 1;
    }
    if (!length)
      break;
    (reply ? split.replies : split.keys).append(rest.substr(0, *length));
    pos += *length;
  }
  split.consumed = pos;
  return split;
}

}  // namespace filtr
