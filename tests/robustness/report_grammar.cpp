/*
 * Checks the bytes of a report against its fixed layout without knowing the design that produced
 * it. CheckReport splits the bytes at CR LF and converts the lines to UTF-8; Parser then walks
 * them once from top to bottom and fills a ReportContents. Literal, Valued and BandEdges move on
 * only when the current line fits, and otherwise record the problem, which ends the chain of steps
 * in Run. Consistent comes last and compares what the separate lines say with each other. The
 * expected texts are spelled out here, so a change of wording in the report has to be repeated
 * here.
 */
#include "report_grammar.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/cp866.hpp"

namespace filtr::testing {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kRule = "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";
// Five characters but nine bytes in UTF-8, which is why field widths are counted in characters.
constexpr std::string_view kInfinity = "беск.";

struct KindTitle {
  FilterKind kind;
  std::string_view title;
};

// The title line is one of these followed directly by a response name, hence the space at the end
// of each.
constexpr KindTitle kKindTitles[] = {
    {.kind = FilterKind::LowPass, .title = " Фильтр низкой частоты "},
    {.kind = FilterKind::HighPass, .title = " Фильтр высокой частоты "},
    {.kind = FilterKind::BandPassPolynomial,
     .title = " Полосно-пропускающий полиномиальный фильтр "},
    {.kind = FilterKind::BandPassQuasiPolynomial,
     .title = " Полосно-пропускающий квазиполиномиальный фильтр "},
};

struct ResponseName {
  ResponseKind response;
  std::string_view name;
};

constexpr ResponseName kResponseNames[] = {
    {.response = ResponseKind::Butterworth, .name = "Баттерворта"},
    {.response = ResponseKind::Chebyshev, .name = "Чебышева"},
};

// value:width:decimals.
struct Field {
  // A minimum, not a limit: a number too long for its field makes the field wider. The decimals
  // are exact.
  int width;
  int decimals;
};

constexpr Field kFrequency{.width = 10, .decimals = 6};
constexpr Field kRipple{.width = 5, .decimals = 2};
constexpr Field kLoad{.width = 6, .decimals = 1};
constexpr Field kSource{.width = 7, .decimals = 1};
constexpr Field kCapacitance{.width = 7, .decimals = 1};
constexpr Field kInductance{.width = 8, .decimals = 1};
constexpr Field kLoss{.width = 5, .decimals = 2};

// One numbered element list: " C" j " = " value " пФ".
struct ListFormat {
  std::string_view name;
  Field field;
  std::string_view unit;
};

constexpr ListFormat kCapacitors{.name = " C", .field = kCapacitance, .unit = " пФ"};
constexpr ListFormat kInductors{.name = " L", .field = kInductance, .unit = " нГн"};
constexpr ListFormat kCouplings{.name = " Cs", .field = kCapacitance, .unit = " пФ"};

// Couplings are the one list that may hold the infinity text; everywhere else it is refused as not
// being a number.
enum class Infinite { Refused, Allowed };

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Characters, not bytes: the lines are UTF-8.
int CharacterCount(std::string_view text) {
  int count = 0;
  for (char c : text) {
    // Continuation bytes have the form 10xxxxxx, so skipping them counts each character once: "
    // беск." has 11 bytes but 7 characters.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      ++count;
  }
  return count;
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c))
      return false;
  }
  // Empty text is refused, so a number needs a digit before its point: ".5" does not pass.
  return !text.empty();
}

// The number of a value:width:decimals field, or nothing when the text is
// not one.
std::optional<Real> FieldValue(std::string_view text, Field field, Infinite infinite) {
  const std::size_t digitsAt = text.find_first_not_of(' ');
  if (digitsAt == std::string_view::npos)
    return std::nullopt;
  const std::string_view number = text.substr(digitsAt);
  const bool padded = digitsAt > 0;
  const int width = CharacterCount(text);
  // A field with leading spaces must have exactly its width; one without may be wider. For width
  // 7, "   12.3" and "123456.7" pass, but " 123456.7" does not, because a number that long gets no
  // padding.
  if (padded ? width != field.width : width < field.width) {
    return std::nullopt;
  }
  if (infinite == Infinite::Allowed && number == kInfinity)
    return std::numeric_limits<Real>::infinity();
  // The sign is set aside for the digit checks only; from_chars below reads the number with its
  // minus. A plus sign, a second minus or an exponent fails these checks.
  const std::string_view unsigned_ = number.substr(number.starts_with('-') ? 1 : 0);
  const std::size_t point = unsigned_.find('.');
  if (point == std::string_view::npos || !AllDigits(unsigned_.substr(0, point)) ||
      static_cast<int>(unsigned_.size() - point - 1) != field.decimals ||
      !AllDigits(unsigned_.substr(point + 1))) {
    return std::nullopt;
  }
  Real value = 0;
  // from_chars does not depend on the locale, and a number too large for Real comes back as an
  // error and is refused.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Holds the lines and one position that only moves forward. Nothing is reset, so an object serves
// for one Run.
class Parser {
 public:
  explicit Parser(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  ReportVerdict Run() {
    ReportContents report;
    // The steps follow the order of the lines. Consistent has to be last: it reads the first
    // block, which exists only once Blocks has succeeded.
    if (Header(report) && Blocks(report) && Loss(report) && AtEnd() && Consistent(report))
      return {.contents = std::move(report), .line = 0, .problem = {}};
    return {.contents = std::nullopt, .line = failedLine_, .problem = problem_};
  }

 private:
  bool Fail(std::string problem) {
    if (problem_.empty()) {
      failedLine_ = static_cast<int>(std::min(at_, lines_.size())) + 1;
      problem_ = std::move(problem);
    }
    return false;
  }

  // Does not consume the line. The view points into lines_, which does not change during parsing,
  // so it stays valid after at_ moves on.
  std::optional<std::string_view> Peek() const {
    if (at_ >= lines_.size())
      return std::nullopt;
    return lines_[at_];
  }

  bool Literal(std::string_view expected) {
    const auto line = Peek();
    if (!line || *line != expected)
      return Fail("expected \"" + std::string(expected) + "\"");
    ++at_;
    return true;
  }

  // A line `prefix` value `suffix`; its value, or nothing after a failure.
  std::optional<Real> Valued(std::string_view prefix, Field field, std::string_view suffix,
                             Infinite infinite = Infinite::Refused) {
    const auto line = Peek();
    // The size check keeps prefix and suffix from sharing a character. " C1 = пФ" starts with " C1
    // = " and ends with " пФ", but both use the same space; without the check the length given to
    // substr below would wrap round.
    if (!line || !line->starts_with(prefix) || !line->ends_with(suffix) ||
        line->size() < prefix.size() + suffix.size()) {
      Fail("expected \"" + std::string(prefix) + "<value>" + std::string(suffix) + "\"");
      return std::nullopt;
    }
    const auto value = FieldValue(
        line->substr(prefix.size(), line->size() - prefix.size() - suffix.size()), field, infinite);
    if (!value) {
      Fail("not a value:" + std::to_string(field.width) + ":" + std::to_string(field.decimals));
      return std::nullopt;
    }
    ++at_;
    return value;
  }

  // " Частоты среза " lower " МГц , " upper " МГц".
  std::optional<std::vector<Real>> BandEdges() {
    constexpr std::string_view kPrefix = " Частоты среза ";
    constexpr std::string_view kSeparator = " МГц , ";
    constexpr std::string_view kSuffix = " МГц";
    const auto line = Peek();
    const std::size_t separator = line ? line->find(kSeparator) : std::string_view::npos;
    if (!line || !line->starts_with(kPrefix) || !line->ends_with(kSuffix) ||
        separator == std::string_view::npos || separator < kPrefix.size()) {
      Fail("expected the two band edges");
      return std::nullopt;
    }
    const std::size_t upperAt = separator + kSeparator.size();
    // The separator ends with a space and the suffix begins with one, so they can overlap when the
    // upper edge is absent. The length computed for the upper edge would then wrap round.
    if (upperAt + kSuffix.size() > line->size()) {
      Fail("expected the two band edges");
      return std::nullopt;
    }
    const auto lower = FieldValue(line->substr(kPrefix.size(), separator - kPrefix.size()),
                                  kFrequency, Infinite::Refused);
    const auto upper = FieldValue(line->substr(upperAt, line->size() - upperAt - kSuffix.size()),
                                  kFrequency, Infinite::Refused);
    if (!lower || !upper) {
      Fail("a band edge is not a value:10:6");
      return std::nullopt;
    }
    ++at_;
    return std::vector<Real>{*lower, *upper};
  }

  bool Header(ReportContents& report) {
    if (!Literal(""))
      return false;
    const auto title = Peek();
    bool known = false;
    for (const KindTitle& k : kKindTitles) {
      for (const ResponseName& r : kResponseNames) {
        if (title && *title == std::string(k.title) + std::string(r.name)) {
          report.kind = k.kind;
          report.response = r.response;
          known = true;
        }
      }
    }
    if (!known)
      return Fail("not the title of a kind and response");
    ++at_;
    const bool chebyshev = report.response == ResponseKind::Chebyshev;
    // An empty optional compares unequal to the text, so at the end of the lines this is skipped
    // and the frequency step reports the failure.
    if (Peek() == " ВНИМАНИЕ!!! Ф-р Чебышева с четным числом звеньев") {
      if (!chebyshev)
        return Fail("the even-Chebyshev warning in a Butterworth report");
      if (!Literal(" ВНИМАНИЕ!!! Ф-р Чебышева с четным числом звеньев") ||
          !Literal(" обладает трансформирующими свойствами !!!")) {
        return false;
      }
      // Kept for Consistent, because the number of sections is not known until the element lists
      // have been read.
      warned_ = true;
    }
    if (IsBandPass(report.kind)) {
      const auto edges = BandEdges();
      if (!edges)
        return false;
      report.frequenciesMHz = *edges;
    } else {
      const auto cutoff = Valued(" Частота среза ", kFrequency, " МГц");
      if (!cutoff)
        return false;
      report.frequenciesMHz = {*cutoff};
    }
    if (chebyshev) {
      report.rippleDb = Valued(" Неравномерность в полосе пропускания ", kRipple, " dB");
      if (!report.rippleDb)
        return false;
    }
    return Literal("");
  }

  bool Blocks(ReportContents& report) {
    // The quasi-polynomial kind has a single block, with couplings and no variant title. The other
    // kinds have two variants, separated by a rule and an empty line.
    if (report.kind == FilterKind::BandPassQuasiPolynomial)
      return Block(report, WithCouplings::Yes);
    return Literal(" Вариант 1") && Block(report, WithCouplings::No) && Literal(kRule) &&
           Literal("") && Literal(" Вариант 2") && Block(report, WithCouplings::No);
  }

  enum class WithCouplings { No, Yes };

  // For a low-pass design with n = 3 this reads nine lines: rule, load, empty line, three element
  // lines, an empty line after each of the two lists, and source. The title read by Blocks makes
  // it ten.
  bool Block(ReportContents& report, WithCouplings couplings) {
    ReportBlock block;
    if (!Literal(kRule))
      return false;
    const auto load = Valued(" R нагр. = ", kLoad, " Ом");
    if (!load || !Literal(""))
      return false;
    block.loadOhms = *load;
    if (!List(kCapacitors, block.capacitors, Infinite::Refused) || !Literal("") ||
        !List(kInductors, block.inductors, Infinite::Refused) || !Literal("")) {
      return false;
    }
    if (couplings == WithCouplings::Yes &&
        (!List(kCouplings, block.couplings, Infinite::Allowed) || !Literal(""))) {
      return false;
    }
    const auto source = Valued(" R ист. = ", kSource, " Ом");
    if (!source)
      return false;
    block.sourceOhms = *source;
    report.blocks.push_back(std::move(block));
    return true;
  }

  // Element lines numbered 1, 2, ... until the next line is not one.
  bool List(const ListFormat& format, std::vector<Real>& values, Infinite infinite) {
    while (true) {
      const auto line = Peek();
      // A list without lines is no failure here; Consistent compares the counts afterwards.
      if (!line || !line->starts_with(format.name))
        return true;
      const std::string_view rest = line->substr(format.name.size());
      if (rest.empty() || !IsDigit(rest.front()))
        return true;  // another list begins, " Cs" after " C"
      // The expected number comes from the values read so far, so a gap, a repeat or a wrong order
      // fails: after two capacitors only " C3 = " is accepted.
      const std::string numbered =
          std::string(format.name) + std::to_string(values.size() + 1) + " = ";
      const auto value = Valued(numbered, format.field, format.unit, infinite);
      if (!value)
        return false;
      values.push_back(*value);
    }
  }

  bool Loss(ReportContents& report) {
    if (!Literal(kRule) || !Literal(""))
      return false;
    const auto loss = Valued(" Ориентировочные потери ", kLoss, " dB");
    if (!loss)
      return false;
    report.lossDb = *loss;
    return true;
  }

  bool AtEnd() {
    if (at_ != lines_.size())
      return Fail("a line after the loss estimate");
    return true;
  }

  // What the lines say must fit together.
  bool Consistent(ReportContents& report) {
    const ReportBlock& first = report.blocks.front();
    // A band-pass section has a capacitor and an inductor, a low-pass or high-pass section just
    // one of them. Three capacitors and three inductors give n = 3 for a band-pass; two and one
    // give n = 3 for a low-pass.
    const int n = IsBandPass(report.kind)
                      ? static_cast<int>(first.capacitors.size())
                      : static_cast<int>(first.capacitors.size() + first.inductors.size());
    report.sections = n;
    if (n < kMinSections || n > kMaxSections)
      return Fail("the ladder has " + std::to_string(n) + " sections");
    const bool chebyshev = report.response == ResponseKind::Chebyshev;
    if (warned_ != (chebyshev && n % 2 == 0))
      return Fail("the even-Chebyshev warning does not fit the design");
    const std::size_t ceil = (n + 1) / 2, floor = n / 2;
    for (std::size_t b = 0; b < report.blocks.size(); ++b) {
      const ReportBlock& block = report.blocks[b];
      std::size_t capacitors = n, inductors = n;
      if (report.kind == FilterKind::LowPass || report.kind == FilterKind::HighPass) {
        // The second variant swaps the two counts of the first, and high-pass starts the other way
        // round from low-pass. With n = 3, low-pass has 2 capacitors and 1 inductor in variant 1,
        // then 1 and 2; high-pass has 1 and 2, then 2 and 1.
        const bool shuntCapacitors = (report.kind == FilterKind::LowPass) == (b == 0);
        capacitors = shuntCapacitors ? ceil : floor;
        inductors = shuntCapacitors ? floor : ceil;
      }
      if (block.capacitors.size() != capacitors || block.inductors.size() != inductors)
        return Fail("the element lists of block " + std::to_string(b + 1) + " do not fit n");
      if (report.kind == FilterKind::BandPassQuasiPolynomial &&
          block.couplings.size() != static_cast<std::size_t>(n + 1)) {
        return Fail("the coupling list does not have n + 1 lines");
      }
      // Only the first and last coupling may be infinite: for n = 3 the loop checks indexes 1 and
      // 2 of four. Written as k + 1 < size, the condition also holds up for the empty list of the
      // other kinds, where size - 1 would wrap round.
      for (std::size_t k = 1; k + 1 < block.couplings.size(); ++k) {
        if (std::isinf(block.couplings[k]))
          return Fail("an inner coupling is infinite");
      }
      // The source end may differ: a dual ladder reads an unequal source
      // termination as a conductance.
      if (block.loadOhms != first.loadOhms)
        return Fail("the variants have different load terminations");
    }
    return true;
  }

  std::vector<std::string> lines_;
  // Index of the next line to read; equal to lines_.size() when all are consumed.
  std::size_t at_ = 0;
  bool warned_ = false;
  int failedLine_ = 0;
  std::string problem_;
};

}  // namespace

ReportVerdict CheckReport(std::string_view fileBytes) {
  std::vector<std::string> lines;
  while (!fileBytes.empty()) {
    const std::size_t end = fileBytes.find(kLineEnd);
    const std::string_view line = fileBytes.substr(0, end);
    // Refuses a lone CR or LF inside a line as well as a last line without its end. Returning here
    // also keeps npos out of the remove_prefix below.
    if (line.find_first_of("\r\n") != std::string_view::npos || end == std::string_view::npos) {
      return {.contents = std::nullopt,
              .line = static_cast<int>(lines.size()) + 1,
              .problem = "a line that does not end with CR LF"};
    }
    lines.push_back(Utf8FromCp866(line));
    fileBytes.remove_prefix(end + kLineEnd.size());
  }
  return Parser(std::move(lines)).Run();
}

}  // namespace filtr::testing
