#include "analysis/touchstone_reader.hpp"

#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "base/concat.hpp"
#include "base/number_format.hpp"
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
// A two-port file's noise parameters: a frequency, the least noise figure,
// the optimum source reflection as a pair, and the noise resistance.
constexpr std::size_t kNoiseNumbers = 5;

TouchstoneRead Refusal(int line, std::string_view why) {
  TouchstoneRead refused;
  refused.message = Concat("line ", std::to_string(line), ": ", why);
  return refused;
}

// The next line of the text from `start`, which moves past its end: LF, CR LF
// and CR alone all end a line.
std::string_view NextLine(std::string_view text, std::size_t& start) {
  const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
  const std::string_view line = text.substr(start, end - start);
  start = end + 1;
  if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
    ++start;
  return line;
}

// A record as it is read: its numbers so far and the line it began on.
struct Record {
  std::vector<Real> numbers;
  int line = 0;
};

// A record cut short. The first of a file that holds a frequency and one
// pair is a one-port's.
TouchstoneRead Unfinished(const Record& record, const TouchstoneData& before) {
  if (record.numbers.size() == 3 && before.samples.empty())
    return Refusal(record.line,
                   "a frequency with one parameter: a one-port file (.s1p); only two-port files "
                   "(.s2p) are read");
  return Refusal(record.line, "a frequency without all of S11, S21, S12 and S22");
}

// What the keywords of a version 2 file say.
struct Keywords {
  bool version2 = false;
  bool inData = false;           // after [Network Data]
  bool inInformation = false;    // between [Begin Information] and [End Information]
  bool done = false;             // at [Noise Data] or [End]
  std::optional<bool> s12First;  // [Two-Port Data Order] 12_21
  std::optional<long long> frequencies;
  std::vector<Real> references;  // [Reference], one per port
};

std::string Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0)
    text.remove_suffix(1);
  return std::string(text);
}

// A version 2 keyword line, "[Name] value"; a message when it cannot be
// taken.
std::optional<std::string> ReadKeyword(std::string_view line, Keywords& k) {
  const std::size_t open = line.find('[');
  const std::size_t close = line.find(']', open);
  if (close == std::string_view::npos)
    return std::string("a keyword without its closing ]");
  const std::string name = Upper(Trimmed(line.substr(open + 1, close - open - 1)));
  const std::string value = Trimmed(line.substr(close + 1));
  if (name == "VERSION") {
    if (value.rfind("2.", 0) != 0)
      return Concat("[Version] ", value, ": versions 1 and 2 are read");
    k.version2 = true;
    return std::nullopt;
  }
  if (!k.version2)
    return Concat("[", Trimmed(line.substr(open + 1, close - open - 1)), "] before [Version] 2.0");
  if (k.inInformation) {
    if (name == "END INFORMATION")
      k.inInformation = false;
    return std::nullopt;
  }
  if (name == "NUMBER OF PORTS") {
    if (value != "2")
      return Concat("[Number of Ports] ", value, ": only two-port files are read");
  } else if (name == "TWO-PORT DATA ORDER") {
    if (value != "12_21" && value != "21_12")
      return Concat("[Two-Port Data Order] ", value, ": 12_21 or 21_12");
    k.s12First = value == "12_21";
  } else if (name == "NUMBER OF FREQUENCIES") {
    const std::optional<long long> count = ParseInteger(value);
    if (!count || *count < 1)
      return Concat("[Number of Frequencies] ", value, ": a count above 0");
    k.frequencies = count;
  } else if (name == "REFERENCE") {
    for (const std::string_view w : Words(value)) {
      const std::optional<Real> ohms = ParseReal(w);
      if (!ohms || !(*ohms > 0) || !std::isfinite(*ohms))
        return Concat("[Reference] ", value, ": resistances above 0");
      k.references.push_back(*ohms);
    }
  } else if (name == "MATRIX FORMAT") {
    if (Upper(value) != "FULL")
      return Concat("[Matrix Format] ", value, ": only full matrices are read");
  } else if (name == "MIXED-MODE ORDER") {
    return std::string("[Mixed-Mode Order]: mixed-mode parameters are not read");
  } else if (name == "NETWORK DATA") {
    if (!k.s12First)
      return std::string("[Network Data] without [Two-Port Data Order], which a two-port needs");
    k.inData = true;
  } else if (name == "NOISE DATA" || name == "END") {
    k.done = true;
  } else if (name == "BEGIN INFORMATION") {
    k.inInformation = true;
  } else if (name != "NUMBER OF NOISE FREQUENCIES") {
    return Concat("unknown keyword [", Trimmed(line.substr(open + 1, close - open - 1)), "]");
  }
  return std::nullopt;
}

}  // namespace

TouchstoneRead ReadTouchstone(std::string_view text) {
  Options options;
  bool optionsSeen = false;
  Record record;
  TouchstoneRead read;
  read.status = TouchstoneStatus::Read;
  int lineNumber = 0;
  std::vector<Real> numbers;
  Keywords keywords;
  for (std::size_t start = 0; start <= text.size() && !keywords.done;) {
    std::string_view line = NextLine(text, start);
    ++lineNumber;
    line = line.substr(0, line.find('!'));
    const std::vector<std::string_view> words = Words(line);
    if (words.empty())
      continue;
    if (words[0].front() == '[') {
      if (const std::optional<std::string> why = ReadKeyword(line, keywords))
        return Refusal(lineNumber, *why);
      continue;
    }
    if (keywords.inInformation)
      continue;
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
    if (keywords.version2 && !keywords.inData)
      return Refusal(lineNumber, "numbers before [Network Data]");
    numbers.clear();
    for (const std::string_view w : words) {
      const std::optional<Real> number = ParseReal(w);
      if (!number || !std::isfinite(*number))
        return Refusal(lineNumber, Concat("not a finite number: ", w));
      numbers.push_back(*number);
    }
    // A record begins with its frequency, so with an odd count of numbers;
    // the lines that continue it hold pairs.
    const bool begins = numbers.size() % 2 == 1;
    if (begins && !record.numbers.empty())
      return Unfinished(record, read.data);
    if (record.numbers.empty()) {
      if (!begins)
        return Refusal(lineNumber,
                       Concat(std::to_string(numbers.size()),
                              " numbers, where a record begins with its frequency and pairs"));
      const Real hertz = numbers[0] * options.hertzPerUnit;
      // Noise parameters follow the S-parameters from a frequency not above
      // the last; the part's model takes its S-parameters only.
      if (numbers.size() == kNoiseNumbers && !read.data.samples.empty() &&
          hertz <= read.data.samples.back().hertz)
        break;
      record.line = lineNumber;
    }
    if (record.numbers.size() + numbers.size() > kRecordNumbers)
      return Refusal(lineNumber,
                     Concat(std::to_string(record.numbers.size() + numbers.size()),
                            " numbers, where a two-port record holds 9: its frequency and S11, "
                            "S21, S12, S22 as pairs"));
    record.numbers.insert(record.numbers.end(), numbers.begin(), numbers.end());
    if (record.numbers.size() < kRecordNumbers)
      continue;
    const std::vector<Real>& r = record.numbers;
    const Real hertz = r[0] * options.hertzPerUnit;
    if (!(hertz >= 0) || (!read.data.samples.empty() && !(hertz > read.data.samples.back().hertz)))
      return Refusal(record.line, "the frequencies must ascend");
    const auto pair = [&](int k) { return PairOf(r[1 + 2 * k], r[2 + 2 * k], options.format); };
    // Version 1's order is S11 S21 S12 S22; version 2's 12_21 puts S12 first.
    const bool s12First = keywords.s12First.value_or(false);
    const TouchstoneSample sample{.hertz = hertz,
                                  .s = {.s11 = pair(0),
                                        .s21 = pair(s12First ? 2 : 1),
                                        .s12 = pair(s12First ? 1 : 2),
                                        .s22 = pair(3)}};
    for (const Complex& p : {sample.s.s11, sample.s.s21, sample.s.s12, sample.s.s22}) {
      if (!std::isfinite(p.real()) || !std::isfinite(p.imag()))
        return Refusal(record.line, "a parameter too large to hold");
    }
    if (!std::isfinite(hertz))
      return Refusal(record.line, "a frequency too large to hold");
    read.data.samples.push_back(sample);
    record.numbers.clear();
  }
  if (!record.numbers.empty())
    return Unfinished(record, read.data);
  if (read.data.samples.size() < 2)
    return Refusal(lineNumber, "fewer than two frequencies");
  if (keywords.frequencies &&
      static_cast<std::size_t>(*keywords.frequencies) != read.data.samples.size()) {
    return Refusal(lineNumber,
                   Concat("[Number of Frequencies] says ", std::to_string(*keywords.frequencies),
                          ", the data has ", std::to_string(read.data.samples.size())));
  }
  read.data.referenceOhms = options.referenceOhms;
  if (!keywords.references.empty()) {
    const auto& refs = keywords.references;
    if (refs.size() != 2 || refs[0] != refs[1]) {
      std::string listed;
      for (const Real r : refs)
        AppendAll(listed, listed.empty() ? "" : ", ", SignificantText(r, 6));
      return Refusal(lineNumber, Concat("[Reference] ", listed,
                                        ": both ports referred to one resistance are read"));
    }
    read.data.referenceOhms = refs[0];
  }
  return read;
}

}  // namespace filtr
