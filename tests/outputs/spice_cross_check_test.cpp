// The exported netlists run in a real simulator: every variant of every kind,
// both terminations, n = 2, 3, 10 and 20, ideal and lossy, and a table of
// part models (laws of Q, self-resonances, a measured part), is simulated by
// `ngspice -b`, and its |S21| must agree with the analysis within 0.001 dB at
// every point of the sweep. A fault in the export (a wrong node, value, name
// or loss) or in the analysis shows as a disagreement.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/design_analysis.hpp"
#include "analysis/frequency_sweep.hpp"
#include "analysis/part_models.hpp"
#include "base/concat.hpp"
#include "design_fixture.hpp"
#include "outputs/spice_netlist.hpp"
#include "part_fixture.hpp"
#include "synthesis/design_ladder.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

constexpr Real kToleranceDb = 0.001;
constexpr int kSweepPoints = 41;
constexpr QualityFactors kLossy{.inductorQ = 60, .capacitorQ = 400};

struct SpiceCase {
  testing::DesignCase design;
  bool lossy;
};

std::string NameOf(const SpiceCase& spice) {
  const testing::DesignCase& c = spice.design;
  constexpr const char* kKinds[] = {"",         "LowPass",         "HighPass", "",
                                    "BandPass", "CoupledBandPass", "BandStop"};
  constexpr const char* kResponses[] = {"",         "Butterworth", "Chebyshev",   "Bessel",
                                        "Gaussian", "Legendre",    "LinearPhase", "Elliptic"};
  std::string name = kKinds[static_cast<int>(c.kind)];
  name += kResponses[static_cast<int>(c.response)];
  name += c.termination == Termination::OneSided ? "OneSided" : "TwoSided";
  name += "N";
  name += std::to_string(c.n);
  name += spice.lossy ? "Lossy" : "Ideal";
  if (c.upperMHz / c.lowerMHz < 1.05)
    name += "NarrowBand";
  return name;
}

std::string CaseName(const ::testing::TestParamInfo<SpiceCase>& info) {
  return NameOf(info.param);
}

// Failure messages name the case, not its bytes.
void PrintTo(const SpiceCase& c, std::ostream* out) {
  *out << NameOf(c);
}

// Chebyshev for n = 2 and 20 (an even n, whose terminations differ), and
// Butterworth for 3 and 10, so that both responses are covered; then the
// other responses and the bandstop.
std::vector<SpiceCase> AllCases() {
  std::vector<SpiceCase> cases;
  for (const FilterKind kind :
       {FilterKind::LowPass, FilterKind::HighPass, FilterKind::BandPassPolynomial,
        FilterKind::BandPassQuasiPolynomial}) {
    for (const Termination t : {Termination::OneSided, Termination::TwoSided}) {
      for (const int n : {2, 3, 10, 20}) {
        const ResponseKind r =
            n == 2 || n == 20 ? ResponseKind::Chebyshev : ResponseKind::Butterworth;
        for (const bool lossy : {false, true})
          cases.push_back({{.kind = kind, .response = r, .termination = t, .n = n}, lossy});
      }
    }
  }
  // The infinite end couplings of a narrow band, exported as direct connections.
  for (const int n : {3, 10}) {
    for (const bool lossy : {false, true}) {
      cases.push_back(
          {{.kind = FilterKind::BandPassQuasiPolynomial, .n = n, .lowerMHz = 100, .upperMHz = 104},
           lossy});
    }
  }
  // The other responses and the bandstop, with the branches only they have:
  // the traps of an elliptic lowpass (series L + C shunt arms or parallel
  // L || C series arms, odd and even n), the double resonators of three arms
  // of an elliptic bandpass and bandstop, and the all-pole ladders of the
  // other responses in each kind.
  const testing::DesignCase kOthers[] = {
      {.kind = FilterKind::LowPass,
       .response = ResponseKind::Elliptic,
       .n = 7,
       .attenuationDb = 60},
      {.kind = FilterKind::LowPass,
       .response = ResponseKind::Elliptic,
       .n = 6,
       .attenuationDb = 50},
      {.kind = FilterKind::BandPassPolynomial,
       .response = ResponseKind::Elliptic,
       .n = 5,
       .attenuationDb = 50},
      {.kind = FilterKind::BandStop,
       .response = ResponseKind::Elliptic,
       .n = 5,
       .attenuationDb = 50},
      {.kind = FilterKind::HighPass, .response = ResponseKind::Bessel, .n = 4},
      {.kind = FilterKind::BandStop, .response = ResponseKind::Legendre, .n = 6},
      {.kind = FilterKind::BandPassPolynomial, .response = ResponseKind::Gaussian, .n = 3},
      {.kind = FilterKind::LowPass,
       .response = ResponseKind::LinearPhase,
       .n = 5,
       .phaseErrorDegrees = 0.5},
  };
  for (const testing::DesignCase& c : kOthers) {
    for (const bool lossy : {false, true})
      cases.push_back({c, lossy});
  }
  return cases;
}

// A directory of its own for one simulation, removed afterwards.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              Concat("filtr_spice_", name, "_", std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The rows of wrdata's file: frequency, then one value per variant.
std::vector<std::vector<Real>> ReadResults(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // the vector names
  std::vector<std::vector<Real>> rows;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<Real> row;
    for (Real value; fields >> value;)
      row.push_back(value);
    if (!row.empty())
      rows.push_back(row);
  }
  return rows;
}

// Simulates the exported netlist in a directory of its own; the rows of its
// results, or none when ngspice is missing or fails.
std::vector<std::vector<Real>> Simulate(const std::string& name, const DesignState& s,
                                        const DesignAnalysis& analysis, const SweepPlan& plan) {
  if (std::system("command -v ngspice > /dev/null") != 0) {
    ADD_FAILURE() << "ngspice is needed: scripts/install-deps --test installs it";
    return {};
  }
  const ScratchDirectory dir(name);
  const std::string results = SpiceResultsName("ladder.cir");
  std::ofstream(dir.path() / "ladder.cir") << SpiceNetlist(s, analysis, plan, results);
  const std::string command =
      "cd '" + dir.path().string() + "' && ngspice -b ladder.cir > ngspice.log 2>&1";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "ngspice failed in " << dir.path();
    return {};
  }
  return ReadResults(dir.path() / results);
}

// Every row of the simulation against the analysis of every variant.
void ExpectAgreement(const std::vector<std::vector<Real>>& rows, const DesignAnalysis& analysis) {
  const auto variants = analysis.variants();
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 1 + variants.size());
    for (std::size_t v = 0; v < variants.size(); ++v) {
      const LadderResponse response(variants[v].network,
                                    analysis.models().For(variants[v].variant));
      const Real ours = Decibels(response.At(row[0]).s.s21);
      EXPECT_NEAR(row[1 + v], ours, kToleranceDb)
          << "variant " << v + 1 << " at " << row[0] / 1e6 << " MHz";
    }
  }
}

class SpiceCrossCheck : public ::testing::TestWithParam<SpiceCase> {};

TEST_P(SpiceCrossCheck, NgspiceAgreesWithTheAnalysis) {
  const SpiceCase& c = GetParam();
  const DesignState s = testing::Designed(c.design);
  const DesignAnalysis analysis(s, c.lossy ? kLossy : kLossless);
  ASSERT_FALSE(analysis.variants().empty()) << "not designed";
  SweepPlan plan = DefaultSweep(s);
  plan.points = kSweepPoints;
  const auto rows = Simulate(CaseName({c, 0}), s, analysis, plan);
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(plan.points));
  ExpectAgreement(rows, analysis);
}

// The part models in the simulator: each law of Q, self-resonances of both
// kinds, an element's own model and a measured part (the two-port of a
// modelled coil in a shunt-through fixture), on ladders with traps, three-arm
// resonators and coupled resonators.
struct ModelCase {
  const char* name;
  testing::DesignCase design;
  PartModels (*models)(const DesignState&);
};

using testing::PartOf;

PartModels ResistanceLaw(const DesignState&) {
  return ElementModels(PartOf(70, 10, QLaw::Resistance, 200),
                       PartOf(500, 10, QLaw::Resistance, 900));
}

PartModels SkinEffect(const DesignState&) {
  return ElementModels(PartOf(70, 60, QLaw::SquareRoot, 700),
                       PartOf(500, 60, QLaw::SquareRoot, 1500));
}

PartModels ConstantWithSelfResonance(const DesignState&) {
  return ElementModels(PartOf(90, 0, QLaw::Constant, 300), PartOf(800, 0, QLaw::Constant, 1200));
}

// L2 measured from 1 to 400 MHz (a coil of Q 60 at 50 MHz, skin effect,
// self-resonant at 350 MHz), C1 with a model of its own.
PartModels MeasuredAndOwn(const DesignState& s) {
  PartModels models(QualityFactors{.inductorQ = 120, .capacitorQ = 600});
  for (const Variant v : {Variant::One, Variant::Two}) {
    const LadderNetwork network = LadderNetworkOf(s, v);
    for (const LadderBranch& b : network.branches()) {
      for (const LadderElement& e : b.elements()) {
        if (e.kind != ElementKind::Inductor || e.number != 2)
          continue;
        const PartModel coil = PartOf(60, 50, QLaw::SquareRoot, 350);
        TouchstoneData data{.referenceOhms = 50, .samples = {}};
        for (int i = 0; i <= 400; ++i) {
          const Real hertz = (1 + i * 399.0 / 400) * 1e6;
          const Complex z = ElementImpedance(e, coil, 2 * std::numbers::pi * hertz).value;
          data.samples.push_back({hertz, testing::FixtureOf(z, 50, Fixture::ShuntThrough)});
        }
        PartModel measured;
        measured.measured =
            std::make_shared<const MeasuredPart>(data, Fixture::ShuntThrough, "l2.s2p");
        models.For(v).Set(ElementKind::Inductor, 2, measured);
      }
    }
    models.For(v).Set(ElementKind::Capacitor, 1, PartOf(200, 30, QLaw::Resistance, 500));
  }
  return models;
}

const ModelCase kModelCases[] = {
    {"EllipticLowPassResistanceLaw",
     {.kind = FilterKind::LowPass, .response = ResponseKind::Elliptic, .n = 7, .attenuationDb = 60},
     ResistanceLaw},
    {"EllipticBandPassSkinEffect",
     {.kind = FilterKind::BandPassPolynomial,
      .response = ResponseKind::Elliptic,
      .n = 5,
      .attenuationDb = 50},
     SkinEffect},
    {"CoupledBandPassSelfResonances",
     {.kind = FilterKind::BandPassQuasiPolynomial, .response = ResponseKind::Chebyshev, .n = 4},
     ConstantWithSelfResonance},
    {"BandStopSkinEffect",
     {.kind = FilterKind::BandStop,
      .response = ResponseKind::Elliptic,
      .n = 5,
      .attenuationDb = 50},
     SkinEffect},
    {"ChebyshevLowPassMeasuredCoil",
     {.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 5},
     MeasuredAndOwn},
};

void PrintTo(const ModelCase& c, std::ostream* out) {
  *out << c.name;
}

class SpicePartModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SpicePartModels, NgspiceAgreesWithTheAnalysis) {
  const ModelCase& c = GetParam();
  const DesignState s = testing::Designed(c.design);
  const DesignAnalysis analysis(s, c.models(s));
  ASSERT_FALSE(analysis.models().IsPlain());
  SweepPlan plan = DefaultSweep(s);
  plan.points = kSweepPoints;
  const auto rows = Simulate(c.name, s, analysis, plan);
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(plan.points));
  ExpectAgreement(rows, analysis);
}

INSTANTIATE_TEST_SUITE_P(EachModel, SpicePartModels, ::testing::ValuesIn(kModelCases),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                           return std::string(info.param.name);
                         });

// SPICE sweeps in equal ratios by points per decade: 1 to 1000 MHz in 31
// points is 10 a decade, 31 points again.
TEST(SpiceLogarithmicSweep, BecomesPointsPerDecade) {
  const DesignState s = testing::Designed({.kind = FilterKind::HighPass,
                                           .response = ResponseKind::Chebyshev,
                                           .termination = Termination::TwoSided,
                                           .n = 5});
  const DesignAnalysis analysis(s, kLossy);
  const SweepPlan plan{
      .startMHz = 1, .stopMHz = 1000, .points = 31, .scale = SweepScale::Logarithmic};
  EXPECT_NE(SpiceNetlist(s, analysis, plan, "x").find(".ac dec 10 1000000 1000000000"),
            std::string::npos);
  const auto rows = Simulate("LogSweep", s, analysis, plan);
  ASSERT_EQ(rows.size(), 31u);
  EXPECT_NEAR(rows[10][0], SweepHertz(plan, 10), 1e-3);
  ExpectAgreement(rows, analysis);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SpiceCrossCheck, ::testing::ValuesIn(AllCases()), CaseName);

// The simulated frequencies are the plan's points, as many and the same, as
// the CSV and the Touchstone file have them: a logarithmic plan of a whole
// number of points per decade or of any other count, a linear one of 2
// points (SPICE's own `.ac lin 2` steps by 0) or of more.
TEST(SpiceSweep, SimulatesThePlansPoints) {
  const DesignState s = testing::Designed({.kind = FilterKind::BandPassPolynomial,
                                           .response = ResponseKind::Chebyshev,
                                           .termination = Termination::OneSided,
                                           .n = 4});
  const DesignAnalysis analysis(s, kLossy);
  using enum SweepScale;
  const SweepPlan kPlans[] = {
      {.startMHz = 1, .stopMHz = 1000, .points = 31, .scale = Logarithmic},
      {.startMHz = 1, .stopMHz = 100, .points = 50, .scale = Logarithmic},
      {.startMHz = 40, .stopMHz = 90, .points = 7, .scale = Logarithmic},
      {.startMHz = 10, .stopMHz = 100, .points = 2},
      {.startMHz = 10, .stopMHz = 100, .points = 41},
  };
  int run = 0;
  for (const SweepPlan& plan : kPlans) {
    SCOPED_TRACE(Concat(std::to_string(plan.points), plan.scale == Logarithmic ? " log" : " lin",
                        " points"));
    const auto rows = Simulate(Concat("Points", std::to_string(run++)), s, analysis, plan);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(plan.points));
    for (int i = 0; i < plan.points; ++i) {
      const Real hertz = SweepHertz(plan, i);
      EXPECT_NEAR(rows[i][0], hertz, hertz * 1e-12) << "point " << i;
    }
    ExpectAgreement(rows, analysis);
  }
}

// A shell word for the path, whatever it holds.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Whatever the netlist's name and directory hold (blanks, non-ASCII, a line
// break, the characters ngspice expands), the netlist keeps its lines, and
// ngspice run from another directory writes the results beside it under the
// derived name, running nothing that the name spells.
TEST(SpiceFileNames, ResultsGoBesideTheNetlistWhateverItsName) {
  if (std::system("command -v ngspice > /dev/null") != 0)
    GTEST_FAIL() << "ngspice is needed: scripts/install-deps --test installs it";
  struct Case {
    std::string netlist;
    std::string results;  // the name derived by hand
  };
  const Case kCases[] = {
      {"ladder.cir", "ladder_s21.txt"},
      {"my ladder \u0416\u0443\u043a \u65e5\u672c.cir",
       "my ladder \u0416\u0443\u043a \u65e5\u672c_s21.txt"},
      {"line\nbreak  twice.cir", "line_break _twice_s21.txt"},
      {"x`touch injected`;$HOME{a}!'q.cir", "x_touch injected___HOME_a___q_s21.txt"},
  };
  const DesignState s = testing::Designed({.kind = FilterKind::LowPass, .n = 3});
  const DesignAnalysis analysis(s, kLossy);
  SweepPlan plan = DefaultSweep(s);
  plan.points = kSweepPoints;
  const std::size_t plainLines = LineCount(SpiceNetlist(s, analysis, plan, "plain_s21.txt"));
  const ScratchDirectory scratch("FileNames");
  const std::filesystem::path dir = scratch.path() / "dir with  spaces \u0416\nand a line break";
  const std::filesystem::path elsewhere = scratch.path() / "elsewhere";
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(elsewhere);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.netlist);
    EXPECT_EQ(SpiceResultsName(c.netlist), c.results);
    const std::string netlist = SpiceNetlist(s, analysis, plan, SpiceResultsName(c.netlist));
    EXPECT_EQ(LineCount(netlist), plainLines);
    std::ofstream(dir / c.netlist) << netlist;
    const std::string command =
        Concat("cd ", ShellQuoted(elsewhere.string()), " && ngspice -b ",
               ShellQuoted((dir / c.netlist).string()), " > ngspice.log 2>&1");
    ASSERT_EQ(std::system(command.c_str()), 0) << "ngspice failed";
    const auto rows = ReadResults(dir / c.results);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(plan.points));
    ExpectAgreement(rows, analysis);
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere))
      EXPECT_EQ(entry.path().filename(), "ngspice.log") << "written where ngspice ran";
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path()))
    EXPECT_NE(entry.path().filename(), "injected") << "a command of the name ran";
}

}  // namespace
}  // namespace filtr
