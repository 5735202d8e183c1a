// The command line of `filtr design`: the form's defaults and ranges, the
// usage errors that name the option and its range, and the sweep.
#include "batch/design_request.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace filtr {
namespace {

ParseOutcome Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "design");
  return ParseDesignRequest(static_cast<int>(args.size()), args.data());
}

// The arguments of a case as one line, for failure messages.
std::string Joined(const std::vector<const char*>& args) {
  std::string line;
  for (const char* arg : args) {
    if (!line.empty())
      line += ' ';
    line += arg;
  }
  return line;
}

TEST(DesignRequestTest, DefaultsAreThoseOfTheForm) {
  const ParseOutcome o = Parse({});
  ASSERT_EQ(o.status, ParseStatus::Run) << o.message;
  const DesignParameters defaults;
  const DesignParameters& p = o.request.state.parameters;
  EXPECT_EQ(p.sectionCount, defaults.sectionCount);
  EXPECT_EQ(p.cutoffMHz, defaults.cutoffMHz);
  EXPECT_EQ(p.upperEdgeMHz, defaults.upperEdgeMHz);
  EXPECT_EQ(p.sourceOhms, defaults.sourceOhms);
  EXPECT_EQ(o.request.state.filterKind, FilterKind::LowPass);
  EXPECT_EQ(o.request.state.termination, Termination::TwoSided);
  EXPECT_EQ(o.request.quality.inductorQ, defaults.resonatorQ);
  EXPECT_EQ(o.request.quality.capacitorQ, kIdealQ);
  EXPECT_FALSE(o.request.sweep.has_value());
  EXPECT_EQ(o.request.format, SummaryFormat::Text);
}

TEST(DesignRequestTest, ReadsEveryChoiceAndValue) {
  const ParseOutcome o = Parse({"--kind",        "coupled-bandpass",
                                "--response",    "chebyshev",
                                "--termination", "one-sided",
                                "--sections",    "20",
                                "--lower",       "100",
                                "--upper",       "100.5",
                                "--ripple",      "10",
                                "--load",        "10000",
                                "--source",      "0",
                                "--q",           "500",
                                "--ql",          "inf",
                                "--qc",          "250",
                                "--sweep",       "90:110:5",
                                "--log",         "--json",
                                "--spice",       "f.cir"});
  ASSERT_EQ(o.status, ParseStatus::Run) << o.message;
  const DesignRequest& r = o.request;
  EXPECT_EQ(r.state.filterKind, FilterKind::BandPassQuasiPolynomial);
  EXPECT_EQ(r.state.responseKind, ResponseKind::Chebyshev);
  EXPECT_EQ(r.state.termination, Termination::OneSided);
  EXPECT_EQ(r.state.parameters.sectionCount, 20);
  EXPECT_EQ(r.state.parameters.upperEdgeMHz, 100.5);
  EXPECT_EQ(r.state.parameters.resonatorQ, 500);
  EXPECT_EQ(r.quality.inductorQ, kIdealQ);
  EXPECT_EQ(r.quality.capacitorQ, 250);
  ASSERT_TRUE(r.sweep.has_value());
  EXPECT_EQ(r.sweep->points, 5);
  EXPECT_EQ(r.sweep->scale, SweepScale::Logarithmic);
  EXPECT_EQ(r.format, SummaryFormat::Json);
  EXPECT_EQ(r.spicePath, std::filesystem::path("f.cir"));
  EXPECT_FALSE(r.csvPath.has_value());
}

TEST(DesignRequestTest, UsageErrorsNameTheOptionAndWhatItAllows) {
  struct Case {
    std::vector<const char*> args;
    const char* expected;  // in the message
  };
  const Case kCases[] = {
      {{"--sections", "1"}, "--sections: Value 1 not in range 2 to 20"},
      {{"--sections", "21"}, "--sections"},
      {{"--sections", "2.5"}, "--sections"},
      {{"--cutoff", "5000.5"}, "--cutoff: Value 5000.5 not in range 0 to 5000"},
      {{"--cutoff", "-1"}, "--cutoff"},
      {{"--ripple", "11"}, "0 to 10"},
      {{"--load", "10001"}, "0 to 10000"},
      {{"--source", "100001"}, "0 to 100000"},
      {{"--q", "501"}, "0 to 500"},
      {{"--ql", "0"}, "--ql"},
      {{"--kind", "notch"}, "--kind: notch not in {lowpass,highpass,bandpass,coupled-bandpass}"},
      {{"--response", "bessel"}, "--response"},
      {{"--kind", "bandpass", "--lower", "60", "--upper", "59"},
       "--upper: Value 59 not in range 60 (--lower) to 5000"},
      {{"--sweep", "1:2"}, "--sweep: expected START:STOP:POINTS"},
      {{"--sweep", "0:2:5"}, "--sweep: the start frequency must be above 0 MHz"},
      {{"--sweep", "3:2:5"}, "--sweep"},
      {{"--sweep", "1:2:1"}, "--sweep"},
      {{"--sweep", "1:2:-4294967286"}, "--sweep"},  // -2^32 + 10 would wrap to 10 points
      {{"--kind", "coupled-bandpass", "--variant", "2"}, "--variant"},
      {{"--frobnicate"}, "--frobnicate"},
  };
  for (const Case& c : kCases) {
    const ParseOutcome o = Parse(c.args);
    EXPECT_EQ(o.status, ParseStatus::UsageError) << Joined(c.args);
    EXPECT_NE(o.message.find(c.expected), std::string::npos)
        << "message: " << o.message << "\nexpected: " << c.expected;
  }
}

TEST(DesignRequestTest, RangeEndsAreAccepted) {
  for (const std::vector<const char*>& args : {std::vector<const char*>{"--sections", "2"},
                                               {"--sections", "20"},
                                               {"--cutoff", "0"},
                                               {"--cutoff", "5000"},
                                               {"--cutoff", "1e3"},
                                               {"--ripple", "0"},
                                               {"--q", "500"}}) {
    EXPECT_EQ(Parse(args).status, ParseStatus::Run) << Joined(args);
  }
}

TEST(DesignRequestTest, HelpAndVersionAreForStandardOutput) {
  const ParseOutcome help = Parse({"--help"});
  EXPECT_EQ(help.status, ParseStatus::Help);
  EXPECT_NE(help.message.find("--touchstone"), std::string::npos);
  const ParseOutcome version = Parse({"--version"});
  EXPECT_EQ(version.status, ParseStatus::Version);
  EXPECT_EQ(version.message.rfind("filtr ", 0), 0u);
}

TEST(DesignRequestTest, ReadsTheStandardValueToleranceAndPlotOptions) {
  const ParseOutcome o =
      Parse({"--series", "E96", "--tolerance", "2.5", "--trials", "300", "--seed",
             "18446744073709551615", "--mask", "3.5:40:150", "--plot", "p.png", "--plot-delay"});
  ASSERT_EQ(o.status, ParseStatus::Run) << o.message;
  const DesignRequest& r = o.request;
  EXPECT_EQ(r.build.series, StandardSeries::E96);
  ASSERT_TRUE(r.build.tolerance);
  EXPECT_EQ(r.build.tolerance->percent, 2.5);
  EXPECT_EQ(r.build.tolerance->trials, 300);
  EXPECT_EQ(r.build.tolerance->seed, 18446744073709551615u);
  ASSERT_TRUE(r.build.tolerance->mask);
  EXPECT_EQ(r.build.tolerance->mask->maxPassbandLossDb, 3.5);
  EXPECT_EQ(r.build.tolerance->mask->minStopbandDb, 40);
  EXPECT_EQ(r.build.tolerance->mask->stopbandHertz, 150e6);
  EXPECT_FALSE(r.build.tolerance->mask->passbandEdgeHertz);
  const ParseOutcome edged = Parse({"--tolerance", "5", "--mask", "1:20:100:30"});
  ASSERT_EQ(edged.status, ParseStatus::Run) << edged.message;
  EXPECT_EQ(edged.request.build.tolerance->mask->passbandEdgeHertz, 30e6);
  EXPECT_EQ(r.plotPath, std::filesystem::path("p.png"));
  EXPECT_EQ(r.plotDelay, DelayAxis::Shown);

  const ParseOutcome defaults = Parse({"--tolerance", "5"});
  ASSERT_EQ(defaults.status, ParseStatus::Run) << defaults.message;
  EXPECT_FALSE(defaults.request.build.series);
  EXPECT_EQ(defaults.request.build.tolerance->trials, kDefaultTrials);
  EXPECT_EQ(defaults.request.build.tolerance->seed, kDefaultSeed);
  EXPECT_FALSE(defaults.request.build.tolerance->mask);
  EXPECT_FALSE(Parse({}).request.build.tolerance);
}

TEST(DesignRequestTest, BuildOptionsRefuseWhatTheyCannotUse) {
  struct Case {
    std::vector<const char*> args;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {{"--series", "E7"}, "--series"},
      {{"--tolerance", "101"}, "--tolerance: Value 101 not in range 0 to 100"},
      {{"--tolerance", "5", "--trials", "0"}, "--trials: Value 0 not in range"},
      {{"--trials", "10"}, "need --tolerance"},
      {{"--seed", "3"}, "need --tolerance"},
      {{"--tolerance", "5", "--seed", "-1"}, "--seed: Value -1 is not a whole number"},
      {{"--tolerance", "5", "--seed", "18446744073709551616"}, "--seed: Value 1844"},
      {{"--tolerance", "5", "--seed", "+3"}, "--seed: Value +3"},
      {{"--mask", "1:20:100"}, "need --tolerance"},
      {{"--tolerance", "5", "--mask", "1:20"}, "--mask: expected LOSS:ATTEN:MHZ"},
      {{"--tolerance", "5", "--mask", "1:20:100:4:5"}, "--mask: expected LOSS:ATTEN:MHZ"},
      {{"--tolerance", "5", "--mask", "1:20:100:"}, "--mask: expected LOSS:ATTEN:MHZ"},
      {{"--tolerance", "5", "--mask", "1:20:100:0"}, "frequencies must be above 0"},
      {{"--tolerance", "5", "--mask", "1:20:inf"}, "--mask: expected LOSS:ATTEN:MHZ"},
      {{"--tolerance", "5", "--mask", "-1:20:100"}, "must not be negative"},
      {{"--tolerance", "5", "--mask", "1:20:0"}, "frequencies must be above 0"},
      {{"--plot-delay"}, "--plot-delay: it needs --plot"},
      {{"--plot", "-", "--json"}, "not with --json"},
  };
  for (const Case& c : cases) {
    const ParseOutcome o = Parse(c.args);
    EXPECT_EQ(o.status, ParseStatus::UsageError) << Joined(c.args);
    EXPECT_NE(o.message.find(c.expected), std::string::npos)
        << "message: " << o.message << "\nexpected: " << c.expected;
  }
}

}  // namespace
}  // namespace filtr
