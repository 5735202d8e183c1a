/*
 * Parses whole texts as integers or reals. Blanks at the ends are trimmed, a syntax check has to
 * accept everything that is left, and only then does std::from_chars convert it. The check comes
 * first because from_chars alone would stop quietly at trailing characters and would accept words
 * such as "inf" and "nan".
 */
#include "base/number_grammar.hpp"

#include <charconv>
#include <cmath>

namespace filtr {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Skips a run of digits at text[pos]; how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos]))
    ++pos;
  return pos - start;
}

void SkipSign(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    ++pos;
}

// Digits on both sides of the point are counted together, so "5." and ".5" pass while "." fails.
// An exponent mark needs at least one digit after it, so "1e" fails.
bool IsRealSyntax(std::string_view text) {
  std::size_t pos = 0;
  SkipSign(text, pos);
  std::size_t digits = SkipDigits(text, pos);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    digits += SkipDigits(text, pos);
  }
  if (digits == 0)
    return false;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    SkipSign(text, pos);
    if (SkipDigits(text, pos) == 0)
      return false;
  }
  return pos == text.size();
}

// from_chars takes no plus sign.
std::string_view WithoutPlus(std::string_view text) {
  return !text.empty() && text.front() == '+' ? text.substr(1) : text;
}

}  // namespace

// Only the space character is trimmed; a tab stays and fails the syntax checks.
std::string_view WithoutBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::optional<long long> ParseInteger(std::string_view text) {
  text = WithoutBlanks(text);
  std::size_t pos = 0;
  SkipSign(text, pos);
  if (SkipDigits(text, pos) == 0 || pos != text.size())
    return std::nullopt;
  // The sign was checked before this, so "+-5" has already been refused.
  const std::string_view number = WithoutPlus(text);
  long long value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Well-formed digits too large for long long end here as nullopt.
  if (error != std::errc() || end != number.data() + number.size())
    return std::nullopt;
  return value;
}

std::optional<Real> ParseReal(std::string_view text) {
  text = WithoutBlanks(text);
  if (!IsRealSyntax(text))
    return std::nullopt;
  const std::string_view number = WithoutPlus(text);
  Real value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::general);
  // "1e400" has valid syntax but is out of range, so it gives nullopt, not infinity.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace filtr
