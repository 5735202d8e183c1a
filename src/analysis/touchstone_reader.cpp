#include "analysis/touchstone_reader.hpp"

#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>

#include "base/concat.hpp"
#include "base/number_grammar.hpp"

namespace filtr {

namespace {

enum class NumberFormat : std::uint8_t { RealImaginary, MagnitudeAngle, DecibelAngle };

struct Options {
  Real hertzPerUnit = 1e9;
  NumberFormat format = NumberFormat::MagnitudeAngle;
  Real referenceOhms = 50;
};

std::string Upper(std::string_view word) {
  std::string upper(word);
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) != 0)
      ++i;
    const std::size_t start = i;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) == 0)
      ++i;
    if (i > start)
      words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The option line's words after "#"; a message when one is not understood.
std::optional<std::string> ReadOptions(const std::vector<std::string_view>& words,
                                       Options& options) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string w = Upper(words[i]);
    if (w == "HZ" || w == "KHZ" || w == "MHZ" || w == "GHZ") {
      options.hertzPerUnit = w == "HZ" ? 1 : w == "KHZ" ? 1e3 : w == "MHZ" ? 1e6 : 1e9;
    } else if (w == "RI" || w == "MA" || w == "DB") {
      options.format = w == "RI"   ? NumberFormat::RealImaginary
                       : w == "MA" ? NumberFormat::MagnitudeAngle
                                   : NumberFormat::DecibelAngle;
    } else if (w == "S") {
    } else if (w == "Y" || w == "Z" || w == "H" || w == "G") {
      return Concat("only S-parameters are read, not ", words[i]);
    } else if (w == "R") {
      const std::optional<Real> ohms =
          i + 1 < words.size() ? ParseReal(words[i + 1]) : std::nullopt;
      if (!ohms || !(*ohms > 0) || !std::isfinite(*ohms))
        return std::string("R needs a reference resistance above 0");
      options.referenceOhms = *ohms;
      ++i;
    } else {
      return Concat("unknown option ", words[i]);
    }
  }
  return std::nullopt;
}

Complex PairOf(Real first, Real second, NumberFormat format) {
  const Real radians = second * std::numbers::pi / 180;
  switch (format) {
    case NumberFormat::RealImaginary:
      return {first, second};
    case NumberFormat::MagnitudeAngle:
      return std::polar(first, radians);
    case NumberFormat::DecibelAngle:
      return std::polar(std::pow(10.0, first / 20), radians);
  }
  return {};
}

// A frequency and its four parameters.
constexpr std::size_t kRecordNumbers = 9;

TouchstoneRead Refusal(int line, std::string_view why) {
  TouchstoneRead refused;
  refused.message = Concat("line ", std::to_string(line), ": ", why);
  return refused;
}

}  // namespace

TouchstoneRead ReadTouchstone(std::string_view text) {
  Options options;
  bool optionsSeen = false;
  std::vector<Real> record;
  int recordLine = 0;
  TouchstoneRead read;
  read.status = TouchstoneStatus::Read;
  int lineNumber = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    line = line.substr(0, line.find('!'));
    const std::vector<std::string_view> words = Words(line);
    if (words.empty())
      continue;
    if (words[0].front() == '[')
      return Refusal(lineNumber, "a Touchstone 2 keyword; save the file as version 1 (.s2p)");
    if (words[0].front() == '#') {
      if (optionsSeen)
        continue;  // the format keeps the first option line
      std::vector<std::string_view> rest(words.begin(), words.end());
      rest[0].remove_prefix(1);
      if (rest[0].empty())
        rest.erase(rest.begin());
      if (const std::optional<std::string> why = ReadOptions(rest, options))
        return Refusal(lineNumber, *why);
      optionsSeen = true;
      continue;
    }
    for (const std::string_view w : words) {
      const std::optional<Real> number = ParseReal(w);
      if (!number || !std::isfinite(*number))
        return Refusal(lineNumber, Concat("not a finite number: ", w));
      if (record.empty())
        recordLine = lineNumber;
      record.push_back(*number);
      if (record.size() < kRecordNumbers)
        continue;
      const Real hertz = record[0] * options.hertzPerUnit;
      if (!(hertz >= 0) ||
          (!read.data.samples.empty() && !(hertz > read.data.samples.back().hertz)))
        return Refusal(recordLine, "the frequencies must ascend");
      const auto pair = [&](int k) {
        return PairOf(record[1 + 2 * k], record[2 + 2 * k], options.format);
      };
      const TouchstoneSample sample{
          .hertz = hertz, .s = {.s11 = pair(0), .s21 = pair(1), .s12 = pair(2), .s22 = pair(3)}};
      for (const Complex& p : {sample.s.s11, sample.s.s21, sample.s.s12, sample.s.s22}) {
        if (!std::isfinite(p.real()) || !std::isfinite(p.imag()))
          return Refusal(recordLine, "a parameter too large to hold");
      }
      if (!std::isfinite(hertz))
        return Refusal(recordLine, "a frequency too large to hold");
      read.data.samples.push_back(sample);
      record.clear();
    }
  }
  if (!record.empty())
    return Refusal(recordLine, "a frequency without all of S11, S21, S12 and S22");
  if (read.data.samples.size() < 2)
    return Refusal(lineNumber, "fewer than two frequencies");
  read.data.referenceOhms = options.referenceOhms;
  return read;
}

}  // namespace filtr
