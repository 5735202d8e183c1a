// The command line of `filtr design`: the form's defaults and ranges, the
// usage errors that name the option and its range, and the sweep.
#include "design/design_request.hpp"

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
    // The blank goes between arguments and not before the first. An empty argument still shows as
    // a trailing blank: {"--csv", ""} becomes "--csv ".
    if (!line.empty())
      line += ' ';
    line += arg;
  }
  return line;
}

TEST(DesignRequestTest, DefaultsAreThoseOfTheForm) {
  const ParseOutcome o = Parse({});
  ASSERT_EQ(o.status, ParseStatus::Run) << o.message;
  // The expected values come from a default-constructed DesignParameters, not from literals, so a
  // changed default of the form needs no change here; what is tested is that the parser takes over
  // the same ones.
  const DesignParameters defaults;
  const DesignParameters& p = o.request.state.parameters;
  EXPECT_EQ(p.sectionCount, defaults.sectionCount);
  EXPECT_EQ(p.cutoffMHz, defaults.cutoffMHz);
  EXPECT_EQ(p.upperEdgeMHz, defaults.upperEdgeMHz);
  EXPECT_EQ(p.sourceOhms, defaults.sourceOhms);
  EXPECT_EQ(o.request.state.filterKind, FilterKind::LowPass);
  EXPECT_EQ(o.request.state.termination, Termination::TwoSided);
  // With neither --q nor --ql entered, the inductor Q of the analysis follows the form's resonator
  // Q, while the capacitors are ideal until --qc says otherwise.
  EXPECT_EQ(o.request.quality.inductorQ, defaults.resonatorQ);
  EXPECT_EQ(o.request.quality.capacitorQ, kIdealQ);
  EXPECT_FALSE(o.request.sweep.has_value());
  EXPECT_EQ(o.outputs.format, SummaryFormat::Text);
}

// The grammar is defined once a thread and cleared for every parse: nothing
// of a parse, run, refused or help, reaches the next.
TEST(DesignRequestTest, NothingOfOneParseReachesTheNext) {
  // The first case sets many of the values checked below (kind, response, ripple, Q, series,
  // tolerance, CSV path, format), so each would show if it stayed behind. The others add the power
  // options, a value out of range (99 sections, where 20 is the most) and a parse that ends in
  // help.
  const std::vector<std::vector<const char*>> before = {
      {"--kind", "bandpass", "--response", "chebyshev",   "--ripple", "1",      "--lower",
       "60",     "--upper",  "70",         "--json",      "--csv",    "x.csv",  "--ql",
       "80",     "--series", "E12",        "--tolerance", "5",        "--kind", "diplexer"},
      {"--kind", "absorptive-lowpass", "--power", "100", "--harmonic-dbc", "-30"},
      {"--sections", "99"},
      {"--help"},
  };
  for (const auto& args : before) {
    // The outcome of this parse is dropped, since it may be a run, a refusal or help; only what it
    // could leave for the empty parse after it counts.
    Parse(args);
    const ParseOutcome o = Parse({});
    ASSERT_EQ(o.status, ParseStatus::Run) << Joined(args) << ": " << o.message;
    const DesignParameters defaults;
    EXPECT_EQ(o.request.state.filterKind, FilterKind::LowPass) << Joined(args);
    EXPECT_EQ(o.request.state.responseKind, ResponseKind::Butterworth) << Joined(args);
    EXPECT_EQ(o.request.state.parameters.rippleDb, defaults.rippleDb) << Joined(args);
    EXPECT_EQ(o.request.quality.inductorQ, defaults.resonatorQ) << Joined(args);
    EXPECT_FALSE(o.request.threePort) << Joined(args);
    // One check covers three optional build choices, so a failure says that one of them was
    // carried over but not which.
    EXPECT_FALSE(o.request.build.series || o.request.build.tolerance || o.request.build.power)
        << Joined(args);
    EXPECT_FALSE(o.outputs.csvPath) << Joined(args);
    EXPECT_EQ(o.outputs.format, SummaryFormat::Text) << Joined(args);
    // An empty command line enters nothing and gives no reason for a warning, so an entry in
    // either list could only come from the parse before.
    EXPECT_TRUE(o.given.empty()) << Joined(args);
    EXPECT_TRUE(o.warnings.empty()) << Joined(args);
  }
}

TEST(DesignRequestTest, ReadsEveryChoiceAndValue) {
  // Several values sit at the top of their ranges: 20 sections, 10 dB ripple, a load of 10000 and
  // a Q of 500. The source of 0 with a one-sided termination passes only because the kind is
  // coupled-bandpass; lowpass, highpass and bandpass refuse that pair, as
  // OneSidedDesignsNeedASourceResistance shows.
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
  // --q and --ql are both given and must stay apart: 500 goes to the design's resonator Q, while
  // --ql takes the place of --q as the inductor Q of the analysis, here ideal.
  EXPECT_EQ(r.state.parameters.resonatorQ, 500);
  EXPECT_EQ(r.quality.inductorQ, kIdealQ);
  EXPECT_EQ(r.quality.capacitorQ, 250);
  ASSERT_TRUE(r.sweep.has_value());
  EXPECT_EQ(r.sweep->points, 5);
  // --log is an option of its own, after --sweep on the command line, yet its effect is kept in
  // the sweep.
  EXPECT_EQ(r.sweep->scale, SweepScale::Logarithmic);
  EXPECT_EQ(o.outputs.format, SummaryFormat::Json);
  EXPECT_EQ(o.outputs.spicePath, std::filesystem::path("f.cir"));
  EXPECT_FALSE(o.outputs.csvPath.has_value());
}

TEST(DesignRequestTest, UsageErrorsNameTheOptionAndWhatItAllows) {
  struct Case {
    std::vector<const char*> args;
    // A fragment that the message must contain, not the whole of it. Some cases hold only the
    // option's name, so their wording may change freely; whole messages are compared by
    // ExpectMessages.
    const char* expected;  // in the message
  };
  // The range cases step just past an end, such as 1 and 21 for sections of 2 to 20, or 5000.5 for
  // a cutoff up to 5000. The sweeps fail one rule each: a missing field, a start at 0, a stop
  // below the start, and too few points. A value such as -1 has to be read as the option's value
  // although it begins with a dash.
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
      {{"--kind", "notch"},
       "--kind: notch not in {lowpass,highpass,bandpass,coupled-bandpass,bandstop,diplexer,"
       "absorptive-lowpass,absorptive-highpass,band-diplexer}"},
      {{"--response", "cauer"}, "--response"},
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
  // The first element names its type because the loop deduces the list's element type from it;
  // bare inner braces have no type to deduce from.
  for (const std::vector<const char*>& args : {std::vector<const char*>{"--sections", "2"},
                                               {"--sections", "20"},
                                               {"--cutoff", "0"},
                                               {"--cutoff", "5000"},
                                               {"--cutoff", "1e3"},
                                               {"--ripple", "0"},
                                               {"--q", "500"}}) {
    // Run here means only that the parser accepts the value. A cutoff of 0 passes because the
    // form's range includes it, although the help gives the range a design takes as above 0. 1e3
    // shows that real values may have an exponent, which --sections refuses.
    EXPECT_EQ(Parse(args).status, ParseStatus::Run) << Joined(args);
  }
}

TEST(DesignRequestTest, HelpAndVersionAreForStandardOutput) {
  const ParseOutcome help = Parse({"--help"});
  EXPECT_EQ(help.status, ParseStatus::Help);
  // The text of the help comes back in the message with a status of its own, so the caller can
  // tell it from a refusal, which uses the same field.
  EXPECT_NE(help.message.find("--touchstone"), std::string::npos);
  // The ranges a design takes: the form's zero of these values is refused.
  for (const char* range :
       {"--cutoff FLOAT:[above 0 to 5000]=50", "--load FLOAT:[above 0 to 10000]",
        "--sections INT|auto:[2 to 20 or auto]", "--touchstone-version TEXT:{1.1,2.0}",
        "--ladder TEXT:{built,designed}"})
    EXPECT_NE(help.message.find(range), std::string::npos) << range;
  const ParseOutcome version = Parse({"--version"});
  EXPECT_EQ(version.status, ParseStatus::Version);
  // rfind with position 0 can match only at the start of the string, so this checks the prefix and
  // leaves the version number open.
  EXPECT_EQ(version.message.rfind("filtr ", 0), 0u);
}

TEST(DesignRequestTest, ReadsTheStandardValueToleranceAndPlotOptions) {
  // The seed is 2^64 - 1, the largest that 64 bits hold; one more is refused in
  // BuildOptionsRefuseWhatTheyCannotUse.
  const ParseOutcome o =
      Parse({"--series", "E96", "--tolerance", "2.5", "--trials", "300", "--seed",
             "18446744073709551615", "--mask", "3.5:40:150", "--plot", "p.png", "--plot-delay"});
  ASSERT_EQ(o.status, ParseStatus::Run) << o.message;
  const DesignRequest& r = o.request;
  EXPECT_EQ(r.build.series, StandardSeries::E96);
  ASSERT_TRUE(r.build.tolerance);
  EXPECT_EQ(r.build.tolerance->percent, 2.5);
  EXPECT_EQ(r.build.tolerance->trials, 300);
  // The seed has to be read as an integer all the way: a double has 53 bits of precision and would
  // round this value up to 2^64.
  EXPECT_EQ(r.build.tolerance->seed, 18446744073709551615u);
  ASSERT_TRUE(r.build.tolerance->mask);
  EXPECT_EQ(r.build.tolerance->mask->maxPassbandLossDb, 3.5);
  EXPECT_EQ(r.build.tolerance->mask->minStopbandDb, 40);
  // The mask is entered in MHz but kept in hertz, so the 150 of 3.5:40:150 becomes 150e6; the loss
  // and the attenuation stay in dB as entered.
  EXPECT_EQ(r.build.tolerance->mask->stopbandHertz, 150e6);
  // The fourth field of a mask is optional, and leaving it out leaves the edge unset instead of
  // giving it a value. The next case fills it: in 1:20:100:30 the 30 becomes 30e6 Hz.
  EXPECT_FALSE(r.build.tolerance->mask->passbandEdgeHertz);
  const ParseOutcome edged = Parse({"--tolerance", "5", "--mask", "1:20:100:30"});
  ASSERT_EQ(edged.status, ParseStatus::Run) << edged.message;
  EXPECT_EQ(edged.request.build.tolerance->mask->passbandEdgeHertz, 30e6);
  EXPECT_EQ(o.outputs.plotPath, std::filesystem::path("p.png"));
  EXPECT_TRUE(o.outputs.plotDelay);

  // --tolerance alone is enough to set up the trials: their number and seed take the named
  // defaults, and no mask is applied. Without --tolerance, as the last check has it, there is no
  // tolerance setting at all.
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
  // --trials, --seed and --mask are refused without --tolerance even when their own values are
  // good, so the cases that test those values give --tolerance first. A mask takes three or four
  // fields: two, five or an empty fourth (1:20:100:) are all refused for their form, while a
  // frequency of 0 has the right form and gets a message of its own.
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

// Every number is read as the form reads it: decimal only, so that a
// leading zero is no octal and 0x no hexadecimal, blanks at both ends ignored.
TEST(DesignRequestTest, NumbersAreReadAsTheFormReadsThem) {
  // A plus sign and a bare trailing point are accepted in a real value (+75.), and blanks may also
  // stand around the colons within --sweep and --mask. The seed is stricter about signs: +3 is
  // refused in BuildOptionsRefuseWhatTheyCannotUse.
  const ParseOutcome o =
      Parse({"--sections", "010",   "--cutoff", " 50.5 ",        "--load", "+75.",        "--ql",
             " inf ",      "--qc",  "0250",     "--tolerance",   "5.",     "--trials",    "010",
             "--seed",     " 010 ", "--sweep",  " 1 : 10 : 05 ", "--mask", " 1 :020: 100"});
  ASSERT_EQ(o.status, ParseStatus::Run) << o.message;
  const DesignRequest& r = o.request;
  // Read as octal, 010 would give 8 here, 0250 would give 168 for the capacitor Q and 020 would
  // give 16 for the mask's attenuation. All of those lie within their ranges, so such a misreading
  // would pass without an error and only these comparisons would show it.
  EXPECT_EQ(r.state.parameters.sectionCount, 10);
  EXPECT_EQ(r.state.parameters.cutoffMHz, 50.5);
  EXPECT_EQ(r.state.parameters.loadOhms, 75);
  EXPECT_EQ(r.quality.inductorQ, kIdealQ);
  EXPECT_EQ(r.quality.capacitorQ, 250);
  ASSERT_TRUE(r.build.tolerance);
  EXPECT_EQ(r.build.tolerance->percent, 5);
  EXPECT_EQ(r.build.tolerance->trials, 10);
  EXPECT_EQ(r.build.tolerance->seed, 10u);
  ASSERT_TRUE(r.build.tolerance->mask);
  EXPECT_EQ(r.build.tolerance->mask->minStopbandDb, 20);
  ASSERT_TRUE(r.sweep);
  EXPECT_EQ(r.sweep->startMHz, 1);
  EXPECT_EQ(r.sweep->stopMHz, 10);
  EXPECT_EQ(r.sweep->points, 5);
}

// Unlike the Case structs of the other tests, which look for a fragment, this one pins the message
// to the letter.
struct MessageCase {
  std::vector<const char*> args;
  const char* message;  // the whole message
};

// Every command line passed here must be refused, since the status is checked as well as the text.
// The checks are EXPECT, not ASSERT, so one wrong message does not hide the cases after it. A
// reworded message in the parser has to be changed in these tables too.
void ExpectMessages(const std::vector<MessageCase>& cases) {
  for (const MessageCase& c : cases) {
    const ParseOutcome o = Parse(c.args);
    EXPECT_EQ(o.status, ParseStatus::UsageError) << Joined(c.args);
    EXPECT_EQ(o.message, c.message) << Joined(c.args);
  }
}

TEST(DesignRequestTest, HexadecimalAndOtherNonDecimalNumbersAreRefused) {
  // Two refusals are kept apart for counts: 0x10 is not a number at all, while 1e1 and 2.5 are
  // numbers that are not written in whole decimal digits, even though 1e1 equals 10 and would be
  // in range. inf is refused for a cutoff but means ideal for --ql, whose message therefore gives
  // its range and that word. --sweep and --mask quote the whole value, not just the field that
  // failed.
  ExpectMessages({
      {{"--sections", "0x10"}, "--sections: Value 0x10 is not a number"},
      {{"--sections", "1e1"}, "--sections: Value 1e1 is not a whole number in decimal digits"},
      {{"--sections", "2.5"}, "--sections: Value 2.5 is not a whole number in decimal digits"},
      {{"--cutoff", "0x1p3"}, "--cutoff: Value 0x1p3 is not a number"},
      {{"--cutoff", "inf"}, "--cutoff: Value inf is not a number"},
      {{"--ripple", "nan"}, "--ripple: Value nan is not a number"},
      {{"--cutoff", "50,5"}, "--cutoff: Value 50,5 is not a number"},
      {{"--ql", "0x10"}, "--ql: Value 0x10 not in range 0.001 to 1e+09 (inf: ideal)"},
      {{"--tolerance", "0x5"}, "--tolerance: Value 0x5 is not a number"},
      {{"--tolerance", "5", "--trials", "0x10"}, "--trials: Value 0x10 is not a number"},
      {{"--tolerance", "5", "--seed", "0x10"},
       "--seed: Value 0x10 is not a whole number from 0 to 18446744073709551615"},
      {{"--sweep", "0x1:2:5"},
       "--sweep: expected START:STOP:POINTS with frequencies in MHz, got 0x1:2:5"},
      {{"--sweep", "1:2:0x5"},
       "--sweep: expected START:STOP:POINTS with frequencies in MHz, got 1:2:0x5"},
      {{"--sweep", "1:inf:5"},
       "--sweep: expected START:STOP:POINTS with frequencies in MHz, got 1:inf:5"},
      {{"--tolerance", "5", "--mask", "0x1:20:100"},
       "--mask: expected LOSS:ATTEN:MHZ[:PASSMHZ] in dB, dB and MHz, got 0x1:20:100"},
  });
}

// An output whose file name was forgotten takes the next option for it.
TEST(DesignRequestTest, EmptyValuesAreRefusedForEveryOption) {
  // --tolerance stands before the empty --seed, --mask and --trials so that the message is about
  // the empty value and not about the missing --tolerance. In --report= x.txt the option is not
  // blamed: the leftover x.txt is what gets reported.
  ExpectMessages({
      {{"--csv", ""}, "--csv: the value is empty"},
      {{"--report", ""}, "--report: the value is empty"},
      {{"--schematic", ""}, "--schematic: the value is empty"},
      {{"--touchstone", ""}, "--touchstone: the value is empty"},
      {{"--spice", ""}, "--spice: the value is empty"},
      {{"--plot", ""}, "--plot: the value is empty"},
      {{"--sweep", ""}, "--sweep: the value is empty"},
      {{"--tolerance", "5", "--seed", ""}, "--seed: the value is empty"},
      {{"--tolerance", "5", "--mask", ""}, "--mask: the value is empty"},
      {{"--sections", ""}, "--sections: the value is empty"},
      {{"--cutoff", ""}, "--cutoff: the value is empty"},
      {{"--ql", ""}, "--ql: the value is empty"},
      {{"--qc", ""}, "--qc: the value is empty"},
      {{"--tolerance", ""}, "--tolerance: the value is empty"},
      {{"--tolerance", "5", "--trials", ""}, "--trials: the value is empty"},
      // "--name=" is the empty value it spells, never a way to take the next
      // argument for the value.
      {{"--upper=", "1000"}, "--upper: the value is empty"},
      {{"--upper=", "--q", "5"}, "--upper: the value is empty"},
      {{"--report=", "--csv", "x.csv"}, "--report: the value is empty"},
      {{"--report=", "x.txt"}, "The following argument was not expected: x.txt"},
  });
  // After an option that takes a value, it is that value's text, whatever
  // kind of value the option takes; after a flag or an option given
  // "--name=value", it is the empty value it spells.
  ExpectMessages({
      {{"--cutoff", "--upper="}, "--cutoff: Value --upper= is not a number"},
      {{"--ql", "--upper="}, "--ql: Value --upper= not in range 0.001 to 1e+09 (inf: ideal)"},
      {{"--sweep", "--upper="},
       "--sweep: expected START:STOP:POINTS with frequencies in MHz, got --upper="},
      {{"--tolerance", "5", "--mask", "--upper="},
       "--mask: expected LOSS:ATTEN:MHZ[:PASSMHZ] in dB, dB and MHz, got --upper="},
      {{"--calibrate", "--upper="}, "--calibrate: it needs --inductors toroid:CORE or auto"},
      {{"--json", "--upper="}, "--upper: the value is empty"},
      {{"--log", "--upper="}, "--upper: the value is empty"},
      {{"--cutoff=5", "--upper="}, "--upper: the value is empty"},
  });
  // As the value of the option before it, it is that option's text.
  const ParseOutcome path = Parse({"--report", "--q="});
  ASSERT_EQ(path.status, ParseStatus::Run) << path.message;
  // The text --q= is kept whole as a file name, and no empty --q is reported.
  EXPECT_EQ(path.outputs.reportPath, std::filesystem::path("--q="));
  // The choices refuse it as any name that is not theirs.
  for (const char* option : {"--kind", "--response", "--termination", "--variant", "--series"}) {
    const ParseOutcome o = Parse({option, ""});
    EXPECT_EQ(o.status, ParseStatus::UsageError) << option;
    // Only the start of the message is compared, because the rest differs from option to option.
    // The colon makes sure that the full option name was matched.
    EXPECT_EQ(o.message.rfind(std::string(option) + ":", 0), 0u) << o.message;
  }
}

// Quality factors that would make the figures NaN or too long to print.
TEST(DesignRequestTest, QualityFactorsOfTheAnalysisHaveARange) {
  // 1e-320 is too small for a normal double, yet it is refused by the range and not as something
  // that is no number. 0.00099 lies just below the lower end, and -inf is not taken for the ideal
  // inf. The --q of 0.0001 is within the form's 0 to 500, but without --ql it also serves as the
  // inductor Q, where 0.001 is the least.
  ExpectMessages({
      {{"--ql", "1e-320"}, "--ql: Value 1e-320 not in range 0.001 to 1e+09 (inf: ideal)"},
      {{"--ql", "1e300"}, "--ql: Value 1e300 not in range 0.001 to 1e+09 (inf: ideal)"},
      {{"--qc", "0.00099"}, "--qc: Value 0.00099 not in range 0.001 to 1e+09 (inf: ideal)"},
      {{"--qc", "-inf"}, "--qc: Value -inf not in range 0.001 to 1e+09 (inf: ideal)"},
      {{"--q", "0.0001"},
       "--q: Value 0.0001 is below 0.001, the least inductor Q of the analysis, which takes --q "
       "unless --ql is given"},
  });
  // Both ends of the range belong to it. The last case repeats the --q of 0.0001 refused above:
  // with --ql 50 given, the analysis no longer takes its inductor Q from --q, so the value passes.
  for (const std::vector<const char*>& args : {std::vector<const char*>{"--ql", "0.001"},
                                               {"--ql", "1e9"},
                                               {"--qc", "1e9"},
                                               {"--qc", "0.001"},
                                               {"--q", "0.0001", "--ql", "50"}}) {
    EXPECT_EQ(Parse(args).status, ParseStatus::Run) << Joined(args);
  }
  // A Q of 0 stays the design check's to refuse, in the dialogue's words.
  EXPECT_EQ(Parse({"--q", "0"}).status, ParseStatus::Run);
}

// A one-sided design driven from 0 ohm has no S-parameters; the
// coupled-resonator kind is refused by the design check, as in the dialogue.
TEST(DesignRequestTest, OneSidedDesignsNeedASourceResistance) {
  const char* kMessage =
      "--source: Value 0 is not above 0: the analysis drives a one-sided design through its "
      "source resistance";
  for (const char* kind : {"lowpass", "highpass", "bandpass"}) {
    const ParseOutcome o = Parse({"--kind", kind, "--termination", "one-sided", "--source", "0"});
    EXPECT_EQ(o.status, ParseStatus::UsageError) << kind;
    EXPECT_EQ(o.message, kMessage) << kind;
    // A source of 0.01 ohm is enough, so it is zero itself that is refused and not small
    // resistances.
    EXPECT_EQ(Parse({"--kind", kind, "--termination", "one-sided", "--source", "0.01"}).status,
              ParseStatus::Run)
        << kind;
  }
  // The parse lets this kind through with the same source of 0, so its status here says nothing
  // about whether the design can be made.
  EXPECT_EQ(
      Parse({"--kind", "coupled-bandpass", "--termination", "one-sided", "--source", "0"}).status,
      ParseStatus::Run);
}

TEST(DesignRequestTest, FrequenciesOutsideTheAnalysisAreRefused) {
  const char* kRange =
      "--sweep: the frequencies must lie within 1e-06 to 1e+06 MHz, the range the analysis "
      "takes";
  // The spacing rule, worked for 1000:1000.0000001:4: four points make three steps over 1e-7 MHz,
  // about 3.3e-8 MHz each, which is 3.3e-11 of the frequency and so less than a billionth. All its
  // frequencies are within the range, so only this rule can refuse it. A mask keeps to the same
  // range, for the stopband frequency and for the optional passband edge, but its message also
  // quotes the value.
  ExpectMessages({
      {{"--sweep", "1:1e308:4"}, kRange},
      {{"--sweep", "1e-320:1:4", "--log"}, kRange},
      {{"--sweep", "1000:1000.0000001:4"},
       "--sweep: adjacent points would be less than a billionth of their frequency apart, too "
       "close for the ten significant digits of the files: widen the sweep or take fewer points"},
      {{"--sweep", "1:1e80:50"}, kRange},
      {{"--tolerance", "5", "--mask", "1:20:1e303"},
       "--mask: the frequencies must lie within 1e-06 to 1e+06 MHz, the range the analysis "
       "takes, got 1:20:1e303"},
      {{"--tolerance", "5", "--mask", "1:20:100:1e-7"},
       "--mask: the frequencies must lie within 1e-06 to 1e+06 MHz, the range the analysis "
       "takes, got 1:20:100:1e-7"},
  });
  // Both ends of the frequency range are allowed, and 50 points between them are far enough apart
  // for the spacing rule.
  EXPECT_EQ(Parse({"--sweep", "1e-6:1e6:50"}).status, ParseStatus::Run);
}

// A default that conflicts with an entered value is named as the default.
TEST(DesignRequestTest, ConflictingDefaultBandEdgesAreNamed) {
  // The default edges are 50 and 80 MHz. A lower edge of 100 clashes with the default 80, and an
  // upper edge of 40 with the default 50; in both cases the message begins with the option that
  // was entered and marks the other value as the default. With both entered, as in the third case,
  // no default is mentioned.
  ExpectMessages({
      {{"--kind", "bandpass", "--lower", "100"},
       "--lower: the default --upper 80 is below --lower 100; give --upper too"},
      {{"--kind", "coupled-bandpass", "--upper", "40"},
       "--upper: Value 40 not in range 50 (the default --lower) to 5000"},
      {{"--kind", "bandpass", "--lower", "60", "--upper", "59"},
       "--upper: Value 59 not in range 60 (--lower) to 5000"},
  });
}

// The entered values a design does not read are warned about, and only those.
TEST(DesignRequestTest, ValuesTheDesignDoesNotReadAreWarnedAbout) {
  struct Case {
    std::vector<const char*> args;
    // Compared as a whole, so the number and the order of the warnings count too; an empty list
    // means that there must be none.
    std::vector<std::string> warnings;
  };
  // Whether a value is read depends on the other choices: --ripple and --source are warned about
  // in a Butterworth or two-sided design, but the long Chebyshev, one-sided case reads both and
  // stays silent. In the same way --lower and --upper are read by a bandpass and not by a
  // highpass.
  const Case kCases[] = {
      {{"--ripple", "1"}, {"warning: --ripple is not used by a Butterworth design"}},
      {{"--source", "300"}, {"warning: --source is not used by a two-sided design"}},
      {{"--kind", "bandpass", "--cutoff", "20"},
       {"warning: --cutoff is not used by a bandpass design"}},
      {{"--kind", "coupled-bandpass", "--cutoff", "20"},
       {"warning: --cutoff is not used by a coupled-bandpass design"}},
      {{"--kind", "highpass", "--lower", "10", "--upper", "20"},
       {"warning: --lower is not used by a highpass design",
        "warning: --upper is not used by a highpass design"}},
      {{"--response", "chebyshev", "--ripple", "1", "--termination", "one-sided", "--source", "300",
        "--cutoff", "20", "--sections", "4", "--load", "50", "--q", "100"},
       {}},
      {{"--kind", "bandpass", "--lower", "10", "--upper", "20"}, {}},
      {{}, {}},
  };
  for (const Case& c : kCases) {
    const ParseOutcome o = Parse(c.args);
    // An unused value is no error: the design still runs, and the warnings come along with it.
    ASSERT_EQ(o.status, ParseStatus::Run) << Joined(c.args) << ": " << o.message;
    EXPECT_EQ(o.warnings, c.warnings) << Joined(c.args);
  }
}

// A caller with numbers gives them as numbers (the Python module): each
// option reads them as it reads their text, and refuses what it refuses in
// the same words.
OptionValue Numbers(std::string text, std::vector<OptionField> fields) {
  // The text is what messages quote, and the fields are the same values as numbers, one for each
  // part between colons. Nothing here checks that the two agree, so each case must keep them in
  // step.
  return {.text = std::move(text), .fields = std::move(fields)};
}

OptionField Whole(Real value) {
  // The flag records how the number was written, not its value: Whole(2) stands for 2 and
  // Fraction(2) for 2.0, which --sections refuses.
  return {.number = value, .whole = true};
}

OptionField Fraction(Real value) {
  return {.number = value, .whole = false};
}

TEST(DesignRequestTest, NumbersGivenAsNumbersAreReadAsTheirText) {
  // One list is read in two ways, directly as numbers and as command-line text, and the two
  // results must agree. --log is a flag and has no value at all. The inf of --ql comes with one
  // default field, with no number put into it, and must still end as the ideal Q.
  const std::vector<GivenOption> typed = {
      {"--kind", OptionValueOfText("bandpass")},
      {"--sections", Numbers("7", {Whole(7)})},
      {"--lower", Numbers("10.5", {Fraction(10.5)})},
      {"--upper", Numbers("14", {Whole(14)})},
      {"--ql", Numbers("inf", {{}})},
      {"--qc", Numbers("400", {Whole(400)})},
      {"--inductor-srf", Numbers("90", {Whole(90)})},
      {"--sweep", Numbers("1:30:11", {Whole(1), Whole(30), Whole(11)})},
      {"--log", std::nullopt},
      {"--tolerance", Numbers("5", {Whole(5)})},
      {"--trials", Numbers("20", {Whole(20)})},
      {"--seed", OptionValueOfText("3")},
      {"--mask", Numbers("1:30:40", {Whole(1), Whole(30), Whole(40)})},
  };
  const ParseOutcome read = ReadDesignRequest(typed);
  std::vector<std::string> arguments = ArgumentsOf(typed);
  // These pointers refer into the strings of arguments, which therefore must not be changed or
  // destroyed before Parse has returned. The list is complete before the first pointer is taken.
  std::vector<const char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  const ParseOutcome parsed = Parse(argv);
  ASSERT_EQ(read.status, ParseStatus::Run) << read.message;
  ASSERT_EQ(parsed.status, ParseStatus::Run) << parsed.message;
  const DesignRequest& r = read.request;
  const DesignRequest& p = parsed.request;
  EXPECT_EQ(r.state.filterKind, FilterKind::BandPassPolynomial);
  EXPECT_EQ(r.state.parameters.sectionCount, 7);
  EXPECT_EQ(r.state.parameters.lowerEdgeMHz, 10.5);
  EXPECT_EQ(r.state.parameters.upperEdgeMHz, 14);
  EXPECT_EQ(r.quality.inductorQ, kIdealQ);
  EXPECT_EQ(r.quality.capacitorQ, 400);
  // Where the two readings are compared with each other, no expected figure is written out; the
  // checks against literals around them make sure that both are not simply wrong in the same way.
  EXPECT_EQ(r.parts.inductorSelfResonanceHertz, p.parts.inductorSelfResonanceHertz);
  ASSERT_TRUE(r.sweep && p.sweep);
  EXPECT_EQ(r.sweep->points, 11);
  EXPECT_EQ(r.sweep->scale, SweepScale::Logarithmic);
  EXPECT_EQ(r.sweep->stopMHz, p.sweep->stopMHz);
  ASSERT_TRUE(r.build.tolerance && r.build.tolerance->mask);
  EXPECT_EQ(r.build.tolerance->trials, 20);
  EXPECT_EQ(r.build.tolerance->seed, 3u);
  EXPECT_EQ(r.build.tolerance->mask->stopbandHertz, p.build.tolerance->mask->stopbandHertz);
  EXPECT_EQ(read.warnings, parsed.warnings);
}

TEST(DesignRequestTest, NumbersGivenAsNumbersAreRefusedAsTheirText) {
  const OptionField none;
  // The fields can fail where each number is good by itself: 1:2 has two fields for an option of
  // one, and --stopband has one where it needs two. The 401.0 of the sweep equals a whole number
  // but is not written as one, so it is refused as a count of points.
  const std::vector<std::pair<GivenOption, const char*>> cases = {
      {{"--cutoff", Numbers("6000", {Whole(6000)})}, "--cutoff: Value 6000 not in range 0 to 5000"},
      {{"--cutoff", Numbers("nan", {none})}, "--cutoff: Value nan is not a number"},
      {{"--cutoff", Numbers("1:2", {Whole(1), Whole(2)})}, "--cutoff: Value 1:2 is not a number"},
      {{"--sections", Numbers("2.0", {Fraction(2)})},
       "--sections: Value 2.0 is not a whole number in decimal digits"},
      {{"--ql", Numbers("0", {Whole(0)})},
       "--ql: Value 0 not in range 0.001 to 1e+09 (inf: ideal)"},
      {{"--cutoff", OptionValueOfText("")}, "--cutoff: the value is empty"},
      {{"--sweep", Numbers("1:300:401.0", {Whole(1), Whole(300), Fraction(401)})},
       "--sweep: expected START:STOP:POINTS with frequencies in MHz, got 1:300:401.0"},
      {{"--stopband", Numbers("40", {Whole(40)})},
       "--stopband: expected ATTEN:MHZ in dB and MHz, got 40"},
      {{"--help", std::nullopt}, "--help and --version are no options of a design"},
  };
  for (const auto& [option, message] : cases) {
    const ParseOutcome o = ReadDesignRequest({option});
    EXPECT_EQ(o.status, ParseStatus::UsageError) << option.name;
    EXPECT_EQ(o.message, message) << option.name;
    // The command line answers --help with the help text, so there is no refusal to compare. The
    // skip also keeps the lines below from reading the value of an option that has none.
    if (option.name == "--help")
      continue;
    // Only the last string is passed on, by itself, so it has to hold the option's name and its
    // value together for the parser to give the same message.
    const std::string argument = ArgumentsOf({option}).back();
    // An empty value is passed as two arguments, the name and an empty string, the form in which
    // EmptyValuesAreRefusedForEveryOption gives most of its cases.
    const std::vector<const char*> argv = option.value->text.empty()
                                              ? std::vector<const char*>{option.name.c_str(), ""}
                                              : std::vector<const char*>{argument.c_str()};
    EXPECT_EQ(Parse(argv).message, message) << option.name;
  }
}

}  // namespace
}  // namespace filtr
