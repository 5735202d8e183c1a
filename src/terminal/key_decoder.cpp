#include "terminal/key_decoder.hpp"

#include <algorithm>
#include <charconv>

#include "base/cp866.hpp"

namespace filtr {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBel = 0x07;
constexpr unsigned char kDel = 0x7F;
// Longer than any key sequence; a longer unfinished one is no key.
constexpr std::size_t kLongestSequence = 32;
// Longer than any string the terminal sends unasked or late (colour and
// graphics replies are a few dozen bytes).
constexpr std::size_t kLongestString = 4096;
// ESC [ M and the three bytes of an X10 mouse report.
constexpr std::size_t kX10MouseLength = 6;

using Kind = Key::Kind;

// CSI n ~ keys, by n (the vt220 numbering xterm follows).
struct TildeKey {
  int number;
  Key key;
};
constexpr TildeKey kTildeKeys[] = {
    {1, Key::Of(Kind::Home)},   {2, Key::Of(Kind::Insert)}, {3, Key::Of(Kind::Delete)},
    {4, Key::Of(Kind::End)},    {5, Key::Of(Kind::PageUp)}, {6, Key::Of(Kind::PageDown)},
    {7, Key::Of(Kind::Home)},   {8, Key::Of(Kind::End)},    {11, {Kind::Function, 1}},
    {12, {Kind::Function, 2}},  {13, {Kind::Function, 3}},  {14, {Kind::Function, 4}},
    {15, {Kind::Function, 5}},  {17, {Kind::Function, 6}},  {18, {Kind::Function, 7}},
    {19, {Kind::Function, 8}},  {20, {Kind::Function, 9}},  {21, {Kind::Function, 10}},
    {23, {Kind::Function, 11}}, {24, {Kind::Function, 12}},
};

// Final bytes shared by CSI and SS3 key sequences.
struct FinalKey {
  char final;
  Key key;
};
constexpr FinalKey kFinalKeys[] = {
    {'A', Key::Of(Kind::Up)},   {'B', Key::Of(Kind::Down)}, {'C', Key::Of(Kind::Right)},
    {'D', Key::Of(Kind::Left)}, {'H', Key::Of(Kind::Home)}, {'F', Key::Of(Kind::End)},
    {'P', {Kind::Function, 1}}, {'Q', {Kind::Function, 2}}, {'R', {Kind::Function, 3}},
    {'S', {Kind::Function, 4}}, {'Z', Key::Of(Kind::Tab)},  {'M', Key::Of(Kind::Enter)},
};

std::optional<Key> KeyOfFinal(char final) {
  for (const FinalKey& f : kFinalKeys) {
    if (f.final == final)
      return f.key;
  }
  return std::nullopt;
}

// The second byte of DCS, OSC, APC and PM.
bool IsStringIntroducer(char c) {
  return c == 'P' || c == ']' || c == '_' || c == '^';
}

std::optional<Key> KeyOfTilde(std::string_view parameters) {
  int number = 0;
  const auto end = parameters.data() + parameters.size();
  const auto [next, error] = std::from_chars(parameters.data(), end, number);
  if (error != std::errc() || (next != end && *next != ';'))
    return std::nullopt;
  for (const TildeKey& t : kTildeKeys) {
    if (t.number == number)
      return t.key;
  }
  return std::nullopt;
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KeySequence> extra) : extra_(std::move(extra)) {
  // Longest first, so that a sequence is not taken for a shorter one it
  // begins with.
  std::sort(extra_.begin(), extra_.end(), [](const KeySequence& a, const KeySequence& b) {
    return a.bytes.size() > b.bytes.size();
  });
}

std::optional<Key> KeyDecoder::Next(InputPause pause) {
  while (!pending_.empty()) {
    const unsigned char lead = static_cast<unsigned char>(pending_[0]);
    Result result{Step::Skipped, 1};
    if (lead == kEsc)
      result = DecodeEscape();
    else if (lead >= 0x80)
      result = DecodeUtf8();
    else
      result = DecodeSingleByte(lead);
    if (result.step == Step::Incomplete) {
      const bool string = lead == kEsc && pending_.size() >= 2 && IsStringIntroducer(pending_[1]);
      const std::size_t longest = string ? kLongestString : kLongestSequence;
      if (pause == InputPause::No && pending_.size() < longest)
        return std::nullopt;
      // The rest is not coming: an ESC stands for itself, a cut character is
      // dropped. A string too long to wait for is no key either way.
      if (pause == InputPause::No && string)
        result = Result{Step::Skipped, pending_.size()};
      else if (lead == kEsc)
        result = Result{Step::Decoded, 1, Key::Of(Kind::Escape)};
      else
        result = Result{Step::Skipped, 1};
    }
    pending_.erase(0, result.length);
    if (result.step == Step::Decoded)
      return result.key;
  }
  return std::nullopt;
}

KeyDecoder::Result KeyDecoder::DecodeExtra() const {
  const std::string_view input = pending_;
  bool prefixOfOne = false;
  for (const KeySequence& s : extra_) {
    if (input.starts_with(s.bytes))
      return {Step::Decoded, s.bytes.size(), s.key};
    if (std::string_view(s.bytes).starts_with(input))
      prefixOfOne = true;
  }
  return {prefixOfOne ? Step::Incomplete : Step::Skipped, 0};
}

KeyDecoder::Result KeyDecoder::DecodeEscape() const {
  const Result extra = DecodeExtra();
  if (extra.step == Step::Decoded)
    return extra;
  if (pending_.size() == 1)
    return {Step::Incomplete};
  Result result{Step::Decoded, 1, Key::Of(Kind::Escape)};  // ESC before anything else
  if (pending_[1] == '[')
    result = DecodeCsi();
  else if (pending_[1] == 'O')
    result = DecodeSs3();
  else if (IsStringIntroducer(pending_[1]))
    result = DecodeString();
  // A prefix of one of the terminal's own sequences waits for the rest,
  // unless the built-in ones already make a longer key of it.
  if (extra.step == Step::Incomplete && !(result.step == Step::Decoded && result.length > 1))
    return {Step::Incomplete};
  return result;
}

KeyDecoder::Result KeyDecoder::DecodeCsi() const {
  // ESC [ parameters (0x30-0x3F) intermediates (0x20-0x2F) final (0x40-0x7E)
  std::size_t i = 2;
  while (i < pending_.size()) {
    const unsigned char c = static_cast<unsigned char>(pending_[i]);
    if (c >= 0x40 && c <= 0x7E)
      break;
    if (c < 0x20 || c > 0x3F)  // not a sequence after all: ESC alone
      return {Step::Decoded, 1, Key::Of(Kind::Escape)};
    ++i;
  }
  if (i == pending_.size())
    return {Step::Incomplete};
  const std::size_t length = i + 1;
  const std::string_view parameters = std::string_view(pending_).substr(2, i - 2);
  const char final = pending_[i];
  // ESC [ M is an X10 mouse report: its three bytes follow, any values.
  if (final == 'M' && length == 3)
    return pending_.size() < kX10MouseLength ? Result{Step::Incomplete}
                                             : Result{Step::Skipped, kX10MouseLength};
  const bool privateMarker =
      !parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?';
  std::optional<Key> key;
  // A CSI sequence ending in M is a mouse report (urxvt's, or SGR's with its
  // '<' marker), never the Enter that SS3 M is.
  if (!privateMarker && final != 'M')
    key = final == '~' ? KeyOfTilde(parameters) : KeyOfFinal(final);
  if (!key)
    return {Step::Skipped, length};
  return {Step::Decoded, length, *key};
}

KeyDecoder::Result KeyDecoder::DecodeString() const {
  // ESC P|]|_|^ content, ended by BEL or ST (ESC \); an ESC followed by
  // anything else ends the string and begins a sequence of its own.
  for (std::size_t i = 2; i < pending_.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(pending_[i]);
    if (c == kBel)
      return {Step::Skipped, i + 1};
    if (c != kEsc)
      continue;
    if (i + 1 == pending_.size())
      return {Step::Incomplete};
    return {Step::Skipped, pending_[i + 1] == '\\' ? i + 2 : i};
  }
  return {Step::Incomplete};
}

KeyDecoder::Result KeyDecoder::DecodeSs3() const {
  if (pending_.size() < 3)
    return {Step::Incomplete};
  if (const auto key = KeyOfFinal(pending_[2]))
    return {Step::Decoded, 3, *key};
  return {Step::Skipped, 3};
}

KeyDecoder::Result KeyDecoder::DecodeUtf8() const {
  const unsigned char lead = static_cast<unsigned char>(pending_[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1)
    return {Step::Skipped, 1};  // a stray continuation byte
  for (std::size_t i = 1; i < std::min(length, pending_.size()); ++i) {
    if ((static_cast<unsigned char>(pending_[i]) & 0xC0) != 0x80)
      return {Step::Skipped, 1};
  }
  if (pending_.size() < length)
    return {Step::Incomplete};
  std::size_t pos = 0;
  const auto c = filtr::DecodeUtf8(std::string_view(pending_).substr(0, length), pos);
  if (!c)
    return {Step::Skipped, 1};
  if (const auto byte = Cp866FromUnicode(*c); byte && *byte >= 0x80)
    return {Step::Decoded, length, Key::Char(*byte)};
  return {Step::Skipped, length};
}

KeyDecoder::Result KeyDecoder::DecodeSingleByte(unsigned char byte) {
  switch (byte) {
    case '\r':
    case '\n':
      return {Step::Decoded, 1, Key::Of(Kind::Enter)};
    case '\t':
      return {Step::Decoded, 1, Key::Of(Kind::Tab)};
    case '\b':
    case kDel:
      return {Step::Decoded, 1, Key::Of(Kind::Backspace)};
    default:
      break;
  }
  if (byte >= 0x01 && byte <= 0x1A)
    return {Step::Decoded, 1, Key::Ctrl(static_cast<char>('A' + byte - 1))};
  if (byte >= 0x20)
    return {Step::Decoded, 1, Key::Char(byte)};
  return {Step::Skipped, 1};
}

}  // namespace filtr
