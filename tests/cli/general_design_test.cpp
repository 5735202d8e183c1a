// filtr design for the designs of the general synthesis: the refusals of the
// combinations it does not design, the warnings of values they do not read,
// the summary's and the report's header and branch lines, and the JSON's
// ladder structure, checked against what the design must be (the trap
// resonances against the element values, the header against the entered
// values) rather than against the program's own earlier output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "command_run.hpp"

namespace filtr {
namespace {

using testing::LinesOf;
using testing::RunDesign;

TEST(GeneralDesignTest, CombinationsItDoesNotDesignAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case kCases[] = {
      {{"--response", "bessel", "--termination", "one-sided"},
       "filtr design: --termination: a one-sided design is made for a butterworth or chebyshev "
       "lowpass, highpass or bandpass at its own edge; this one is designed two-sided\n"},
      {{"--kind", "bandstop", "--termination", "one-sided"},
       "filtr design: --termination: a one-sided design is made for a butterworth or chebyshev "
       "lowpass, highpass or bandpass at its own edge; this one is designed two-sided\n"},
      {{"--kind", "coupled-bandpass", "--response", "elliptic"},
       "filtr design: --kind: coupled-bandpass is designed for the all-pole responses, not "
       "elliptic\n"},
      {{"--response", "elliptic", "--ripple", "3", "--attenuation", "3"},
       "filtr design: --attenuation: Value 3 is not above the ripple 3\n"},
      {{"--response", "bessel", "--cutoff-at", "ripple"},
       "filtr design: --cutoff-at: bessel has no ripple edge; its cutoff is its 3.01 dB point "
       "(3db)\n"},
      {{"--response", "cauer"}, "filtr design: --response: cauer not in"},
      {{"--phase-error", "10"}, "filtr design: --phase-error: Value 10 not in range 0.01 to 5"},
  };
  for (const Case& c : kCases) {
    const testing::Outcome run = RunDesign(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[1];
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

// A ladder whose expansion lost the digits of its values is refused, not
// printed with a failing self-check; one just inside the limit agrees with
// its transfer function.
TEST(GeneralDesignTest, LadderThatLosesItsPrecisionIsRefused) {
  const testing::Outcome lost = RunDesign(
      {"--response", "elliptic", "--sections", "20", "--attenuation", "200", "--ripple", "0.01"});
  EXPECT_EQ(lost.exitCode, 2);
  EXPECT_EQ(lost.err.rfind("filtr design: the ladder of this elliptic response loses the "
                           "precision of its values at n = 20: take fewer sections or less "
                           "attenuation\n",
                           0),
            0u)
      << lost.err;
  const testing::Outcome kept =
      RunDesign({"--response", "elliptic", "--sections", "17", "--attenuation", "100", "--ripple",
                 "0.01", "--ql", "inf", "--json"});
  ASSERT_EQ(kept.exitCode, 0) << kept.err;
  const nlohmann::json doc = nlohmann::json::parse(kept.out);
  for (const auto& variant : doc["variants"])
    EXPECT_LT(variant["selfCheck"]["transferDeviationDb"].get<double>(), 0.01);
}

TEST(GeneralDesignTest, ValuesTheResponseDoesNotReadAreWarnedAbout) {
  const testing::Outcome run = RunDesign(
      {"--response", "bessel", "--attenuation", "50", "--phase-error", "0.5", "--ripple", "1"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err,
            "filtr design: warning: --ripple is not used by a Bessel design\n"
            "filtr design: warning: --attenuation is not used by a Bessel design\n"
            "filtr design: warning: --phase-error is not used by a Bessel design\n");
}

// The header names the design and where its cutoff lies; each trap's line
// gives the resonance of its own L and C.
TEST(GeneralDesignTest, SummaryListsEveryBranchWithItsTransmissionZero) {
  const testing::Outcome run =
      RunDesign({"--response", "elliptic", "--sections", "5", "--cutoff", "10", "--ripple", "0.5",
                 "--attenuation", "45", "--load", "50", "--lang", "en"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = LinesOf(run.out);
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[1], " Elliptic (Cauer) lowpass filter, n = 5");
  EXPECT_EQ(lines[2], " Cutoff 10.000000 MHz, at the ripple edge");
  EXPECT_EQ(lines[3].rfind(" Ripple 0.500 dB, attenuation at least 45.00 dB from ", 0), 0u);
  EXPECT_EQ(lines[4], " Odd order: the classical Cauer response");
  EXPECT_EQ(lines[6], " Variant 1 (fewest inductors)");
  // Every "L || C" line, with the values of the two element lines under it.
  int traps = 0;
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    const std::size_t at = lines[i].find(", transmission zero at ");
    if (at == std::string::npos)
      continue;
    ++traps;
    const double mhz = std::stod(lines[i].substr(at + 23));
    const double nh = std::stod(lines[i + 1].substr(lines[i + 1].find('=') + 1));
    const double pf = std::stod(lines[i + 2].substr(lines[i + 2].find('=') + 1));
    EXPECT_NEAR(mhz, 1e-6 / (2 * std::numbers::pi * std::sqrt(nh * 1e-9 * pf * 1e-12)), 1e-5 * mhz);
  }
  EXPECT_EQ(traps, 4);  // two in each variant
}

TEST(GeneralDesignTest, ReportIsCodePage866WithItsBranchLines) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("filtr_general_report_" + std::to_string(getpid()) + ".txt");
  const testing::Outcome run =
      RunDesign({"--kind", "bandstop", "--response", "chebyshev", "--sections", "3", "--lower",
                 "10", "--upper", "20", "--report", path.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(path, std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  // " Режекторный фильтр Чебышева, n = 3" in code page 866, CR LF ended.
  const std::string title =
      "\r\n \x90\xa5\xa6\xa5\xaa\xe2\xae\xe0\xad\xeb\xa9 \xe4\xa8\xab\xec\xe2\xe0 "
      "\x97\xa5\xa1\xeb\xe8\xa5\xa2\xa0, n = 3\r\n";
  EXPECT_EQ(report.rfind(title, 0), 0u);
  // Three branches per variant, two variants.
  std::size_t branches = 0;
  for (std::size_t at = report.find(" \x82\xa5\xe2\xa2\xec "); at != std::string::npos;
       at = report.find(" \x82\xa5\xe2\xa2\xec ", at + 1))
    ++branches;
  EXPECT_EQ(branches, 6u);
}

// The JSON's branches are the ladder: element values that give the trap's
// resonance at the transfer function's zeros, equal for both variants.
TEST(GeneralDesignTest, JsonHasTheBranchStructure) {
  const testing::Outcome run =
      RunDesign({"--response", "elliptic", "--sections", "4", "--cutoff", "10", "--ripple", "0.1",
                 "--attenuation", "40", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["design"]["response"], "elliptic");
  EXPECT_EQ(doc["design"]["ellipticForm"], "equally-terminated");
  EXPECT_EQ(doc["design"]["cutoffAt"], "ripple");
  EXPECT_GT(doc["stopbandEdgeMHz"].get<double>(), 10);
  std::vector<double> zeros;
  for (const auto& variant : doc["variants"]) {
    const auto& branches = variant["branches"];
    ASSERT_EQ(branches.size(), 4u);
    for (const auto& b : branches) {
      if (b["elements"].size() != 2)
        continue;
      double nh = 0, pf = 0;
      for (const auto& e : b["elements"]) {
        if (e.contains("nanohenries"))
          nh = e["nanohenries"];
        else
          pf = e["picofarads"];
      }
      zeros.push_back(1e-6 / (2 * std::numbers::pi * std::sqrt(nh * 1e-9 * pf * 1e-12)));
      EXPECT_EQ(b["armsJoined"], b["placement"] == "series" ? "parallel" : "series");
    }
    EXPECT_TRUE(variant["selfCheck"]["agrees"]);
    EXPECT_LT(variant["selfCheck"]["transferDeviationDb"].get<double>(), 0.01);
  }
  // One finite zero for n = 4 in this form, the same in both variants.
  ASSERT_EQ(zeros.size(), 2u);
  EXPECT_NEAR(zeros[0], zeros[1], 1e-6 * zeros[0]);
}

// The document holds what the design is made of, and null for what it is
// not: the entered values it does not read, and the prototype values and
// effective Q that only the dialogue's synthesis has.
TEST(GeneralDesignTest, JsonHasNullForWhatTheDesignDoesNotHave) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> nulls;   // members of "design", and of the document with a /
    std::vector<std::string> values;  // present and not null
  };
  const Case kCases[] = {
      {{"--response", "elliptic"},
       {"lowerEdgeMHz", "upperEdgeMHz", "sourceOhms", "/prototype", "/effectiveQ"},
       {"cutoffMHz", "rippleDb", "loadOhms"}},
      {{"--kind", "bandpass", "--lower", "10", "--upper", "12"},
       {"cutoffMHz", "rippleDb", "sourceOhms"},
       {"lowerEdgeMHz", "upperEdgeMHz", "/prototype", "/effectiveQ"}},
      {{"--response", "chebyshev", "--termination", "one-sided", "--source", "50"},
       {"lowerEdgeMHz", "upperEdgeMHz"},
       {"cutoffMHz", "rippleDb", "sourceOhms", "/prototype"}},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const testing::Outcome run = RunDesign(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    const auto member = [&doc](const std::string& name) {
      return name.front() == '/' ? doc.at(name.substr(1)) : doc.at("design").at(name);
    };
    for (const std::string& name : c.nulls)
      EXPECT_TRUE(member(name).is_null()) << c.args.front() << " " << name;
    for (const std::string& name : c.values)
      EXPECT_FALSE(member(name).is_null()) << c.args.front() << " " << name;
  }
}

}  // namespace
}  // namespace filtr
