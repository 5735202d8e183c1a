// Fuzz target: the key decoder fed any stream of terminal bytes.
//
// The first byte of an input chooses how the bytes arrive: in pieces of 1 to
// 16 bytes or all at once, with or without a pause after each piece, and
// whether the terminal's description adds sequences of its own; its top bit
// asks for a second run in which the rest of the input is made into mouse
// reports and string sequences. The rest is what the terminal sends.
// Besides the absence of crashes, hangs and sanitizer findings it checks the
// decoder's promises:
//   - every key is well formed (a character is printable, Ctrl carries a
//     capital letter, a function key is F1 to F12, other keys carry nothing)
//     and none is Closed, which only the terminal's end makes;
//   - no key is made from nothing: there are never more keys than bytes;
//   - once the input has paused, nothing is left waiting;
//   - bytes that arrive in pieces make the same keys as the same bytes at
//     once, for inputs short enough that no sequence is cut for its length;
//   - text without ESC and without bytes above 127 is one key per byte, as
//     the byte's own key;
//   - mouse reports (X10 with any three bytes, SGR, urxvt) and DCS, OSC,
//     APC and PM strings (any content but ESC and BEL, ended by BEL or ST)
//     make no key at all, in whatever pieces they come, so long as the input
//     does not pause inside one.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "terminal/key.hpp"
#include "terminal/key_decoder.hpp"

namespace filtr {
namespace {

using Kind = Key::Kind;

// Sequences a terminal's description may name: some the decoder knows
// already, some of the Linux console, and one that starts like a CSI key.
const std::vector<KeySequence>& TerminalSequences() {
  static const std::vector<KeySequence> sequences = {
      {.bytes = "\x1b[[A", .key = {Kind::Function, 1}},
      {.bytes = "\x1b[[B", .key = {Kind::Function, 2}},
      {.bytes = "\x1b[[E", .key = {Kind::Function, 5}},
      {.bytes = "\x1b[2~", .key = Key::Of(Kind::Insert)},
      {.bytes = "\x1b[1;5", .key = Key::Of(Kind::Home)},
      {.bytes = "\x1bOw", .key = Key::Of(Kind::End)},
  };
  return sequences;
}

// Inputs this short never fill the decoder's wait for the rest of a
// sequence, which ends well above it.
constexpr std::size_t kShortInput = 16;
constexpr std::size_t kLongestPiece = 16;
constexpr std::uint8_t kEsc = 0x1B;

struct Arrival {
  std::size_t pieceLength;  // 0: all at once
  InputPause pauseAfterPiece;
  bool terminalSequences;
};

Arrival ArrivalOf(std::uint8_t byte) {
  return {.pieceLength = byte % (kLongestPiece + 1),
          .pauseAfterPiece = (byte & 0x20) != 0 ? InputPause::Yes : InputPause::No,
          .terminalSequences = (byte & 0x40) != 0};
}

bool IsWellFormed(const Key& key) {
  switch (key.kind) {
    case Kind::Character:
      return key.value >= 0x20 && key.value != 0x7F;
    case Kind::Control:
      return key.value >= 'A' && key.value <= 'Z';
    case Kind::Function:
      return key.value >= 1 && key.value <= 12;
    case Kind::Closed:
      return false;
    default:
      return key.value == 0;
  }
}

void Drain(KeyDecoder& decoder, InputPause pause, std::vector<Key>& keys) {
  while (const auto key = decoder.Next(pause)) {
    FuzzCheck(IsWellFormed(*key), "every key is well formed");
    keys.push_back(*key);
  }
}

std::vector<Key> Decode(std::span<const std::uint8_t> bytes, const Arrival& arrival) {
  KeyDecoder decoder = arrival.terminalSequences ? KeyDecoder(TerminalSequences()) : KeyDecoder();
  const std::size_t piece = arrival.pieceLength == 0 ? bytes.size() : arrival.pieceLength;
  std::vector<Key> keys;
  for (std::size_t start = 0; start < bytes.size(); start += piece) {
    const auto part = bytes.subspan(start, std::min(piece, bytes.size() - start));
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(part.data()), part.size()));
    Drain(decoder, arrival.pauseAfterPiece, keys);
  }
  Drain(decoder, InputPause::Yes, keys);
  FuzzCheck(!decoder.HasPending(), "nothing is left waiting once the input has paused");
  FuzzCheck(keys.size() <= bytes.size(), "there are never more keys than bytes");
  return keys;
}

// The key of one byte of plain text (no ESC, nothing above 127), or none for
// the bytes that stand for no key.
std::optional<Key> KeyOfPlainByte(std::uint8_t byte) {
  switch (byte) {
    case '\r':
    case '\n':
      return Key::Of(Kind::Enter);
    case '\t':
      return Key::Of(Kind::Tab);
    case '\b':
    case 0x7F:
      return Key::Of(Kind::Backspace);
    default:
      break;
  }
  if (byte >= 0x01 && byte <= 0x1A)
    return Key::Ctrl(static_cast<char>('A' + byte - 1));
  if (byte >= 0x20)
    return Key::Char(byte);
  return std::nullopt;
}

void CheckPlainText(std::span<const std::uint8_t> bytes, const std::vector<Key>& keys) {
  std::vector<Key> expected;
  for (const std::uint8_t byte : bytes) {
    if (byte == kEsc || byte >= 0x80)
      return;
    if (const auto key = KeyOfPlainByte(byte))
      expected.push_back(*key);
  }
  FuzzCheck(keys == expected, "plain text is one key per byte, the byte's own key");
}

// The bytes made into reports the terminal may send unasked or late: each
// report takes a byte that chooses its kind and details and then the bytes
// it carries.
std::string ReportsOf(std::span<const std::uint8_t> bytes) {
  std::string reports;
  std::size_t next = 0;
  const auto take = [&]() -> std::uint8_t { return next < bytes.size() ? bytes[next++] : ' '; };
  while (next < bytes.size()) {
    const std::uint8_t choice = take();
    switch (choice % 4) {
      case 0:  // X10 mouse: ESC [ M and three bytes of any value
        reports += "\x1b[M";
        for (int i = 0; i < 3; ++i)
          reports += static_cast<char>(take());
        break;
      case 1:  // SGR mouse: ESC [ < button ; column ; row M or m
      case 2:  // urxvt mouse: ESC [ button ; column ; row M
        reports += choice % 4 == 1 ? "\x1b[<" : "\x1b[";
        reports += std::to_string(choice % 4 == 1 ? take() : 32 + take()) + ';';
        reports += std::to_string(1 + take()) + ';' + std::to_string(1 + take());
        reports += choice % 4 == 1 && (choice & 0x04) != 0 ? 'm' : 'M';
        break;
      default: {  // a string: DCS, OSC, APC or PM, ended by BEL or ST
        constexpr std::string_view kIntroducers = "P]_^";
        reports += '\x1b';
        reports += kIntroducers[(choice >> 2) % 4];
        for (int length = choice >> 4; length > 0; --length) {
          const std::uint8_t c = take();
          reports += static_cast<char>(c == kEsc || c == 0x07 ? 'x' : c);
        }
        reports += (choice & 0x08) != 0 ? "\x07" : "\x1b\\";
        break;
      }
    }
  }
  return reports;
}

}  // namespace
}  // namespace filtr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const filtr::Arrival arrival = filtr::ArrivalOf(data[0]);
  const std::span bytes(data + 1, size - 1);
  const auto keys = filtr::Decode(bytes, arrival);
  filtr::CheckPlainText(bytes, keys);
  if (arrival.pauseAfterPiece == filtr::InputPause::No && bytes.size() < filtr::kShortInput) {
    const filtr::Arrival atOnce{.pieceLength = 0,
                                .pauseAfterPiece = filtr::InputPause::No,
                                .terminalSequences = arrival.terminalSequences};
    filtr::FuzzCheck(filtr::Decode(bytes, atOnce) == keys,
                     "bytes in pieces make the same keys as the same bytes at once");
  }
  if ((data[0] & 0x80) != 0) {
    const std::string reports = filtr::ReportsOf(bytes);
    const std::span reportBytes(reinterpret_cast<const std::uint8_t*>(reports.data()),
                                reports.size());
    const auto reportKeys = filtr::Decode(reportBytes, arrival);
    if (arrival.pauseAfterPiece == filtr::InputPause::No)
      filtr::FuzzCheck(reportKeys.empty(), "mouse reports and strings make no keys");
  }
  return 0;
}
