#include "outputs/spice_netlist.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "model/element_name.hpp"
#include "outputs/part_text.hpp"
#include "outputs/three_port_records.hpp"

namespace filtr {

namespace {

// Full precision, so that the simulator sees the analysis' own values.
std::string Value(Real value) {
  return SignificantText(value, 17);
}

std::string SubcircuitName(Variant v) {
  return Concat("filtr_variant", std::to_string(static_cast<int>(v)));
}

// Writes the elements of one subcircuit, naming its inner nodes.
class SubcircuitWriter {
 public:
  SubcircuitWriter(std::string& out, const ElementModels& models) : out_(out), models_(models) {}

  // A series branch from `node` to a new node, which `node` then names.
  void Series(const LadderBranch& b, std::string& node) {
    if (IsDirectConnection(b)) {
      AppendAll(out_, "* ", ElementName(b.parts[0]), " is infinite: a direct connection\n");
      return;
    }
    const std::string next = NewNode();
    Branch(b, node, next);
    node = next;
  }

  void Shunt(const LadderBranch& b, const std::string& node) { Branch(b, node, "0"); }

 private:
  // The arms of the branch between two nodes: in a chain through new nodes
  // when they are joined in series, side by side when in parallel; the
  // elements of each arm the other way.
  void Branch(const LadderBranch& b, const std::string& from, const std::string& to) {
    const int arms = b.ArmCount();
    std::string node = from;
    for (int a = 0; a < arms; ++a) {
      const bool chained = b.join == ArmJoin::Series;
      const std::string end = !chained || a + 1 == arms ? to : NewNode();
      Arm(b, a, chained ? node : from, end);
      node = end;
    }
  }

  void Arm(const LadderBranch& b, int arm, const std::string& from, const std::string& to) {
    int members = 0;
    for (const LadderElement& e : b.elements())
      members += e.arm == arm ? 1 : 0;
    // Elements of an arm of parallel arms are in series, and the other way.
    const bool chained = b.join == ArmJoin::Parallel;
    std::string node = from;
    int placed = 0;
    for (const LadderElement& e : b.elements()) {
      if (e.arm != arm)
        continue;
      ++placed;
      const std::string end = !chained || placed == members ? to : NewNode();
      Element(e, chained ? node : from, end);
      node = end;
    }
  }

  void Element(const LadderElement& e, const std::string& from, const std::string& to) {
    const PartModel& model = models_.Of(e);
    if (model.measured)
      Measured(e, *model.measured, from, to);
    else if (e.kind == ElementKind::Inductor)
      Inductor(e, model, from, to);
    else
      Capacitor(e, model, from, to);
  }

  // The series resistance of a part at `hertz`, as an expression of ngspice:
  // that of its Q at f0 (ω0·L/Q or 1/(ω0·|C|·Q)), constant or growing as
  // √(f/f0); the constant-Q law's 2π·f·L/Q of an inductor.
  static std::string SeriesOhms(const LadderElement& e, const PartModel& m) {
    if (m.law == QLaw::Constant)
      return Concat("2*pi*hertz*", Value(e.value), "/", Value(m.q));
    const Real ohms = ReferenceResistance(e, m);
    if (m.law == QLaw::Resistance)
      return Value(ohms);
    return Concat(Value(ohms), "*sqrt(hertz/", Value(m.qHertz), ")");
  }

  static bool Lossy(const PartModel& m) { return !std::isinf(m.q); }

  // An inductor from a to b, behind its loss when it has one: a source whose
  // voltage is the inductor's current times its series resistance, which
  // stays a short at the DC operating point SPICE solves first; across both
  // its self-capacitance 1/(ωs²·L) when it has a self-resonance.
  void Inductor(const LadderElement& e, const PartModel& m, const std::string& from,
                const std::string& to) {
    const std::string name = ElementName(e);
    std::string node = from;
    if (Lossy(m)) {
      node = NewNode();
      AppendAll(out_, "B", name, " ", from, " ", node, " v=i(", name, ")*", SeriesOhms(e, m), "\n");
    }
    AppendAll(out_, name, " ", node, " ", to, " ", Value(e.value), "\n");
    if (!std::isinf(m.selfResonanceHertz)) {
      AppendAll(out_, "C", name, "_self ", from, " ", to, " ", Value(ParasiticValue(e, m)), "\n");
    }
  }

  // A capacitor from a to b: behind its lead inductance 1/(ωs²·|C|) when it
  // has a self-resonance; with its loss current source across it (constant
  // Q), or behind its ESR, a source whose voltage is the current of a 0 V
  // sense source times the resistance.
  void Capacitor(const LadderElement& e, const PartModel& m, const std::string& from,
                 const std::string& to) {
    const std::string name = ElementName(e);
    std::string node = from;
    if (!std::isinf(m.selfResonanceHertz)) {
      node = NewNode();
      AppendAll(out_, "L", name, "_lead ", from, " ", node, " ", Value(ParasiticValue(e, m)), "\n");
    }
    if (Lossy(m) && m.law != QLaw::Constant) {
      const std::string sensed = NewNode(), beyond = NewNode();
      AppendAll(out_, "V", name, "_esr ", node, " ", sensed, " 0\n");
      AppendAll(out_, "B", name, " ", sensed, " ", beyond, " v=i(V", name, "_esr)*",
                SeriesOhms(e, m), "\n");
      node = beyond;
    }
    AppendAll(out_, name, " ", node, " ", to, " ", Value(e.value), "\n");
    if (Lossy(m) && m.law == QLaw::Constant) {
      AppendAll(out_, "B", name, " ", node, " ", to, " i=v(", node, ",", to, ")*2*pi*hertz*",
                Value(std::abs(e.value)), "/", Value(m.q), "\n");
    }
  }

  // A measured part from a to b: a 1 H sense inductor carrying its current I
  // behind a source whose voltage makes the two R·I + j·X·I, the resistance
  // and reactance interpolated in the measurement as the analysis does:
  // R·I + (X/ω − 1)·(the sense inductor's voltage jω·I).
  void Measured(const LadderElement& e, const MeasuredPart& part, const std::string& from,
                const std::string& to) {
    const std::string name = ElementName(e);
    const std::string sensed = NewNode();
    std::string resistance = "pwl(hertz", reactance = "pwl(hertz";
    for (const ImpedanceSample& sample : part.samples()) {
      AppendAll(resistance, ",\n+ ", Value(sample.hertz), ",", Value(sample.ohms.real()));
      AppendAll(reactance, ",\n+ ", Value(sample.hertz), ",", Value(sample.ohms.imag()));
    }
    AppendAll(out_, "* ", name, " is measured: ", part.source(), ", ",
              NameOf(kFixtureNames, part.fixture()), "\n");
    AppendAll(out_, "B", name, " ", from, " ", sensed, " v=i(L", name, "_sense)*", resistance,
              ")\n+ + (", reactance, ")\n+ /(2*pi*max(hertz,1)) - 1)*v(", sensed, ",", to, ")\n");
    AppendAll(out_, "L", name, "_sense ", sensed, " ", to, " 1\n");
  }

  std::string NewNode() { return Concat("n", std::to_string(++nodes_)); }

  std::string& out_;
  const ElementModels& models_;
  int nodes_ = 0;
};

// `.subckt NAME source load`, walking the ladder from the load end.
void WriteSubcircuit(std::string& out, std::string_view name, const LadderNetwork& network,
                     const ElementModels& models) {
  std::string body;
  SubcircuitWriter writer(body, models);
  std::string node = "load";
  for (const LadderBranch& b : network.branches()) {
    if (b.placement == BranchPlacement::Series) {
      writer.Series(b, node);
    } else {
      writer.Shunt(b, node);
    }
  }
  AppendAll(out, ".subckt ", name, " ", node, " load\n", body, ".ends ", name, "\n\n");
}

void WriteSubcircuit(std::string& out, const ExportedLadder& v, const ElementModels& models) {
  WriteSubcircuit(out, SubcircuitName(v.variant), *v.network, models);
}

// ngspice steps an `.ac` sweep itself: `lin` adds (stop − start)/(points − 1)
// to the frequency, `dec` multiplies it by 10^(1/N), and either ends at the
// first frequency beyond the stop by more than reltol (1e-3) of a step.
constexpr Real kSpiceRelTol = 1e-3;
constexpr Real kEpsilon = std::numeric_limits<Real>::epsilon();
// The most points per decade whose next point lies beyond that slack.
constexpr long kMostPointsPerDecade = 2000;
// How closely N decades' points must fall on the plan's, relative.
constexpr Real kSamePoints = 1e-12;

// The `.ac` line whose own stepping gives the plan's points, to the last
// digits of rounding, or nothing when SPICE cannot step through them.
// Linear: at least 3 points (ngspice steps 0 for 2), and the rounding that the
// additions gather, at most (points + 2) ε · stop, within half the slack.
// Logarithmic: a whole number N of points per decade, N decades of which
// reach the stop to kSamePoints, few enough that the point after the stop lies
// beyond the slack.
std::optional<std::string> AcLineOf(const SweepPlan& sweep) {
  const Real start = sweep.startMHz * kHertzPerMHz;
  const Real stop = sweep.stopMHz * kHertzPerMHz;
  const int steps = sweep.points - 1;
  if (sweep.scale == SweepScale::Linear) {
    const Real gathered = (sweep.points + 2) * kEpsilon * stop;
    if (steps < 2 || !(2 * gathered < kSpiceRelTol * (stop - start) / steps))
      return std::nullopt;
    return Concat(".ac lin ", std::to_string(sweep.points), " ", Value(start), " ", Value(stop));
  }
  const Real decades = std::log10(stop / start);
  const long perDecade = std::lround(steps / decades);
  if (perDecade < 1 || perDecade > kMostPointsPerDecade ||
      !(std::abs(decades - static_cast<Real>(steps) / perDecade) * std::log(10.0) < kSamePoints))
    return std::nullopt;
  return Concat(".ac dec ", std::to_string(perDecade), " ", Value(start), " ", Value(stop));
}

// The results go beside the netlist wherever ngspice runs: it names the
// netlist's directory inputdir.
constexpr const char* kBesideTheNetlist = "if $?inputdir\ncd $inputdir\nend\n";

// Each variant between its terminations, and the S21 of each in dB:
// S21 = 2·√(Rs/RL)·V(load)/V(source emf). SPICE's own sweep when it steps
// through the plan's points; else one analysis at each point, in turn,
// appended to the results.
void WriteTestBench(std::string& out, std::span<const ExportedLadder> ladders,
                    const SweepPlan& sweep, std::string_view resultsName) {
  std::string vectors;
  std::string write = Concat("wrdata '", resultsName, "'");
  for (const ExportedLadder& v : ladders) {
    const std::string k = std::to_string(static_cast<int>(v.variant));
    const LadderNetwork& network = *v.network;
    AppendAll(out, "Vin", k, " in", k, " 0 dc 0 ac 1\n");
    AppendAll(out, "Rsource", k, " in", k, " src", k, " ", Value(network.sourceOhms), "\n");
    AppendAll(out, "X", k, " src", k, " out", k, " ", SubcircuitName(v.variant), "\n");
    AppendAll(out, "Rload", k, " out", k, " 0 ", Value(network.loadOhms), "\n\n");
    const Real scale = 2 * std::sqrt(network.sourceOhms / network.loadOhms);
    AppendAll(vectors, "let s21_variant", k, " = db(", Value(scale), "*v(out", k, ")/v(in", k,
              "))\n");
    AppendAll(write, " s21_variant", k);
  }
  write += "\n";
  const std::optional<std::string> acLine = AcLineOf(sweep);
  if (acLine)
    AppendAll(out, *acLine, "\n\n");
  AppendAll(out, ".control\nset wr_singlescale\nset wr_vecnames\nset numdgt=17\n",
            kBesideTheNetlist);
  if (acLine) {
    AppendAll(out, "run\n", vectors, write);
  } else {
    out += "foreach point_hz";
    for (int i = 0; i < sweep.points; ++i)
      AppendAll(out, " ", Value(SweepHertz(sweep, i)));
    // The first point starts the file; the others follow it without names.
    AppendAll(out, "\nac lin 1 $point_hz $point_hz\n", vectors, write,
              "unset wr_vecnames\nset appendwrite\ndestroy\nend\n");
  }
  // ngspice -b ends with a failure status unless the control block quits.
  out += "quit\n.endc\n";
}

// A character that a control line of ngspice carries as it is, within single
// quotes: it expands $, ` and ! and { there, splits at ;, collapses runs of
// blanks, and a line break ends the line.
bool CarriedAsItIs(unsigned char c, unsigned char previous) {
  constexpr std::string_view kPunctuation = "+,-.=@_";
  if (c >= 0x80 || std::isalnum(c) != 0)
    return true;
  if (c == ' ')
    return previous != ' ';
  return kPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string QText(Real q) {
  return std::isinf(q) ? "ideal" : Value(q);
}

}  // namespace

std::string SpiceSafeName(std::string_view name) {
  std::string safe(name);
  for (std::size_t i = 0; i < safe.size(); ++i) {
    const unsigned char previous = i > 0 ? static_cast<unsigned char>(safe[i - 1]) : '\0';
    if (!CarriedAsItIs(static_cast<unsigned char>(safe[i]), previous))
      safe[i] = '_';
  }
  return safe;
}

std::string SpiceResultsName(std::string_view netlistFileName) {
  return SpiceSafeName(std::filesystem::path(netlistFileName).stem().string() + "_s21.txt");
}

std::string SpiceNetlist(const DesignRun& run, LadderChoice choice, std::string_view resultsName) {
  std::vector<ExportedLadder> ladders;
  for (const VariantAnalysis& v : run.analysis.variants())
    ladders.push_back(ChosenLadder(run, v.variant, choice));
  return SpiceNetlist(run.state, run.analysis, ladders, run.plan, resultsName);
}

std::string SpiceNetlist(const DesignState& state, const DesignAnalysis& analysis,
                         const SweepPlan& sweep, std::string_view resultsName) {
  std::vector<ExportedLadder> ladders;
  for (const VariantAnalysis& v : analysis.variants())
    ladders.push_back(DesignedLadder(v.variant, v.network));
  return SpiceNetlist(state, analysis, ladders, sweep, resultsName);
}

std::string SpiceNetlist(const DesignState& state, const DesignAnalysis& analysis,
                         std::span<const ExportedLadder> ladders, const SweepPlan& sweep,
                         std::string_view resultsName) {
  const std::string safeName = SpiceSafeName(resultsName);
  std::string out = Concat("* filtr ", NameOf(kKindNames, state.filterKind),
                           " ladder, n = ", std::to_string(state.n()), ", QL ",
                           QText(analysis.quality().inductorQ), ", QC ",
                           QText(analysis.quality().capacitorQ), "\n");
  for (const std::string& line : PartModelLines(texts::kEnglishSummary, state, analysis.models()))
    AppendAll(out, "* ", line, "\n");
  for (const ExportedLadder& v : ladders) {
    const std::string k = std::to_string(static_cast<int>(v.variant));
    AppendAll(out, "* Variant ", k, " ladder: ", LadderValuesText(texts::kEnglishSummary, v), "\n");
    const Buildability buildability = BuildabilityOf(*v.network);
    if (buildability.status() == BuildStatus::NegativeElements) {
      AppendAll(out, "* Variant ", k, " is not buildable: negative elements ",
                NegativeElementNames(buildability), "\n");
    }
  }
  AppendAll(out, "* Run with: ngspice -b FILE; results (Hz, dB S21 per variant) in ", safeName,
            " beside FILE\n\n");
  for (const ExportedLadder& v : ladders)
    WriteSubcircuit(out, v, ModelsOf(v, analysis));
  WriteTestBench(out, ladders, sweep, safeName);
  out += ".end\n";
  return out;
}

namespace {

// The three-port's subcircuit: both arms' from `common`, the absorbing arm
// ended in its termination inside.
void WriteThreePort(std::string& out, const ThreePortRun& run, std::string_view name) {
  const bool absorptive = IsAbsorptive(run.parameters.kind);
  const bool throughLow = ThroughArm(run.parameters.kind) == DiplexerArm::Low;
  WriteSubcircuit(out, "filtr_lowpass_arm", run.built.low, run.lowModels);
  WriteSubcircuit(out, "filtr_highpass_arm", run.built.high, run.highModels);
  if (!absorptive) {
    AppendAll(out, ".subckt ", name, " common low high\n", "Xlow common low filtr_lowpass_arm\n",
              "Xhigh common high filtr_highpass_arm\n");
  } else {
    const std::string_view through = throughLow ? "low" : "high";
    const std::string_view absorbing = throughLow ? "high" : "low";
    AppendAll(out, ".subckt ", name, " common ", through, "\n", "X", through, " common ", through,
              " filtr_", throughLow ? "lowpass" : "highpass", "_arm\n", "X", absorbing, " common ",
              absorbing, " filtr_", throughLow ? "highpass" : "lowpass", "_arm\n", "Rtermination ",
              absorbing, " 0 ", Value(run.parameters.ohms), "\n");
  }
  AppendAll(out, ".ends ", name, "\n\n");
}

}  // namespace

std::string ThreePortNetlist(const ThreePortRun& run, std::string_view resultsName) {
  const std::string safeName = SpiceSafeName(resultsName);
  const bool absorptive = IsAbsorptive(run.parameters.kind);
  const std::string kind(ThreePortKindName(run.parameters.kind));
  std::string name = "filtr_" + kind;
  std::replace(name.begin(), name.end(), '-', '_');
  const std::vector<std::string_view> ports =
      absorptive ? std::vector<std::string_view>{"common",
                                                 ThroughArm(run.parameters.kind) == DiplexerArm::Low
                                                     ? "low"
                                                     : "high"}
                 : std::vector<std::string_view>{"common", "low", "high"};
  std::string out = Concat("* filtr ", kind, " ", NameOf(kResponseNames, run.parameters.response),
                           ", n = ", std::to_string(run.parameters.n), ", crossover ",
                           SignificantText(run.parameters.crossoverHertz / kHertzPerMHz, 10),
                           " MHz, QL ", QText(run.lowModels.inductors().q), ", QC ",
                           QText(run.lowModels.capacitors().q), "\n");
  for (const std::string& line :
       PartModelLines(texts::kEnglishSummary, run.request.state, PartModels(run.lowModels)))
    AppendAll(out, "* ", line, "\n");
  AppendAll(
      out, "* Arms: ",
      run.series ? Concat(SeriesName(*run.series), " values") : std::string("designed values"),
      "\n* Ports of ", name, ":");
  for (const std::string_view port : ports)
    AppendAll(out, " ", port);
  AppendAll(out, absorptive ? "; the other arm's termination is inside" : "", "\n",
            "* Run with: ngspice -b FILE; results (Hz, then dB of");
  // Driven from each port in turn, the others terminated: the S-parameters
  // of the drive's column.
  std::vector<std::pair<std::string, std::string>> vectors;  // name, expression
  for (std::size_t drive = 0; drive < ports.size(); ++drive) {
    const std::string k = std::to_string(drive + 1);
    for (std::size_t port = drive; port < ports.size(); ++port)
      vectors.emplace_back(Concat("s", std::to_string(port + 1), k), "");
  }
  for (const auto& [vector, expression] : vectors)
    AppendAll(out, " ", vector);
  AppendAll(out, ") in ", safeName, " beside FILE\n\n");
  WriteThreePort(out, run, name);
  const std::string r = Value(run.parameters.ohms);
  std::size_t next = 0;
  for (std::size_t drive = 0; drive < ports.size(); ++drive) {
    const std::string k = std::to_string(drive + 1);
    AppendAll(out, "Vin", k, " in", k, " 0 dc 0 ac 1\n", "Rsource", k, " in", k, " ", ports[drive],
              k, " ", r, "\n", "X", k);
    for (const std::string_view port : ports)
      AppendAll(out, " ", port, k);
    AppendAll(out, " ", name, "\n");
    for (std::size_t port = 0; port < ports.size(); ++port) {
      if (port != drive)
        AppendAll(out, "Rload", k, "_", std::to_string(port + 1), " ", ports[port], k, " 0 ", r,
                  "\n");
    }
    out += "\n";
    // S of the driven port 2·V/E − 1, of another 2·V/E (every port R).
    for (std::size_t port = drive; port < ports.size(); ++port) {
      vectors[next++].second =
          Concat("db(2*v(", ports[port], k, ")/v(in", k, ")", port == drive ? "-1" : "", ")");
    }
  }
  std::string lets, write = Concat("wrdata '", safeName, "'");
  for (const auto& [vector, expression] : vectors) {
    AppendAll(lets, "let ", vector, " = ", expression, "\n");
    AppendAll(write, " ", vector);
  }
  write += "\n";
  const std::optional<std::string> acLine = AcLineOf(run.plan);
  if (acLine)
    AppendAll(out, *acLine, "\n\n");
  AppendAll(out, ".control\nset wr_singlescale\nset wr_vecnames\nset numdgt=17\n",
            kBesideTheNetlist);
  if (acLine) {
    AppendAll(out, "run\n", lets, write);
  } else {
    out += "foreach point_hz";
    for (int i = 0; i < run.plan.points; ++i)
      AppendAll(out, " ", Value(SweepHertz(run.plan, i)));
    AppendAll(out, "\nac lin 1 $point_hz $point_hz\n", lets, write,
              "unset wr_vecnames\nset appendwrite\ndestroy\nend\n");
  }
  out += "quit\n.endc\n.end\n";
  return out;
}

}  // namespace filtr
