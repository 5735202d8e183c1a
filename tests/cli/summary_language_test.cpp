// The language of the batch summary: the locale's rule, --lang over it, and
// the English summary, which holds the Russian one's figures line for line.
#include "design/summary_language.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp866.hpp"
#include "cli/design_command.hpp"
#include "command_run.hpp"
#include "design/design_request.hpp"

namespace filtr {
namespace {

struct LocaleCase {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  SummaryLanguage expected;
};

TEST(SummaryLanguageTest, TheLocaleOfTheMessagesChoosesRussianOrEnglish) {
  using enum SummaryLanguage;
  const LocaleCase cases[] = {
      {nullptr, nullptr, nullptr, English},
      {nullptr, nullptr, "ru_RU.UTF-8", Russian},
      {nullptr, nullptr, "ru", Russian},
      {nullptr, nullptr, "ru_UA.KOI8-U", Russian},
      {nullptr, nullptr, "ru@latin", Russian},
      {nullptr, nullptr, "ru.CP866", Russian},
      {nullptr, nullptr, "en_RU.UTF-8", English},  // the territory is no language
      {nullptr, nullptr, "rue_UA", English},
      {nullptr, nullptr, "C", English},
      {nullptr, nullptr, "POSIX", English},
      {nullptr, nullptr, "", English},
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", English},  // LC_ALL over the others
      {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Russian},
      {nullptr, "en_US.UTF-8", "ru_RU.UTF-8", English},  // LC_MESSAGES over LANG
      {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", Russian},
      {"", "", "ru_RU.UTF-8", Russian},  // an empty variable counts as unset
      {"", "en_GB", "ru", English},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
                 << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
                 << " LANG=" << (c.lang ? c.lang : "(unset)"));
    EXPECT_EQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
  }
}

// The locale variables of the process, set for one test and restored after.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      if (const char* value = std::getenv(kNames[i]))
        saved_[i] = value;
      unsetenv(kNames[i]);
    }
  }
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  static void Set(const char* name, const char* value) { setenv(name, value, 1); }

 private:
  static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::array<std::optional<std::string>, 3> saved_;
};

ParseOutcome ParseDesign(std::vector<const char*> args) {
  args.insert(args.begin(), "design");
  return ParseDesignRequest(static_cast<int>(args.size()), args.data());
}

struct LangCase {
  const char* locale;  // LANG; nullptr: no locale variable at all
  std::vector<const char*> args;
  SummaryLanguage expected;
};

TEST(SummaryLanguageTest, LangChoosesOverTheLocale) {
  using enum SummaryLanguage;
  const LangCase cases[] = {
      {nullptr, {}, English},
      {"ru_RU.UTF-8", {}, Russian},
      {"en_US.UTF-8", {}, English},
      {"ru_RU.UTF-8", {"--lang", "en"}, English},
      {"en_US.UTF-8", {"--lang", "ru"}, Russian},
      {nullptr, {"--lang=ru"}, Russian},
      {"ru_RU.UTF-8", {"--json", "--lang", "en"}, English},
  };
  for (const LangCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "LANG=" << (c.locale ? c.locale : "(unset)") << " "
                                      << ::testing::PrintToString(c.args));
    const LocaleEnvironment environment;
    if (c.locale)
      LocaleEnvironment::Set("LANG", c.locale);
    const ParseOutcome o = ParseDesign(c.args);
    ASSERT_EQ(o.status, ParseStatus::Run) << o.message;
    EXPECT_EQ(o.outputs.language, c.expected);
  }
}

TEST(SummaryLanguageTest, AnyOtherLangIsAUsageErrorThatNamesTheLanguages) {
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--lang", "de"}, "--lang: de not in {en,ru}"},
      {{"--lang", "RU"}, "--lang: RU not in {en,ru}"},
      {{"--lang", "ru_RU.UTF-8"}, "--lang: ru_RU.UTF-8 not in {en,ru}"},
      {{"--lang", ""}, "--lang:  not in {en,ru}"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ParseOutcome o = ParseDesign(args);
    EXPECT_EQ(o.status, ParseStatus::UsageError);
    EXPECT_EQ(o.message, message);
  }
}

// The summary of `filtr design` with the arguments given.
std::string Summary(std::vector<std::string> args) {
  const testing::Outcome run = testing::RunDesign(std::move(args));
  EXPECT_EQ(run.exitCode, kDesignOk) << run.err;
  return run.out;
}

using testing::LinesOf;

// The numbers of a line as written, signs and decimals included.
std::vector<std::string> NumbersOf(const std::string& line) {
  static const std::regex kNumber(R"(-?[0-9]+(\.[0-9]+)?)");
  std::vector<std::string> numbers;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), kNumber);
       it != std::sregex_iterator(); ++it)
    numbers.push_back(it->str());
  return numbers;
}

// Whether the UTF-8 text holds a letter of the Cyrillic block.
bool HasCyrillic(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::optional<char32_t> c = DecodeUtf8(text, pos);
    if (!c)
      return true;  // not UTF-8 at all: code page 866 bytes, as a Russian text
    if (*c >= 0x0400 && *c <= 0x04FF)
      return true;
  }
  return false;
}

// Designs that reach every part of the summary: each kind and response, an
// even Chebyshev's warning, both terminations, own Qs, the standard values
// with a negative element, the tolerance analysis and its mask.
const std::vector<std::vector<std::string>> kDesigns = {
    {},
    {"--kind", "highpass", "--response", "chebyshev", "--sections", "4", "--ripple", "0.5"},
    {"--kind", "bandpass", "--response", "chebyshev", "--lower", "50", "--upper", "80", "--ripple",
     "0.5", "--ql", "80", "--qc", "300"},
    {"--kind", "coupled-bandpass", "--termination", "one-sided", "--source", "1000", "--series",
     "E12", "--tolerance", "5", "--trials", "50", "--mask", "3:20:100:70"},
    {"--termination", "one-sided", "--source", "1000", "--sections", "3", "--series", "E24",
     "--tolerance", "2", "--trials", "50", "--mask", "1:10:100"},
    {"--kind", "coupled-bandpass", "--lower", "10", "--upper", "300", "--series", "E6"},
    {"--kind", "bandpass", "--qc", "inf", "--ql", "inf"},
    // Narrow: direct end couplings, values below 1 nH, the refined table.
    {"--kind", "coupled-bandpass", "--lower", "144", "--upper", "146", "--refine"},
};

TEST(SummaryLanguageTest, EnglishSummaryHasNoCyrillicAndTheRussianFiguresLineForLine) {
  for (const auto& design : kDesigns) {
    SCOPED_TRACE(::testing::PrintToString(design));
    std::vector<std::string> english = design, russian = design;
    english.insert(english.end(), {"--lang", "en"});
    russian.insert(russian.end(), {"--lang", "ru"});
    const std::string englishText = Summary(english);
    const std::string russianText = Summary(russian);
    EXPECT_FALSE(HasCyrillic(englishText)) << englishText;
    EXPECT_TRUE(HasCyrillic(russianText));
    const std::vector<std::string> en = LinesOf(englishText);
    const std::vector<std::string> ru = LinesOf(russianText);
    ASSERT_EQ(en.size(), ru.size()) << englishText;
    for (std::size_t i = 0; i < en.size(); ++i) {
      EXPECT_EQ(NumbersOf(en[i]), NumbersOf(ru[i])) << "line " << i + 1 << ":\n"
                                                    << en[i] << "\n"
                                                    << ru[i];
    }
  }
}

// The report's content in English keeps its units and its fields: the
// element lines as "filtr.txt" has them, with the units in English.
TEST(SummaryLanguageTest, EnglishReportContentNamesTheUnitsInEnglish) {
  const std::string english = Summary({"--lang", "en"});
  for (const char* text : {" Butterworth lowpass filter", " Cutoff frequency  50.000000 MHz",
                           " R load =   75.0 Ω", " C1 =    42.4 pF", " L1 =    477.5 nH",
                           " R source =    75.0 Ω", " Approximate loss  0.35 dB"}) {
    EXPECT_NE(english.find(text), std::string::npos) << text << "\n" << english;
  }
}

// Small values keep three significant digits, an infinite coupling is a
// word of the language (never code page 866 bytes in an English text), and
// the two -3 dB frequencies of a band are apart.
TEST(SummaryLanguageTest, SmallAndInfiniteValuesAreWrittenInTheLanguage) {
  const std::vector<std::string> design = {
      "--kind", "coupled-bandpass", "--lower", "144", "--upper", "146", "--refine"};
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"en",
       {" L2 =    0.568 nH", " Cs1 =     inf pF", " -3 dB level: 143.772899 MHz, 146.284491 MHz",
        "   inf: direct connection"}},
      {"ru", {" L2 =    0.568 нГн", " Cs1 =   беск. пФ", " 143.772899 МГц, 146.284491 МГц"}},
  };
  for (const auto& [language, texts] : cases) {
    std::vector<std::string> args = design;
    args.insert(args.end(), {"--lang", language});
    const std::string shown = Summary(args);
    for (const std::string& text : texts)
      EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
  }
}

// The plot names its curves in the summary's language.
TEST(SummaryLanguageTest, PlotNamesItsCurvesInTheSummarysLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"en", "\n|S21| ideal, dB\n"},
      {"ru", "\n|S21| идеальные, dB\n"},
  };
  for (const auto& [language, heading] : cases) {
    SCOPED_TRACE(language);
    const std::string shown = Summary({"--lang", language, "--plot", "-"});
    EXPECT_NE(shown.find(heading), std::string::npos) << shown;
  }
}

// The report file stays the code page 866 report whatever the summary's
// language.
TEST(SummaryLanguageTest, ReportFileIsTheSameInEitherLanguage) {
  const std::string dir = ::testing::TempDir() + "filtr_language_" + std::to_string(getpid());
  const std::string en = dir + "_en.txt", ru = dir + "_ru.txt";
  Summary({"--lang", "en", "--report", en});
  Summary({"--lang", "ru", "--report", ru});
  const auto contents = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string report = contents(ru);
  EXPECT_FALSE(report.empty());
  EXPECT_EQ(contents(en), report);
  EXPECT_NE(report.find(std::string(Cp866String{"Фильтр низкой частоты"}.view())),
            std::string::npos);
  std::remove(en.c_str());
  std::remove(ru.c_str());
}

}  // namespace
}  // namespace filtr
