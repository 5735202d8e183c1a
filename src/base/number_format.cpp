#include "base/number_format.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace filtr {

namespace {

// The largest fixed-point text: 309 integer digits of DBL_MAX, a sign, the
// point and the decimals the program asks for (at most a few dozen).
constexpr std::size_t kFixedBufferSize = 400;
constexpr int kMostDecimals = 60;

template <typename... Format>
void AppendChars(std::string& out, Real value, Format... format) {
  std::array<char, kFixedBufferSize> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format...);
  out.append(buffer.data(), result.ptr);
}

// The fast path. std::to_chars with a precision works on the exact binary
// value, which is slow; most numbers the program writes can be rounded with
// one multiplication by an exact power of ten instead. The product is within
// 2^-13 of the exact one while it stays below 2^40, so its rounding to an
// integer is certain unless its fraction lies that close to one half; those
// rare numbers, and all that are too large or not finite, take std::to_chars.
constexpr std::array<Real, 23> kExactPowersOfTen = [] {
  std::array<Real, 23> powers{};
  Real power = 1;
  for (Real& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();
constexpr Real kFastLimit = 0x1p40;
constexpr Real kTieMargin = 1e-3;

// magnitude · 10^exponent, within 2^-13 of the exact product; none when the
// power is not exact or the product too large.
std::optional<Real> Scaled(Real magnitude, int exponent) {
  if (exponent < -22 || exponent > 22)
    return std::nullopt;
  const Real scaled = exponent >= 0 ? magnitude * kExactPowersOfTen[exponent]
                                    : magnitude / kExactPowersOfTen[-exponent];
  if (!(scaled < kFastLimit))
    return std::nullopt;
  return scaled;
}

// A scaled value rounded to the nearest integer, when certain.
// `scaled` is not negative and below kFastLimit, so truncating is flooring.
std::optional<std::uint64_t> Rounded(Real scaled) {
  const auto whole = static_cast<std::uint64_t>(scaled);
  const Real fraction = scaled - static_cast<Real>(whole);
  if (std::abs(fraction - 0.5) < kTieMargin)
    return std::nullopt;
  return whole + (fraction > 0.5 ? 1 : 0);
}

std::optional<std::uint64_t> RoundedScaled(Real magnitude, int exponent) {
  const auto scaled = Scaled(magnitude, exponent);
  return scaled ? Rounded(*scaled) : std::nullopt;
}

using FixedBuffer = std::array<char, kFixedBufferSize>;

// Writes the fixed-point text at the end of `buffer` and returns where it
// starts; nullptr when the fast path cannot be sure of it.
char* FixedFast(Real value, int decimals, FixedBuffer& buffer) {
  if (!std::isfinite(value) || decimals > 15)
    return nullptr;
  const auto scaled = RoundedScaled(std::abs(value), decimals);
  if (!scaled)
    return nullptr;
  char* first = buffer.data() + buffer.size();
  std::uint64_t rest = *scaled;
  int written = 0;
  do {
    if (written == decimals && decimals > 0)
      *--first = '.';
    *--first = static_cast<char>('0' + rest % 10);
    rest /= 10;
    ++written;
  } while (rest != 0 || written <= decimals);
  if (std::signbit(value))
    *--first = '-';
  return first;
}

// The fixed-point text of any value, in `buffer`.
std::string_view FixedView(Real value, int decimals, FixedBuffer& buffer) {
  decimals = std::clamp(decimals, 0, kMostDecimals);
  if (const char* first = FixedFast(value, decimals, buffer))
    return std::string_view(first, buffer.data() + buffer.size());
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  return std::string_view(buffer.data(), result.ptr);
}

// `digits` significant digits of a finite, non-zero magnitude as a decimal
// integer and the exponent of its first digit, when certain.
struct Significand {
  std::uint64_t digits;
  int exponent;
};

// The decimal exponent of a positive, normal double, estimated from its
// binary exponent: floor(e2 · log10 2) with log10 2 ≈ 78913 / 2^18; it may be
// one too low.
int EstimatedDecimalExponent(Real magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  return (binaryExponent * 78913) >> 18;
}

std::optional<Significand> SignificandOf(Real magnitude, int precision) {
  if (magnitude < std::numeric_limits<Real>::min())
    return std::nullopt;  // subnormal: no exact power of ten reaches it anyway
  int exponent = EstimatedDecimalExponent(magnitude);
  const Real lowest = kExactPowersOfTen[precision - 1];
  const Real highest = lowest * 10;
  // The estimate may miss by one: the scaled value tells.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto scaled = Scaled(magnitude, precision - 1 - exponent);
    if (!scaled)
      return std::nullopt;
    if (*scaled < lowest) {
      --exponent;
      continue;
    }
    if (*scaled >= highest) {
      ++exponent;
      continue;
    }
    const auto rounded = Rounded(*scaled);
    if (!rounded)
      return std::nullopt;
    if (*rounded == static_cast<std::uint64_t>(highest))  // 9.99..96 rounds up to 10.0..0
      return Significand{.digits = static_cast<std::uint64_t>(lowest), .exponent = exponent + 1};
    return Significand{.digits = *rounded, .exponent = exponent};
  }
  return std::nullopt;
}

// "00" to "99", two digits a step.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The fast path's digits: sixteen written, the significant ones at the end,
// with room past them for the 16-byte copies that place them.
constexpr int kFastMostDigits = 15;
constexpr int kWrittenDigits = 16;
constexpr std::size_t kCopyBytes = 16;
using DigitBuffer = std::array<char, kWrittenDigits + kCopyBytes>;

// Two digits of `value` (below 100) at `to`.
void WritePair(char* to, std::uint32_t value) {
  std::memcpy(to, &kDigitPairs[2 * value], 2);
}

// Eight digits of `value` (below 10^8) at `to`, leading zeros included; the
// four pairs are independent of one another.
void WriteEightDigits(char* to, std::uint32_t value) {
  const std::uint32_t high = value / 10'000;
  const std::uint32_t low = value % 10'000;
  WritePair(to, high / 100);
  WritePair(to + 2, high % 100);
  WritePair(to + 4, low / 100);
  WritePair(to + 6, low % 100);
}

// The `precision` digits of `value` (below 10^precision), most significant
// first; returns where they start in `digits` and, in `count`, how many are
// left once trailing zeros are dropped.
const char* SignificantDigits(std::uint64_t value, int precision, DigitBuffer& digits, int& count) {
  constexpr std::uint64_t kEightDigits = 100'000'000;
  WriteEightDigits(digits.data(), static_cast<std::uint32_t>(value / kEightDigits));
  WriteEightDigits(digits.data() + 8, static_cast<std::uint32_t>(value % kEightDigits));
  const char* first = digits.data() + kWrittenDigits - precision;
  count = precision;
  while (count > 1 && first[count - 1] == '0')
    --count;
  return first;
}

// Copies kCopyBytes from `from` to `to`: one move of a register, where the
// caller's room allows the bytes past the text.
void CopyBlock(char* to, const char* from) {
  std::memcpy(to, from, kCopyBytes);
}

// printf's %.*g: fixed notation for exponents from -4 to below the precision,
// else d.ddde±XX; trailing zeros dropped. Writes at `next`, which has
// kSignificantRoom characters of room; nullptr when the fast path cannot be
// sure of the digits.
char* WriteSignificantFast(char* next, Real value, int precision) {
  if (!std::isfinite(value) || precision > kFastMostDigits)
    return nullptr;
  if (std::signbit(value))
    *next++ = '-';
  if (value == 0) {
    *next++ = '0';
    return next;
  }
  const auto significand = SignificandOf(std::abs(value), precision);
  if (!significand)
    return nullptr;
  DigitBuffer buffer{};
  int count = 0;
  const char* digits = SignificantDigits(significand->digits, precision, buffer, count);
  const int exponent = significand->exponent;
  if (exponent >= 0 && exponent < precision) {
    // The integer digits, zeros among them, then the fraction's if any.
    const int whole = exponent + 1;
    CopyBlock(next, digits);
    next += whole;
    if (count > whole) {
      *next++ = '.';
      CopyBlock(next, digits + whole);
      next += count - whole;
    }
    return next;
  }
  if (exponent >= -4 && exponent < 0) {
    constexpr std::string_view kLeadingZeros = "0.0000";
    std::memcpy(next, kLeadingZeros.data(), kLeadingZeros.size());
    next += 1 - exponent;  // "0." and the zeros after the point
    CopyBlock(next, digits);
    return next + count;
  }
  *next++ = digits[0];
  if (count > 1) {
    *next++ = '.';
    CopyBlock(next, digits + 1);
    next += count - 1;
  }
  *next++ = 'e';
  *next++ = exponent < 0 ? '-' : '+';
  const int power = exponent < 0 ? -exponent : exponent;
  if (power >= 100)
    *next++ = static_cast<char>('0' + power / 100);
  const auto pair = static_cast<std::size_t>(2 * (power % 100));
  *next++ = kDigitPairs[pair];
  *next++ = kDigitPairs[pair + 1];
  return next;
}

}  // namespace

void AppendFixed(std::string& out, Real value, int decimals) {
  FixedBuffer buffer;
  out.append(FixedView(value, decimals, buffer));
}

char* WriteSignificant(char* first, Real value, int digits) {
  digits = std::clamp(digits, 1, kMostSignificantDigits);
  if (char* last = WriteSignificantFast(first, value, digits))
    return last;
  return std::to_chars(first, first + kSignificantRoom, value, std::chars_format::general, digits)
      .ptr;
}

void AppendSignificant(std::string& out, Real value, int digits) {
  if (digits > kMostSignificantDigits) {
    AppendChars(out, value, std::chars_format::general, digits);
    return;
  }
  std::array<char, kSignificantRoom> text;
  out.append(text.data(), WriteSignificant(text.data(), value, digits));
}

void AppendShortest(std::string& out, Real value) {
  AppendChars(out, value);
}

std::string FixedText(Real value, int decimals) {
  std::string text;
  AppendFixed(text, value, decimals);
  return text;
}

std::string SignificantText(Real value, int digits) {
  std::string text;
  AppendSignificant(text, value, digits);
  return text;
}

std::string ShortestText(Real value) {
  std::string text;
  AppendShortest(text, value);
  return text;
}

void AppendRightAligned(std::string& out, std::string_view text, int width) {
  const int padding = width - static_cast<int>(text.size());
  if (padding > 0)
    out.append(static_cast<std::size_t>(padding), ' ');
  out.append(text);
}

void AppendTextFromReal(std::string& out, Real value, int width, int decimals) {
  if (std::isinf(value)) {
    const std::string_view sign = value < 0 ? "-" : "";
    AppendRightAligned(out, "", width - static_cast<int>(sign.size() + kInfinityText.size()));
    out.append(sign);
    out.append(kInfinityText);
    return;
  }
  FixedBuffer buffer;
  char* const end = buffer.data() + buffer.size();
  char* first = FixedFast(value, std::clamp(decimals, 0, kMostDecimals), buffer);
  if (first == nullptr) {
    AppendRightAligned(out, FixedView(value, decimals, buffer), width);
    return;
  }
  // The fast path writes at the end of the buffer: the blanks go in front.
  while (end - first < width && first > buffer.data())
    *--first = ' ';
  out.append(first, end);
}

std::string TextFromReal(Real value, int width, int decimals) {
  std::string text;
  AppendTextFromReal(text, value, width, decimals);
  return text;
}

void AppendInteger(std::string& out, long value) {
  std::array<char, 24> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

std::string TextFromInteger(long value) {
  std::string text;
  AppendInteger(text, value);
  return text;
}

std::string ZeroPaddedText(long value, int width) {
  const std::string digits = TextFromInteger(value < 0 ? -value : value);
  std::string text(value < 0 ? "-" : "");
  const int padding = width - static_cast<int>(digits.size()) - static_cast<int>(text.size());
  if (padding > 0)
    text.append(static_cast<std::size_t>(padding), '0');
  text.append(digits);
  return text;
}

}  // namespace filtr
