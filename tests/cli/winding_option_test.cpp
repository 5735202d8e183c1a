// `filtr design --inductors toroid:CORE`: each inductor of the ladder to build
// wound in whole turns, N = round(√(L/AL)) and L = AL·N² worked out here
// from the document's own values; the ladder analysed and exported is the
// wound one, by the tests' own chain evaluation; wrong values refused with
// their messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/concat.hpp"
#include "command_run.hpp"
#include "document_ladders.hpp"
#include "ladder_evaluator.hpp"

namespace filtr::testing {
namespace {

using Json = nlohmann::json;

// The 40 m lowpass of the README, ideal parts, its coils on T50-2 (AL 4.9 nH/turn²).
const std::vector<std::string> kWindingDesign = {
    "--response", "chebyshev", "--sections", "7",    "--ripple", "0.1",         "--cutoff",
    "7.5",        "--load",    "50",         "--ql", "inf",      "--inductors", "toroid:T50-2"};

std::vector<std::string> Joined(std::vector<std::string> first, std::vector<std::string> more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

std::vector<std::string> WindingDesignWith(std::vector<std::string> more) {
  std::vector<std::string> all = kWindingDesign;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

// A row of the sweep CSV: its variant, frequency, insertion loss and ladder.
struct SweepRow {
  int variant = 0;
  double mhz = 0;
  double lossDb = 0;
  std::string ladder;
};

std::vector<SweepRow> SweepRowsOf(const std::string& csv) {
  std::vector<SweepRow> rows;
  for (const std::string& line : LinesOf(csv)) {
    if (line.empty() || line[0] == 'v')
      continue;
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');)
      f.push_back(field);
    rows.push_back({.variant = std::stoi(f.at(0)),
                    .mhz = std::stod(f.at(1)),
                    .lossDb = std::stod(f.at(2)),
                    .ladder = f.back()});
  }
  return rows;
}

TEST(WindingOption, EveryInductorIsWoundAndTheWoundLadderIsAnalysed) {
  const Outcome json = RunDesign(WindingDesignWith({"--json"}));
  ASSERT_EQ(json.exitCode, 0) << json.err;
  Json doc = Json::parse(json.out);
  int wound = 0;
  for (Json& variant : doc["variants"]) {
    for (Json& inductor : variant["inductors"]) {
      const double nh = inductor["nanohenries"];
      const Json& w = inductor["winding"];
      const int turns = static_cast<int>(std::lround(std::sqrt(nh / 4.9)));
      EXPECT_EQ(w["core"], "T50-2");
      EXPECT_EQ(w["turns"], turns) << nh;
      EXPECT_NEAR(w["achievedNanohenries"].get<double>(), 4.9 * turns * turns, 1e-9);
      EXPECT_NEAR(w["lowestNanohenries"].get<double>(), 0.95 * 4.9 * turns * turns, 1e-9);
      EXPECT_NEAR(w["highestNanohenries"].get<double>(), 1.05 * 4.9 * turns * turns, 1e-9);
      // One layer around the 7.62 mm hole: N·d ≤ π·(7.62 − d).
      EXPECT_LE(w["fillPercent"].get<double>(), 100);
      EXPECT_GT(w["q"].get<double>(), 0);
      // The ladder to build takes the wound value.
      inductor["nanohenries"] = w["achievedNanohenries"];
      ++wound;
    }
  }
  EXPECT_EQ(wound, 7);  // 3 inductors in variant 1, 4 in variant 2
  // The sweep is the wound ladder's: the tests' own chain of its values.
  const Outcome csv = RunDesign(WindingDesignWith({"--csv", "-", "--sweep", "1:30:30"}));
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  const std::vector<SweepRow> rows = SweepRowsOf(csv.out);
  for (const SweepRow& r : rows) {
    const TrialLadder ladder = LadderOf(doc, r.variant - 1, Values::Ideal);
    EXPECT_NEAR(r.lossDb,
                TransducerLossDb(ladder.chain, ladder.sourceOhms, ladder.loadOhms, r.mhz * 1e6),
                1e-6)
        << "variant " << r.variant << " at " << r.mhz << " MHz";
    EXPECT_EQ(r.ladder, "designed+wound");
  }
  EXPECT_EQ(rows.size(), 60u);
  // The files say so, and the summary shows the turns.
  const Outcome touchstone = RunDesign(WindingDesignWith({"--touchstone", "-"}));
  EXPECT_NE(touchstone.out.find("! Ladder: the designed values, inductors as wound on T50-2\n"),
            std::string::npos);
  const Outcome summary = RunDesign(WindingDesignWith({"--lang", "en"}));
  EXPECT_NE(summary.out.find(" Inductors wound on T50-2, AL 4.90 nH/turn\u00b2 (\u00b15 %):\n"),
            std::string::npos);
}

// ngspice on the exported netlist of the wound ladder gives the analysis'
// loss within 0.001 dB at every point of the sweep: on T50-2, and as air
// coils analysed with their own copper Q (as √f) and Medhurst's
// self-resonance, as the netlist's header says.
TEST(WindingOption, NgspiceAgreesWithTheWoundLadder) {
  ASSERT_EQ(std::system("command -v ngspice > /dev/null"), 0)
      << "ngspice is needed: scripts/install-deps --test installs it";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / Concat("filtr_windings_", std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string netlist = (dir / "wound.cir").string();
  const std::vector<std::string> air = {"--response", "chebyshev", "--sections",  "7",
                                        "--ripple",   "0.1",       "--cutoff",    "7.5",
                                        "--load",     "50",        "--inductors", "air:10"};
  for (std::vector<std::string> args : {kWindingDesign, air}) {
    const bool coils = args == air;
    args.insert(args.end(), {"--csv", "-", "--sweep", "1:30:30", "--spice", netlist});
    const Outcome csv = RunDesign(args);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    std::ifstream heading(netlist);
    std::string line;
    std::getline(heading, line);
    std::getline(heading, line);
    EXPECT_EQ(line.find("Medhurst") != std::string::npos, coils) << line;
    ASSERT_EQ(
        std::system(Concat("cd '", dir.string(), "' && ngspice -b wound.cir > log 2>&1").c_str()),
        0);
    std::ifstream results(dir / "wound_s21.txt");
    std::string header;
    std::getline(results, header);
    std::vector<std::array<double, 3>> simulated;  // Hz, dB S21 of variants 1 and 2
    for (std::array<double, 3> row{}; results >> row[0] >> row[1] >> row[2];)
      simulated.push_back(row);
    ASSERT_EQ(simulated.size(), 30u);
    const std::vector<SweepRow> rows = SweepRowsOf(csv.out);
    ASSERT_EQ(rows.size(), 60u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::array<double, 3>& s = simulated[i % 30];
      EXPECT_NEAR(s[0], rows[i].mhz * 1e6, 1e-3);
      EXPECT_NEAR(-s[rows[i].variant], rows[i].lossDb, 1e-3)
          << "variant " << rows[i].variant << " at " << s[0] << " Hz";
    }
  }
  std::filesystem::remove_all(dir);
}

// A test winding of 20 turns that measured 2080 nH makes the core's AL
// 2080/20² = 5.2 nH/turn², which every winding then takes.
TEST(WindingOption, ACalibratedCoreTakesItsMeasuredAl) {
  const Outcome json = RunDesign(WindingDesignWith({"--calibrate", "T50-2:20:2080", "--json"}));
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const Json doc = Json::parse(json.out);
  for (const Json& variant : doc["variants"]) {
    for (const Json& inductor : variant["inductors"]) {
      const Json& w = inductor["winding"];
      const int turns =
          static_cast<int>(std::lround(std::sqrt(inductor["nanohenries"].get<double>() / 5.2)));
      EXPECT_EQ(w["turns"], turns);
      EXPECT_NEAR(w["achievedNanohenries"].get<double>(), 5.2 * turns * turns, 1e-9);
      EXPECT_EQ(w["calibrationTurns"], 20);
      EXPECT_EQ(w["calibrationNanohenries"], 2080.0);
    }
  }
  EXPECT_NE(RunDesign(WindingDesignWith({"--calibrate", "t-50-2:20:2080", "--lang", "en"}))
                .out.find(" Inductors wound on T50-2, AL 5.20 nH/turn\u00b2 (\u00b15 %), AL from a "
                          "test winding: turns 20, 2080.0 nH:\n"),
            std::string::npos);
}

// --fix inductors: the turns stay, the capacitors are solved against them.
// The ladder analysed and exported is woundBranches: its inductors AL·N²,
// its loss the tests' own chain of its values.
TEST(WindingOption, FixedTurnsHaveTheirCapacitorsSolved) {
  const Outcome json = RunDesign(WindingDesignWith({"--fix", "inductors", "--json"}));
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const Json doc = Json::parse(json.out);
  const Outcome csv =
      RunDesign(WindingDesignWith({"--fix", "inductors", "--csv", "-", "--sweep", "1:30:30"}));
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  std::vector<Chain> chains;
  for (const Json& variant : doc["variants"]) {
    EXPECT_LT(variant["woundDeviationDb"].get<double>(), 0.5);
    Chain chain;  // from the source end: the branches reversed
    for (const Json& branch : variant["woundBranches"]) {
      const Json& e = branch["elements"].at(0);
      const bool inductor = e.contains("nanohenries");
      if (inductor) {
        const int turns =
            static_cast<int>(std::lround(std::sqrt(e["nanohenries"].get<double>() / 4.9)));
        EXPECT_NEAR(e["nanohenries"].get<double>(), 4.9 * turns * turns, 1e-9);
      }
      chain.insert(
          chain.begin(),
          Branch{.placement = branch["placement"] == "series" ? Branch::Placement::Series
                                                              : Branch::Placement::Shunt,
                 .circuit = inductor ? Branch::Circuit::Inductor : Branch::Circuit::Capacitor,
                 .nanohenries = inductor ? e["nanohenries"].get<double>() : 0,
                 .picofarads = inductor ? 0 : e["picofarads"].get<double>()});
    }
    chains.push_back(chain);
  }
  const std::vector<SweepRow> rows = SweepRowsOf(csv.out);
  for (const SweepRow& r : rows)
    EXPECT_NEAR(r.lossDb, TransducerLossDb(chains[r.variant - 1], 50, 50, r.mhz * 1e6), 1e-6);
  EXPECT_EQ(rows.size(), 60u);
}

// The bill of materials of the ladder to build: every part of it once, in
// groups of equal parts; E12 capacitors (IEC 60063's twelve values) named as
// such; the tolerance given; each coil with its core, turns and wire as the
// JSON's winding has them.
TEST(WindingOption, TheBillOfMaterialsListsEveryPartToBuy) {
  const std::vector<std::string> design = {
      "--series", "E12", "--fix", "capacitors", "--optimise", "--tolerance", "5", "--trials", "50"};
  const Outcome bom = RunDesign(WindingDesignWith(Joined(design, {"--bom", "-"})));
  ASSERT_EQ(bom.exitCode, 0) << bom.err;
  const Json doc = Json::parse(RunDesign(WindingDesignWith(Joined(design, {"--json"}))).out);
  const Json& variant = doc["variants"][0];
  std::map<std::string, Json> wound;
  for (const Json& inductor : variant["inductors"])
    wound[inductor["name"]] = inductor["winding"];
  const std::vector<std::string> lines = LinesOf(bom.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "references,kind,value,unit,series,tolerance_percent,rating,winding,quantity");
  const double kE12[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
  std::set<std::string> parts;
  int quantity = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> f;
    std::stringstream row(lines[i]);
    for (std::string field; std::getline(row, field, ',');)
      f.push_back(field);
    f.resize(9);
    std::stringstream references(f[0]);
    int count = 0;
    for (std::string name; references >> name; ++count)
      EXPECT_TRUE(parts.insert(name).second) << name << " twice";
    EXPECT_EQ(std::stoi(f[8]), count) << lines[i];
    quantity += count;
    EXPECT_EQ(f[5], "5");
    if (f[1] == "capacitor") {
      const double pf = std::stod(f[2]);
      const double mantissa = pf / std::pow(10.0, std::floor(std::log10(pf)));
      EXPECT_TRUE(std::any_of(std::begin(kE12), std::end(kE12), [&](double m) {
        return std::abs(m - mantissa) < 1e-9;
      })) << lines[i];
      EXPECT_EQ(f[4], "E12");
    } else {
      const Json& w = wound.at(f[0].substr(0, f[0].find(' ')));
      EXPECT_EQ(f[7], Concat("T50-2 ", std::to_string(w["turns"].get<int>()), " turns AWG ",
                             std::to_string(w["wireAwg"].get<int>()), " ",
                             std::to_string(std::lround(w["wireLengthMillimetres"].get<double>())),
                             " mm"));
      EXPECT_NEAR(std::stod(f[2]), w["achievedNanohenries"].get<double>(), 1e-6);
    }
  }
  EXPECT_EQ(quantity, 7);  // C1 to C4, L1 to L3
  EXPECT_EQ(parts.size(), 7u);
}

// The KiCad sheet gives each inductor of the ladder to build its core, turns
// and wire, as the JSON's winding has them; the designed ladder's sheet none.
TEST(WindingOption, TheKicadSheetCarriesEachCoilsWinding) {
  const Json doc = Json::parse(RunDesign(WindingDesignWith({"--json"})).out);
  const std::string sheet = RunDesign(WindingDesignWith({"--kicad", "-"})).out;
  int inductors = 0;
  for (const Json& inductor : doc["variants"][0]["inductors"]) {
    const std::string name = inductor["name"];
    const std::size_t at = sheet.find(Concat("(property \"Reference\" \"", name, "\""));
    ASSERT_NE(at, std::string::npos) << name;
    const std::string symbol = sheet.substr(at, sheet.find("(pin ", at) - at);
    const Json& w = inductor["winding"];
    EXPECT_NE(symbol.find("(property \"Core\" \"T50-2\""), std::string::npos) << symbol;
    EXPECT_NE(
        symbol.find(Concat("(property \"Turns\" \"", std::to_string(w["turns"].get<int>()), "\"")),
        std::string::npos)
        << symbol;
    EXPECT_NE(symbol.find(Concat("(property \"Wire\" \"AWG ",
                                 std::to_string(w["wireAwg"].get<int>()), ", ")),
              std::string::npos)
        << symbol;
    ++inductors;
  }
  EXPECT_EQ(inductors, 3);
  EXPECT_EQ(
      RunDesign(WindingDesignWith({"--kicad", "-", "--ladder", "designed"})).out.find("\"Core\""),
      std::string::npos);
}

// The tolerance trials of a wound ladder draw each inductor within its
// core's AL spread (T50-2: 5 %) and the capacitors within --tolerance, or
// the inductors within --inductor-tolerance: the yields are those of an
// independent count of the same draws of the wound values.
TEST(WindingOption, TrialsDrawWoundInductorsWithinTheirCoresSpread) {
  struct Case {
    std::vector<std::string> more;
    double inductorPercent;
  };
  for (const Case& c : {Case{{}, 5}, Case{{"--inductor-tolerance", "0.5"}, 0.5}}) {
    std::vector<std::string> args = {"--tolerance", "1",         "--trials", "300",
                                     "--mask",      "0.6:40:15", "--json"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const Outcome run = RunDesign(WindingDesignWith(args));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Json doc = Json::parse(run.out);
    std::vector<double> percents;  // one variant's, in the order of the draws
    for (Json& variant : doc["variants"]) {
      EXPECT_EQ(variant["tolerance"]["inductorPercent"], c.inductorPercent);
      for (Json& inductor : variant["inductors"])
        inductor["nanohenries"] = inductor["winding"]["achievedNanohenries"];
    }
    for (const Json& branch : doc["variants"][0]["branches"])
      for (const Json& e : branch["elements"])
        percents.push_back(e.contains("nanohenries") ? c.inductorPercent : 1);
    const Trials trials{.percent = 1, .count = 300, .seed = 1, .elementPercent = percents};
    const std::vector<VariantYield> expected = IndependentYields(
        doc, trials, {.maxPassbandLossDb = 0.6, .minStopbandDb = 40, .stopbandMHz = 15});
    const Json& found = doc["variants"][0]["tolerance"]["mask"]["yieldPercent"];
    EXPECT_EQ(found.get<double>(), expected[0].percent) << expected[0].met << " of 300";
  }
}

// --inductors auto at 7.5 MHz: every inductor on a core of mix 6, whose
// range (3 to 40 MHz) lies most evenly about the cutoff, each the smallest
// of the mix that lays at least ten turns in one layer; the analysed ladder
// is the wound one; a calibrated core of the table takes its measured AL.
TEST(WindingOption, AutoChoosesTheMixAndTheCore) {
  const std::vector<std::string> chosen = {
      "--response", "chebyshev", "--sections", "7",    "--ripple", "0.1",         "--cutoff",
      "7.5",        "--load",    "50",         "--ql", "inf",      "--inductors", "auto"};
  std::vector<std::string> jsonArgs = chosen;
  jsonArgs.push_back("--json");
  const Json doc = Json::parse(RunDesign(jsonArgs).out);
  const std::vector<std::string> kMix6 = {"T25-6", "T37-6", "T50-6", "T68-6",
                                          "T80-6", "T94-6", "T200-6"};  // by size
  std::set<std::string> cores;
  for (const Json& variant : doc["variants"]) {
    for (const Json& inductor : variant["inductors"]) {
      const Json& w = inductor["winding"];
      const std::string core = w["core"];
      cores.insert(core);
      const auto at = std::find(kMix6.begin(), kMix6.end(), core);
      ASSERT_NE(at, kMix6.end()) << core;
      EXPECT_GE(w["turns"].get<int>(), 10) << core;
      EXPECT_EQ(w["warnings"], Json::array()) << core;
      // A smaller core of the mix: fewer than ten turns fit one layer, or none
      // (the summary's turns of the smaller core checked by its own run).
      if (at != kMix6.begin()) {
        std::vector<std::string> smaller = jsonArgs;
        smaller[smaller.size() - 2] = Concat("toroid:", *(at - 1));
        const Json other = Json::parse(RunDesign(smaller).out);
        bool found = false;
        for (const Json& v : other["variants"]) {
          for (const Json& i : v["inductors"]) {
            if (i["name"] == inductor["name"] && v["variant"] == variant["variant"]) {
              found = true;
              const bool close = std::abs(w["errorPercent"].get<double>()) <= 5;
              EXPECT_TRUE(!i["winding"]["warnings"].empty() ||
                          (close && std::abs(i["winding"]["errorPercent"].get<double>()) > 5))
                  << *(at - 1) << " would do";
            }
          }
        }
        EXPECT_TRUE(found);
      }
    }
  }
  EXPECT_FALSE(cores.empty());
  std::vector<std::string> csvArgs = chosen;
  csvArgs.insert(csvArgs.end(), {"--csv", "-", "--sweep", "1:30:30"});
  for (const SweepRow& r : SweepRowsOf(RunDesign(csvArgs).out))
    EXPECT_EQ(r.ladder, "designed+wound");
  const std::string first = *cores.begin();
  std::vector<std::string> calibrated = jsonArgs;
  calibrated.insert(calibrated.end(), {"--calibrate", Concat(first, ":10:1000")});
  const Json own = Json::parse(RunDesign(calibrated).out);
  for (const Json& variant : own["variants"]) {
    for (const Json& inductor : variant["inductors"]) {
      if (inductor["winding"]["core"] == first) {
        EXPECT_EQ(inductor["winding"]["alNanohenriesPerTurnSquared"], 10.0);
      }
    }
  }
}

TEST(WindingOption, WrongValuesAreRefused) {
  struct Case {
    const char* value;
    const char* message;
  };
  const Case kCases[] = {
      {"T50-2",
       "--inductors: expected toroid:CORE (T50-2, FT37-61, ...), air:DIAMETER_MM or auto, got "
       "T50-2"},
      {"Auto",
       "--inductors: expected toroid:CORE (T50-2, FT37-61, ...), air:DIAMETER_MM or auto, got "
       "Auto"},
      {"air:0.5",
       "--inductors: air:DIAMETER_MM takes the form's diameter from 1 to 200 mm, got "
       "air:0.5"},
      {"air:x",
       "--inductors: air:DIAMETER_MM takes the form's diameter from 1 to 200 mm, got "
       "air:x"},
      {"toroid:T50-3",
       "--inductors: no core T50-3 in the table, which holds T25, T37, T50, T68, T80, T94, T200 "
       "of mixes 2, 6, 7, 10, 12, 17, 0; FT37, FT50, FT82, FT114, FT140, FT240 of mixes 43, 61, "
       "67"},
  };
  for (const Case& c : kCases) {
    const Outcome run = RunDesign({"--inductors", c.value});
    EXPECT_EQ(run.exitCode, 2) << c.value;
    EXPECT_EQ(LinesOf(run.err).at(0), Concat("filtr design: ", c.message)) << c.value;
  }
  const char* kCalibration =
      "--calibrate: expected CORE:TURNS:NH, a core of the table, 1 to 10000 turns and the "
      "inductance they measured in nH above 0, got ";
  const Case kCalibrations[] = {
      {"T50-2:0:2080", kCalibration},
      {"T50-2:20:-5", kCalibration},
      {"T50-2:20", kCalibration},
      {"T50-2:2.5:100", kCalibration},
      {"T51-2:20:2080", kCalibration},
      {"T37-2:20:2080", "--calibrate: T37-2 is not the core of --inductors (T50-2)"},
  };
  for (const Case& c : kCalibrations) {
    const Outcome run = RunDesign({"--inductors", "toroid:T50-2", "--calibrate", c.value});
    EXPECT_EQ(run.exitCode, 2) << c.value;
    const std::string message =
        std::string(c.message) == kCalibration ? Concat(c.message, c.value) : c.message;
    EXPECT_EQ(LinesOf(run.err).at(0), Concat("filtr design: ", message)) << c.value;
  }
  EXPECT_EQ(LinesOf(RunDesign({"--calibrate", "T50-2:20:2080"}).err).at(0),
            "filtr design: --calibrate: it needs --inductors toroid:CORE or auto");
}

}  // namespace
}  // namespace filtr::testing
