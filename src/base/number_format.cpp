#include "base/number_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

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

}  // namespace

void AppendFixed(std::string& out, Real value, int decimals) {
  if (decimals < 0)
    decimals = 0;
  if (decimals > kMostDecimals)
    decimals = kMostDecimals;
  AppendChars(out, value, std::chars_format::fixed, decimals);
}

void AppendSignificant(std::string& out, Real value, int digits) {
  AppendChars(out, value, std::chars_format::general, digits < 1 ? 1 : digits);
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
    const std::string_view infinity = kInfinityText;
    AppendRightAligned(out, "", width - static_cast<int>(sign.size() + infinity.size()));
    out.append(sign);
    out.append(infinity);
    return;
  }
  std::array<char, kFixedBufferSize> buffer;
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                    decimals < 0 ? 0 : std::min(decimals, kMostDecimals));
  AppendRightAligned(out, std::string_view(buffer.data(), result.ptr), width);
}

std::string TextFromReal(Real value, int width, int decimals) {
  std::string text;
  AppendTextFromReal(text, value, width, decimals);
  return text;
}

std::string TextFromInteger(long value) {
  std::array<char, 24> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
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
