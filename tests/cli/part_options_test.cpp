// `filtr design` with part models: the options' ranges and messages, the
// parts file's overrides and every refusal of it with its exact message, the
// statement of the models in the summary, the JSON and the Touchstone file,
// a measured part within its range, and the analyses it is refused for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <complex>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/concat.hpp"
#include "command_run.hpp"

namespace filtr::testing {
namespace {

const std::vector<std::string> kLowPass = {"--kind", "lowpass",    "--cutoff",
                                           "10",     "--sections", "5"};

std::vector<std::string> With(std::vector<std::string> args) {
  std::vector<std::string> all = kLowPass;
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// A directory of the test's own, removed afterwards.
class Scratch {
 public:
  Scratch()
      : path_(std::filesystem::temp_directory_path() /
              Concat("filtr_parts_", std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~Scratch() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
    return (path_ / name).string();
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A coil of 800 nH with 0.5 Ω in series, in a series-through fixture of
// 50 Ω, from 1 to 60 MHz.
std::string CoilMeasurement() {
  std::string text = "! a coil\n# MHz S RI R 50\n";
  for (int i = 0; i <= 59; ++i) {
    const double mhz = 1 + i;
    const std::complex<double> z(0.5, 2 * 3.141592653589793 * mhz * 1e6 * 800e-9);
    const std::complex<double> s11 = z / (z + 100.0), s21 = 100.0 / (z + 100.0);
    text += Concat(std::to_string(mhz), " ", std::to_string(s11.real()), " ",
                   std::to_string(s11.imag()), " ", std::to_string(s21.real()), " ",
                   std::to_string(s21.imag()), " ", std::to_string(s21.real()), " ",
                   std::to_string(s21.imag()), " ", std::to_string(s11.real()), " ",
                   std::to_string(s11.imag()), "\n");
  }
  return text;
}

TEST(PartOptions, OptionValuesOutOfRangeAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case kCases[] = {
      {{"--ql", "100@0"},
       "--ql: Value 100@0: the frequency after @ is not in range 1e-06 to 1e+06 MHz"},
      {{"--qc", "100@"},
       "--qc: Value 100@: the frequency after @ is not in range 1e-06 to "
       "1e+06 MHz"},
      {{"--ql", "0@10"}, "--ql: Value 0 not in range 0.001 to 1e+09 (inf: ideal)"},
      {{"--q-law", "linear"}, "--q-law: linear not in {constant,constant-r,sqrt-f}"},
      {{"--inductor-srf", "0"}, "--inductor-srf: Value 0 not in range 1e-06 to 1e+06"},
      {{"--capacitor-srf", "x"}, "--capacitor-srf: Value x is not a number"},
  };
  for (const Case& c : kCases) {
    const Outcome run = RunDesign(With(c.args));
    EXPECT_EQ(run.exitCode, 2) << c.args[0];
    EXPECT_EQ(LinesOf(run.err).at(0), Concat("filtr design: ", c.message)) << c.args[0];
  }
}

TEST(PartOptions, AFrequencyTheConstantLawDoesNotUseIsAWarning) {
  const Outcome run = RunDesign(With({"--ql", "100@7"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "filtr design: warning: @MHZ of --ql and --qc is not used by --q-law "
            "constant\n");
}

TEST(PartOptions, TheSummaryAndJsonStateTheModels) {
  const Outcome run = RunDesign(With({"--ql", "100@7", "--q-law", "sqrt-f", "--qc", "800",
                                      "--inductor-srf", "90", "--lang", "en"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\n Parts: inductors Q 100.00 at 7.000 MHz, resistance growing as "
                         "sqrt(f), self-resonance 90.000 MHz\n Parts: capacitors Q 800.00 at "
                         "10.000 MHz, resistance growing as sqrt(f)\n"),
            std::string::npos)
      << run.out;
  const Outcome json =
      RunDesign(With({"--ql", "100@7", "--q-law", "sqrt-f", "--capacitor-srf", "400", "--json"}));
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json parts = nlohmann::json::parse(json.out)["analysis"]["parts"];
  EXPECT_EQ(parts["inductors"], nlohmann::json::parse(R"({"q": 100.0, "qLaw": "sqrt-f",
      "qAtMHz": 7.0, "srfMHz": null})"));
  // Without @MHZ a law takes its Q at the cutoff; an ideal part has no law.
  EXPECT_EQ(parts["capacitors"], nlohmann::json::parse(R"({"q": "inf", "qLaw": "sqrt-f",
      "qAtMHz": null, "srfMHz": 400.0})"));
  EXPECT_EQ(parts["elements"], nlohmann::json::array());
}

// Self-resonances against the highest stopband point (30 MHz for a 10 MHz
// lowpass): every inductor of 20 MHz named below it, the capacitors above.
TEST(PartOptions, SelfResonancesAreCheckedAgainstTheStopband) {
  const Outcome run =
      RunDesign(With({"--inductor-srf", "20", "--capacitor-srf", "400", "--lang", "en"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\n Variant 1\n Self-resonances BELOW the highest stopband point "
                         "(30.000 MHz): L1 20.000 MHz L2 20.000 MHz\n"),
            std::string::npos)
      << run.out;
  const Outcome json = RunDesign(With({"--inductor-srf", "31", "--json"}));
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json check = nlohmann::json::parse(json.out)["variants"][1]["selfResonanceCheck"];
  EXPECT_EQ(check["highestStopbandMHz"], 30.0);
  EXPECT_EQ(check["allAbove"], true);
  EXPECT_EQ(check["parts"].size(), 3u);
  EXPECT_EQ(RunDesign(kLowPass).out.find("Self-resonances"), std::string::npos);
  // A mask's stopband frequency above the figures' highest point is the one judged.
  const Outcome masked = RunDesign(With({"--inductor-srf", "40", "--tolerance", "5", "--trials",
                                         "10", "--mask", "3:20:50", "--lang", "en"}));
  ASSERT_EQ(masked.exitCode, 0) << masked.err;
  EXPECT_NE(masked.out.find(" Self-resonances BELOW the highest stopband point (50.000 MHz): L1 "
                            "40.000 MHz L2 40.000 MHz\n"),
            std::string::npos)
      << masked.out;
}

// The Touchstone file and the netlist say which models their figures are of.
TEST(PartOptions, TheFilesStateTheModels) {
  const std::string kLine =
      "Parts: inductors Q 100.00 at 7.000 MHz, resistance growing as sqrt(f), self-resonance "
      "90.000 MHz\n";
  const std::vector<std::string> models = {"--ql",   "100@7",          "--q-law",
                                           "sqrt-f", "--inductor-srf", "90"};
  std::vector<std::string> touchstone = With(models), spice = With(models);
  touchstone.insert(touchstone.end(), {"--touchstone", "-"});
  spice.insert(spice.end(), {"--spice", "-"});
  EXPECT_NE(RunDesign(touchstone).out.find(Concat("\n! ", kLine)), std::string::npos);
  EXPECT_NE(RunDesign(spice).out.find(Concat("\n* ", kLine)), std::string::npos);
}

TEST(PartsFile, OverridesKindsThenElementsThenVariants) {
  const Scratch dir;
  const std::string parts = dir.Write("parts.json", R"({
    "variants": {"2": {"L1": {"q": 40}}},
    "elements": {"L1": {"srfMHz": 70}, "C2": {"q": 300, "qLaw": "constant-r", "qAtMHz": 5}},
    "inductors": {"q": 150, "srfMHz": 100}
  })");
  const Outcome run = RunDesign(With({"--parts", parts, "--json", "--ql", "60"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json p = nlohmann::json::parse(run.out)["analysis"]["parts"];
  EXPECT_EQ(p["inductors"]["q"], 150.0);
  EXPECT_EQ(p["inductors"]["srfMHz"], 100.0);
  std::map<std::string, nlohmann::json> own;
  for (const nlohmann::json& e : p["elements"])
    own[Concat(e["name"].get<std::string>(), "/", std::to_string(e["variant"].get<int>()))] = e;
  // Both variants have an L1 and a C2.
  ASSERT_EQ(own.size(), 4u) << p.dump();
  EXPECT_EQ(own["L1/1"]["q"], 150.0);
  EXPECT_EQ(own["L1/1"]["srfMHz"], 70.0);
  EXPECT_EQ(own["L1/2"]["q"], 40.0);
  EXPECT_EQ(own["L1/2"]["srfMHz"], 70.0);
  EXPECT_EQ(own["C2/1"]["qLaw"], "constant-r");
  EXPECT_EQ(own["C2/1"]["qAtMHz"], 5.0);
  EXPECT_EQ(own["C2/2"], [&] {
    nlohmann::json e = own["C2/1"];
    e["variant"] = 2;
    return e;
  }());
}

// A "winding" of an element's own winds that inductor as it says, in both
// variants or in the one named, and no other; it leaves its model as it is
// unless the element's member gives fields of the model too.
TEST(PartsFile, AnElementsWindingWindsThatInductor) {
  const Scratch dir;
  const std::string parts = dir.Write("parts.json", R"({
    "elements": {"L2": {"winding": "toroid:T68-2"}},
    "variants": {"2": {"L1": {"winding": "air:8", "q": 150}}}
  })");
  const Outcome run = RunDesign(With({"--parts", parts, "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  std::map<std::string, std::string> wound;  // "L2/1": core
  for (const nlohmann::json& v : doc["variants"]) {
    for (const nlohmann::json& l : v["inductors"]) {
      if (l.contains("winding"))
        wound[Concat(l["name"].get<std::string>(), "/", std::to_string(v["variant"].get<int>()))] =
            l["winding"]["core"];
    }
  }
  const std::map<std::string, std::string> expected = {
      {"L2/1", "T68-2"}, {"L2/2", "T68-2"}, {"L1/2", "air"}};
  EXPECT_EQ(wound, expected);
  // Only variant 2's L1 has a model of its own.
  const nlohmann::json& own = doc["analysis"]["parts"]["elements"];
  ASSERT_EQ(own.size(), 1u) << own.dump();
  EXPECT_EQ(own[0]["name"], "L1");
  EXPECT_EQ(own[0]["variant"], 2);
  EXPECT_EQ(own[0]["q"], 150.0);
}

TEST(PartsFile, RefusesWhatIsWrongWithItsMember) {
  const Scratch dir;
  dir.Write("coil.s2p", CoilMeasurement());
  dir.Write("bad.s2p", "# MHz Y RI R 50\n");
  struct Case {
    const char* text;
    const char* message;
  };
  const Case kCases[] = {
      {"[1, 2]", "not a JSON object"},
      // A Touchstone file given for the parts file: where, never the parser's own words.
      {"! touchstone\n1 2 3\n", "not JSON: line 1, column 1"},
      {R"({"inductor": {}})",
       "inductor: not a member of a parts file (inductors, capacitors, elements, variants)"},
      {R"({"inductors": {"q": 0}})", "inductors.q: a Q from 0.001 to 1e+09 or \"inf\""},
      {R"({"inductors": {"q": "high"}})", "inductors.q: a Q from 0.001 to 1e+09 or \"inf\""},
      // The numbers have the command line's ranges: none reaches an output as
      // nan or inf.
      {R"({"capacitors": {"srfMHz": -1}})",
       "capacitors.srfMHz: a frequency from 1e-06 to 1e+06 MHz"},
      {R"({"inductors": {"srfMHz": 1e-300}})",
       "inductors.srfMHz: a frequency from 1e-06 to 1e+06 MHz"},
      {R"({"inductors": {"qAtMHz": 1e100, "qLaw": "sqrt-f"}})",
       "inductors.qAtMHz: a frequency from 1e-06 to 1e+06 MHz"},
      {R"({"elements": {"L1": {"srfMHz": 1.1e6}}})",
       "elements.L1.srfMHz: a frequency from 1e-06 to 1e+06 MHz"},
      {R"({"variants": {"2": {"C1": {"q": 1e10}}}})",
       "variants.2.C1.q: a Q from 0.001 to 1e+09 or \"inf\""},
      // A number no double holds is named by its place, never thrown.
      {R"({"inductors": {"q": 1e400}})", "inductors.q: a number too large to hold (1e400)"},
      {R"({"elements": {"C2": {"q": 5, "srfMHz": -2e999}}})",
       "elements.C2.srfMHz: a number too large to hold (-2e999)"},
      {R"({"capacitors": {"qLaw": "linear"}})",
       "capacitors.qLaw: one of constant, constant-r, sqrt-f"},
      {R"({"inductors": {"touchstone": "coil.s2p"}})",
       "inductors.touchstone: not a field of a part (q, qAtMHz, qLaw, srfMHz)"},
      {R"({"elements": {"L9": {"q": 10}}})", "elements.L9: the design has no element of this name"},
      {R"({"elements": {"X1": {"q": 10}}})", "elements.X1: not an element name (L1, C2, Cs3, ...)"},
      {R"({"elements": {"L1": {"q": 10, "esr": 1}}})",
       "elements.L1.esr: not a field of a part (q, qAtMHz, qLaw, srfMHz, touchstone, fixture, "
       "winding)"},
      {R"({"elements": {"L1": {"touchstone": "coil.s2p"}}})",
       "elements.L1: a measured part needs its \"fixture\": series-through, shunt-through"},
      {R"({"elements": {"L1": {"touchstone": "coil.s2p", "fixture": "through"}}})",
       "elements.L1.fixture: one of series-through, shunt-through"},
      {R"({"elements": {"L1": {"touchstone": "coil.s2p", "fixture": "series-through", "q": 5}}})",
       "elements.L1.q: a measured part has no other field"},
      {R"({"variants": {"3": {}}})", "variants.3: not a variant number (\"1\", \"2\")"},
      {R"({"elements": {"C1": {"winding": "auto"}}})",
       "elements.C1.winding: a winding is an inductor's"},
      {R"({"elements": {"L1": {"winding": 7}}})",
       "elements.L1.winding: toroid:CORE, air:DIAMETER_MM or auto"},
      {R"({"elements": {"L1": {"winding": "toroid:T50-3"}}})",
       "elements.L1.winding: no core T50-3 in the table, which holds T25, T37, T50, T68, T80, "
       "T94, T200 of mixes 2, 6, 7, 10, 12, 17, 0; FT37, FT50, FT82, FT114, FT140, FT240 of "
       "mixes 43, 61, 67"},
      {R"({"elements": {"L1": {"winding": "air:500"}}})",
       "elements.L1.winding: air:DIAMETER_MM takes the form's diameter from 1 to 200 mm, got "
       "air:500"},
      {R"({"elements": {"L1": {"touchstone": "coil.s2p", "fixture": "series-through",
                              "winding": "auto"}}})",
       "elements.L1.winding: a measured part is not wound"},
      {R"({"variants": {"2": {"C3": {"q": 5}}}})",
       "variants.2.C3: the design has no element of this name"},
  };
  for (const Case& c : kCases) {
    const std::string parts = dir.Write("parts.json", c.text);
    const Outcome run = RunDesign(With({"--parts", parts}));
    EXPECT_EQ(run.exitCode, 2) << c.text;
    EXPECT_EQ(LinesOf(run.err).at(0), Concat("filtr design: ", parts, ": ", c.message)) << c.text;
  }
  // The measurement's own problems name its file and line.
  const std::string parts =
      dir.Write("parts.json",
                R"({"elements": {"L1": {"touchstone": "bad.s2p", "fixture": "shunt-through"}}})");
  const Outcome run = RunDesign(With({"--parts", parts}));
  EXPECT_EQ(LinesOf(run.err).at(0), Concat("filtr design: ", parts, ": elements.L1.touchstone: ",
                                           (dir.path() / "bad.s2p").string(),
                                           ": line 1: only S-parameters are read, not Y"));
  // An open in a series-through fixture: S21 = 0 at 2 MHz.
  dir.Write("open.s2p", "# MHz S RI R 50\n1 0 0 1 0 1 0 0 0\n2 1 0 0 0 0 0 1 0\n");
  const std::string open =
      dir.Write("parts.json",
                R"({"elements": {"L1": {"touchstone": "open.s2p", "fixture": "series-through"}}})");
  EXPECT_EQ(LinesOf(RunDesign(With({"--parts", open})).err).at(0),
            Concat("filtr design: ", open,
                   ": elements.L1.touchstone: ", (dir.path() / "open.s2p").string(),
                   ": the part's impedance is not finite at 2.000000 MHz (an open or a short in "
                   "this fixture)"));
  const Outcome missing = RunDesign(With({"--parts", (dir.path() / "none.json").string()}));
  EXPECT_EQ(LinesOf(missing.err).at(0),
            Concat("filtr design: ", (dir.path() / "none.json").string(),
                   ": cannot be read: No such file or directory"));
}

// A measured part takes part within its range: figures there, an asked sweep
// beyond it refused, the default sweep narrowed to it; the analyses that vary
// or solve values are refused.
TEST(PartsFile, AMeasuredPartIsKnownWithinItsRangeAlone) {
  const Scratch dir;
  dir.Write("coil.s2p", CoilMeasurement());
  const std::string parts =
      dir.Write("parts.json",
                R"({"elements": {"L1": {"touchstone": "coil.s2p", "fixture": "series-through"}}})");
  const Outcome run = RunDesign(With({"--parts", parts, "--lang", "en"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The 800 nH coil is within 10 % of variant 2's L1 (737.7 nH), not of
  // variant 1's (1931.4 nH): a warning for that one alone, naming both.
  EXPECT_EQ(run.err,
            "filtr design: warning: variant 1, L1: the measured part (coil.s2p) is 800 nH at "
            "10.000 MHz, 58.6 % from the design's 1931.4 nH, more than the 10 % a part may be "
            "off; measure the part it stands for\n");
  // A coil given for a capacitor is no capacitance at all.
  const std::string swapped = dir.Write(
      "swapped.json",
      R"({"variants": {"2": {"C2": {"touchstone": "coil.s2p", "fixture": "series-through"}}}})");
  EXPECT_EQ(RunDesign(With({"--parts", swapped})).err,
            "filtr design: warning: variant 2, C2: the measured part (coil.s2p) is an inductance "
            "at 10.000 MHz, not the 343.36 pF it stands for; measure the part it stands for\n");
  EXPECT_NE(run.out.find("\n Variant 1, L1: measured: coil.s2p, series-through, 1.000 to 60.000 "
                         "MHz\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("\n Figures within 1.000 to 60.000 MHz, where the measured parts are "
                         "known\n Loss at   1.000000 MHz "),
            std::string::npos);
  const Outcome beyond = RunDesign(With({"--parts", parts, "--sweep", "0.5:40:11"}));
  EXPECT_EQ(beyond.exitCode, 2);
  EXPECT_EQ(LinesOf(beyond.err).at(0),
            "filtr design: --sweep: the measured parts are known from 1.000 to 60.000 MHz only; "
            "sweep within that range");
  // The default sweep of a 2 MHz lowpass starts at 0.2 MHz.
  const Outcome narrowed = RunDesign({"--kind", "lowpass", "--cutoff", "2", "--sections", "5",
                                      "--parts", parts, "--csv", (dir.path() / "s.csv").string()});
  ASSERT_EQ(narrowed.exitCode, 0) << narrowed.err;
  EXPECT_EQ(LinesOf(narrowed.err).at(0),
            "filtr design: warning: the sweep is narrowed to 1.000 to 60.000 MHz, "
            "where the measured parts are known");
  for (const char* option : {"--tolerance", "--sensitivity"}) {
    std::vector<std::string> args = With({"--parts", parts, option});
    if (std::string(option) == "--tolerance")
      args.push_back("5");
    const Outcome refused = RunDesign(args);
    EXPECT_EQ(refused.exitCode, 2) << option;
    EXPECT_EQ(LinesOf(refused.err).at(0),
              Concat("filtr design: ", option,
                     ": not with a measured part (coil.s2p), which is known over its measured "
                     "range alone; give the part a model (q, qAtMHz, qLaw, srfMHz) for it"));
  }
}

// A measurement's name is the input's: with line breaks, a carriage return
// and an escape sequence (all a JSON string can hold) it reaches every output and
// the terminal printable, so that it ends no comment ("*" of the netlist,
// "!" of the Touchstone file) and ngspice runs none of it.
TEST(PartsFile, HostileNamesReachEveryOutputPrintable) {
  const Scratch dir;
  const std::string hostile = "c\n.control\nshell touch PWNED\n.endc\r\x1b[31m*";
  const std::string printable = "c?.control?shell touch PWNED?.endc??[31m*";
  dir.Write(hostile, CoilMeasurement());
  const std::string parts =
      dir.Write("parts.json",
                nlohmann::json{{"elements",
                                {{"L1", {{"touchstone", hostile}, {"fixture", "series-through"}}}}}}
                    .dump());
  const std::string netlist = (dir.path() / "x.cir").string();
  const std::string touchstone = (dir.path() / "x.s2p").string();
  const Outcome run = RunDesign(With({"--parts", parts, "--lang", "en", "--spice", netlist,
                                      "--touchstone", touchstone, "--sweep", "2:50:20"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto contents = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string json = RunDesign(With({"--parts", parts, "--json"})).out;
  const std::string expected = Concat("measured: ", printable, ", series-through");
  for (const auto& [output, text] :
       {std::pair("summary", run.out), std::pair("netlist", contents(netlist)),
        std::pair("touchstone", contents(touchstone))}) {
    SCOPED_TRACE(output);
    EXPECT_NE(text.find(expected), std::string::npos);
    EXPECT_EQ(text.find("\x1b"), std::string::npos);
    EXPECT_EQ(text.find("\n.control\nshell"), std::string::npos);
  }
  EXPECT_EQ(
      nlohmann::json::parse(json)["analysis"]["parts"]["elements"][0]["measured"]["touchstone"],
      printable);
  // The netlist's comments hold, and ngspice runs none of the name.
  ASSERT_EQ(std::system("command -v ngspice > /dev/null"), 0)
      << "ngspice is needed: scripts/install-deps --test installs it";
  const std::string command =
      Concat("cd '", dir.path().string(), "' && ngspice -b x.cir > ngspice.log 2>&1");
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "PWNED"));
  // The refusals on standard error too.
  const std::string missing = dir.Write(
      "missing.json",
      nlohmann::json{
          {"elements",
           {{"L1", {{"touchstone", "no\x1b]0;title\x07.s2p"}, {"fixture", "series-through"}}}}}}
          .dump());
  const Outcome refused = RunDesign(With({"--parts", missing}));
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err.find('\x1b'), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("no?]0;title?.s2p: cannot be read"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace filtr::testing
