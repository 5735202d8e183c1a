// `filtr design --power`: every element's worst peak voltage and RMS current
// against ngspice's AC analysis of the exported netlist, driven from the
// source of that available power into the load the document names (the
// matched one, or the worst of a standing-wave ratio), at the frequency the
// document names; the harmonic level's the same at the reduced power; and
// the options' refusals word for word.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/concat.hpp"
#include "command_run.hpp"

namespace filtr::testing {
namespace {

using Json = nlohmann::json;

// The 40 m elliptic lowpass with lossy parts, its coils on T50-2, at 100 W.
const std::vector<std::string> kPowerDesign = {
    "--response",  "elliptic",     "--sections", "7",    "--cutoff", "7.3",  "--ripple",
    "0.1",         "--load",       "50",         "--ql", "200",      "--qc", "1000",
    "--inductors", "toroid:T50-2", "--power",    "100"};

std::vector<std::string> PowerDesignWith(std::vector<std::string> more) {
  std::vector<std::string> all = kPowerDesign;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

// A part's two terminals in the subcircuit of a variant, from the netlist's
// lines: a capacitor's own, an inductor's loss source's first node and the
// inductor's second.
struct Terminals {
  std::string from, to;
};

struct Subcircuit {
  std::string text;                        // .subckt ... .ends
  std::string sourcePin, loadPin;          // its two pins
  std::map<std::string, Terminals> parts;  // by name: "C1", "L1"
};

Subcircuit SubcircuitOf(const std::string& netlist, int variant) {
  Subcircuit s;
  const std::string head = Concat(".subckt filtr_variant", std::to_string(variant), " ");
  std::istringstream in(netlist);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(head)) {
      inside = true;
      std::istringstream pins(line.substr(head.size()));
      pins >> s.sourcePin >> s.loadPin;
    }
    if (!inside)
      continue;
    s.text += line + "\n";
    if (line.starts_with(".ends"))
      break;
    std::istringstream fields(line);
    std::string name, a, b;
    fields >> name >> a >> b;
    if (name.starts_with("C"))
      s.parts[name] = {a, b};
    else if (name.starts_with("BL"))
      s.parts[name.substr(1)].from = a;
    else if (name.starts_with("L"))
      s.parts[name].to = b;
  }
  return s;
}

// The node's voltage as ngspice names it: a pin by the node outside, ground
// as 0 V, an inner node by its instance.
std::string NodeVoltage(const Subcircuit& s, const std::string& node) {
  if (node == "0")
    return "0";
  if (node == s.sourcePin)
    return "v(src)";
  if (node == s.loadPin)
    return "v(out)";
  return Concat("v(x1.", node, ")");
}

struct Probe {
  std::string part;
  bool current = false;  // else the voltage across
  double hertz = 0;
  double loadPhaseDegrees = 0;
  double expected = 0;  // peak volts or RMS amps, as the document has it
  double emfVolts = 0;  // RMS
};

// ngspice's figure of each probe: one single-frequency analysis each, with
// the source of the probe's EMF behind 50 ohm and the load of reflection
// ρ·e^{jθ} against 50 ohm (its reactance an inductor or a capacitor at that
// frequency).
std::vector<double> Simulate(const Subcircuit& s, double rho, const std::vector<Probe>& probes) {
  if (probes.empty())
    return {};
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / Concat("filtr_power_", std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (std::size_t k = 0; k < probes.size(); ++k) {
    const Probe& p = probes[k];
    const std::complex<double> gamma = std::polar(rho, p.loadPhaseDegrees * std::numbers::pi / 180);
    const std::complex<double> load = 50.0 * (1.0 + gamma) / (1.0 - gamma);
    const double omega = 2 * std::numbers::pi * p.hertz;
    std::ostringstream bench;
    bench.precision(17);
    bench << "* probe\n" << s.text;
    bench << "Vin in 0 dc 0 ac " << p.emfVolts << "\nRsource in src 50\n";
    bench << "X1 src out filtr_variant" << 1 << "\n";
    bench << "Rload out mid " << load.real() << "\n";
    if (load.imag() >= 0)
      bench << "Lload mid 0 " << std::max(load.imag(), 1e-12) / omega << "\n";
    else
      bench << "Cload mid 0 " << -1 / (omega * load.imag()) << "\n";
    bench << ".ac lin 1 " << p.hertz << " " << p.hertz << "\n.control\nset wr_singlescale\n"
          << "set numdgt=17\nrun\n";
    const Terminals& t = s.parts.at(p.part);
    if (p.current) {
      bench << "let figure = mag(i(l.x1." << p.part << "))\n";
    } else {
      bench << "let figure = " << std::numbers::sqrt2 << "*mag(" << NodeVoltage(s, t.from) << "-"
            << NodeVoltage(s, t.to) << ")\n";
    }
    bench << "wrdata 'probe" << k << ".txt' figure\nquit\n.endc\n.end\n";
    std::ofstream(dir / Concat("probe", std::to_string(k), ".cir")) << bench.str();
  }
  const std::string run = Concat("cd '", dir.string(),
                                 "' && for f in probe*.cir; do ngspice -b \"$f\" > /dev/null "
                                 "2>&1 || exit 1; done");
  if (std::system(run.c_str()) != 0) {
    ADD_FAILURE() << "ngspice failed on the probes in " << dir;
    return std::vector<double>(probes.size(), std::nan(""));
  }
  std::vector<double> figures;
  for (std::size_t k = 0; k < probes.size(); ++k) {
    std::ifstream in(dir / Concat("probe", std::to_string(k), ".txt"));
    double hertz = 0, figure = std::nan("");
    in >> hertz >> figure;
    figures.push_back(figure);
  }
  std::filesystem::remove_all(dir);
  return figures;
}

// Every element's voltage, every inductor's current, of one stress object.
void AddProbes(const Json& element, const Json& stress, double emf, std::vector<Probe>& probes) {
  const std::string name = element["name"];
  probes.push_back({.part = name,
                    .current = false,
                    .hertz = stress["peakVoltsAtMHz"].get<double>() * 1e6,
                    .loadPhaseDegrees = stress["peakVoltsLoadPhaseDegrees"],
                    .expected = stress["peakVolts"],
                    .emfVolts = emf});
  if (name.starts_with("L")) {
    probes.push_back({.part = name,
                      .current = true,
                      .hertz = stress["rmsAmpsAtMHz"].get<double>() * 1e6,
                      .loadPhaseDegrees = stress["rmsAmpsLoadPhaseDegrees"],
                      .expected = stress["rmsAmps"],
                      .emfVolts = emf});
  }
}

TEST(PowerOption, NgspiceGivesEveryStress) {
  ASSERT_EQ(std::system("command -v ngspice > /dev/null"), 0)
      << "ngspice is needed: scripts/install-deps --test installs it";
  struct Case {
    std::vector<std::string> more;
    double vswr;
  };
  const std::string netlistPath = (std::filesystem::temp_directory_path() /
                                   Concat("filtr_power_", std::to_string(getpid()), ".cir"))
                                      .string();
  for (const Case& c : {Case{{"--harmonic-dbc", "-30"}, 1}, Case{{"--vswr", "2.5"}, 2.5}}) {
    std::vector<std::string> args = PowerDesignWith(c.more);
    args.insert(args.end(), {"--json", "--spice", netlistPath});
    const Outcome run = RunDesign(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream netlist(netlistPath);
    const Subcircuit s = SubcircuitOf(
        std::string(std::istreambuf_iterator<char>(netlist), std::istreambuf_iterator<char>()), 1);
    const Json doc = Json::parse(run.out);
    const Json& variant = doc["variants"][0];
    const double emf = 2 * std::sqrt(100 * 50.0);
    std::vector<Probe> probes, harmonic;
    for (const char* list : {"inductors", "capacitors"}) {
      for (const Json& e : variant[list]) {
        ASSERT_TRUE(e.contains("stress")) << e.dump();
        AddProbes(e, e["stress"], emf, probes);
        if (!e["stress"]["harmonic"].is_null())
          AddProbes(e, e["stress"]["harmonic"], emf * std::pow(10, -30 / 20.0), harmonic);
      }
    }
    ASSERT_EQ(probes.size(), 13u);  // 7 capacitors, 3 inductors twice
    EXPECT_EQ(harmonic.size(), c.vswr == 1 ? 13u : 0u);
    const double rho = (c.vswr - 1) / (c.vswr + 1);
    for (const std::vector<Probe>* set : {&probes, &harmonic}) {
      const std::vector<double> simulated = Simulate(s, rho, *set);
      for (std::size_t k = 0; k < set->size(); ++k) {
        const Probe& p = (*set)[k];
        EXPECT_NEAR(simulated[k], p.expected, 1e-4 * p.expected)
            << p.part << (p.current ? " A" : " V") << " at " << p.hertz << " Hz, SWR " << c.vswr;
      }
    }
  }
  std::filesystem::remove(netlistPath);
}

// Every capacitor's rating is the least of the common ones at least twice
// its worst peak voltage, passband or harmonic; the bill of materials and
// the KiCad sheet carry the ratings the JSON gives, a capacitor's voltage and
// an inductor's current.
TEST(PowerOption, TheRatingsReachTheBillAndTheSheet) {
  const std::vector<std::string> design = PowerDesignWith({"--harmonic-dbc", "-10"});
  const Json doc = Json::parse(RunDesign(PowerDesignWith({"--harmonic-dbc", "-10", "--json"})).out);
  const Json& variant = doc["variants"][0];
  const double kRatings[] = {16,   25,   50,   63,   100,  200,  250,   300,   500,   630,
                             1000, 1500, 2000, 3000, 5000, 7500, 10000, 15000, 20000, 30000};
  std::map<std::string, std::string> rating;  // by name, as the bill writes it
  for (const Json& c : variant["capacitors"]) {
    const Json& s = c["stress"];
    const double worst =
        std::max(s["peakVolts"].get<double>(), s["harmonic"]["peakVolts"].get<double>());
    const double least = *std::find_if(std::begin(kRatings), std::end(kRatings),
                                       [&](double r) { return r >= 2 * worst; });
    EXPECT_EQ(s["ratedVolts"], least) << c["name"];
    rating[c["name"]] = Concat(std::to_string(std::lround(least)), " V");
  }
  for (const Json& l : variant["inductors"]) {
    const Json& s = l["stress"];
    const double worst =
        std::max(s["rmsAmps"].get<double>(), s["harmonic"]["rmsAmps"].get<double>());
    char amps[32];
    std::snprintf(amps, sizeof amps, "%.2f A RMS", worst);
    rating[l["name"]] = amps;
  }
  std::vector<std::string> bomArgs = design;
  bomArgs.insert(bomArgs.end(), {"--bom", "-"});
  int rows = 0;
  for (const std::string& line : LinesOf(RunDesign(bomArgs).out)) {
    std::vector<std::string> f;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');)
      f.push_back(field);
    if (f.size() < 7 || f[0] == "references")
      continue;
    std::stringstream references(f[0]);
    for (std::string name; references >> name; ++rows)
      EXPECT_EQ(f[6], rating.at(name)) << line;
  }
  EXPECT_EQ(rows, 10);
  std::vector<std::string> kicadArgs = design;
  kicadArgs.insert(kicadArgs.end(), {"--kicad", "-"});
  const std::string sheet = RunDesign(kicadArgs).out;
  for (const auto& [name, text] : rating) {
    const std::size_t at = sheet.find(Concat("(property \"Reference\" \"", name, "\""));
    ASSERT_NE(at, std::string::npos) << name;
    const std::string symbol = sheet.substr(at, sheet.find("(pin ", at) - at);
    const char* field = name.starts_with("C") ? "Voltage" : "Current";
    EXPECT_NE(symbol.find(Concat("(property \"", field, "\" \"", text, "\"")), std::string::npos)
        << symbol;
  }
}

// The summary's table per variant: its heading names the power and the
// mismatch, each row the element's figures as the JSON has them, and every
// warning of the JSON is a line of its own.
TEST(PowerOption, TheSummaryTablesEveryPart) {
  const std::vector<std::string> lines =
      LinesOf(RunDesign(PowerDesignWith({"--vswr", "2.5", "--lang", "en"})).out);
  const Json doc = Json::parse(RunDesign(PowerDesignWith({"--vswr", "2.5", "--json"})).out);
  const auto heading =
      std::find(lines.begin(), lines.end(),
                " Parts rated for a source of 100 W, into a load of SWR 2.50 at its worst phase:");
  ASSERT_NE(heading, lines.end());
  EXPECT_EQ(heading[1], "   element   peak V    at MHz    RMS A    at MHz  rating");
  std::map<std::string, Json> stress;
  for (const char* list : {"inductors", "capacitors"})
    for (const Json& e : doc["variants"][0][list])
      stress[e["name"]] = e["stress"];
  const std::map<std::string, std::string> kWarnings = {
      {"aboveRatings", "the peak voltage is above every common rating (30 kV)"},
      {"beyondWire", "the current needs more copper than AWG 14"},
      {"wireTooThin", "the winding's wire is thinner than its current needs"},
      {"fluxAboveLimit", "the core's flux density is above the limit of its mix"}};
  std::vector<std::string> expected, found;
  for (const auto& [name, s] : stress)
    for (const Json& w : s["warnings"])
      expected.push_back(Concat("   ", name, ": ", kWarnings.at(w)));
  int rows = 0;
  for (auto line = heading + 2; line != lines.end() && line->starts_with("   "); ++line) {
    std::istringstream fields(*line);
    std::string name;
    double volts = 0, voltsMHz = 0, amps = 0, ampsMHz = 0;
    fields >> name;
    if (name.ends_with(":") && stress.contains(name.substr(0, name.size() - 1))) {
      found.push_back(*line);
      continue;
    }
    if (!stress.contains(name))
      continue;  // the notes
    fields >> volts >> voltsMHz >> amps >> ampsMHz;
    const Json& s = stress.at(name);
    EXPECT_NEAR(volts, s["peakVolts"].get<double>(), 0.05) << *line;
    EXPECT_NEAR(voltsMHz, s["peakVoltsAtMHz"].get<double>(), 5e-4) << *line;
    EXPECT_NEAR(amps, s["rmsAmps"].get<double>(), 5e-4) << *line;
    EXPECT_NEAR(ampsMHz, s["rmsAmpsAtMHz"].get<double>(), 5e-4) << *line;
    ++rows;
  }
  EXPECT_EQ(rows, 10);
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
  EXPECT_FALSE(found.empty());
}

TEST(PowerOption, WrongPowersAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<std::string> lowpass = {"--cutoff", "7.3"};
  const Case kCases[] = {
      {{"--vswr", "2"},
       "filtr design: --vswr and --harmonic-dbc: they need --power WATTS\nRun 'filtr design "
       "--help' for the options.\n"},
      {{"--harmonic-dbc", "-30"},
       "filtr design: --vswr and --harmonic-dbc: they need --power WATTS\nRun 'filtr design "
       "--help' for the options.\n"},
      {{"--power", "0"},
       "filtr design: --power: Value 0 not in range 1e-06 to 1e+07\nRun 'filtr design --help' for "
       "the options.\n"},
      {{"--power", "100", "--vswr", "0.5"},
       "filtr design: --vswr: Value 0.5 not in range 1 to 100\nRun 'filtr design --help' for the "
       "options.\n"},
      {{"--power", "100", "--harmonic-dbc", "3"},
       "filtr design: --harmonic-dbc: Value 3 not in range -300 to 0\nRun 'filtr design --help' "
       "for the options.\n"},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> args = lowpass;
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = RunDesign(args);
    EXPECT_EQ(run.exitCode, 2) << c.args.front();
    EXPECT_EQ(run.err, c.message);
  }
}

}  // namespace
}  // namespace filtr::testing
