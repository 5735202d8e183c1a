#include "batch/spice_netlist.hpp"

#include <cmath>
#include <filesystem>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "batch/choice_names.hpp"

namespace filtr {

namespace {

// Full precision, so that the simulator sees the analysis' own values.
std::string Value(Real value) {
  return SignificantText(value, 17);
}

std::string InductorName(const LadderBranch& b) {
  return Concat("L", std::to_string(b.inductorNumber));
}

std::string CapacitorName(const LadderBranch& b) {
  return Concat(b.capacitorRole == CapacitorRole::Coupling ? "Cs" : "C",
                std::to_string(b.capacitorNumber));
}

std::string SubcircuitName(Variant v) {
  return Concat("filtr_variant", std::to_string(static_cast<int>(v)));
}

// Writes the elements of one subcircuit, naming its inner nodes.
class SubcircuitWriter {
 public:
  SubcircuitWriter(std::string& out, QualityFactors quality) : out_(out), quality_(quality) {}

  // An inductor from a to b, behind its loss when it has one: a source whose
  // voltage is the inductor's current times 2π·f·L/QL, a resistor of that
  // value that stays a short at the DC operating point SPICE solves first.
  void Inductor(const LadderBranch& b, const std::string& from, const std::string& to) {
    std::string node = from;
    if (!std::isinf(quality_.inductorQ)) {
      node = NewNode();
      AppendAll(out_, "B", InductorName(b), " ", from, " ", node, " v=i(", InductorName(b),
                ")*2*pi*hertz*", Value(b.henries), "/", Value(quality_.inductorQ), "\n");
    }
    AppendAll(out_, InductorName(b), " ", node, " ", to, " ", Value(b.henries), "\n");
  }

  // A capacitor from a to b, with its loss current source across it.
  void Capacitor(const LadderBranch& b, const std::string& from, const std::string& to) {
    AppendAll(out_, CapacitorName(b), " ", from, " ", to, " ", Value(b.farads), "\n");
    if (!std::isinf(quality_.capacitorQ)) {
      AppendAll(out_, "B", CapacitorName(b), " ", from, " ", to, " i=v(", from, ",", to,
                ")*2*pi*hertz*", Value(std::abs(b.farads)), "/", Value(quality_.capacitorQ), "\n");
    }
  }

  void Series(const LadderBranch& b, std::string& node) {
    if (b.circuit == BranchCircuit::Short) {
      AppendAll(out_, "* ", CapacitorName(b), " is infinite: a direct connection\n");
      return;
    }
    const std::string next = NewNode();
    if (b.circuit == BranchCircuit::Resonator) {
      const std::string middle = NewNode();
      Inductor(b, node, middle);
      Capacitor(b, middle, next);
    } else if (b.circuit == BranchCircuit::Inductor) {
      Inductor(b, node, next);
    } else {
      Capacitor(b, node, next);
    }
    node = next;
  }

  void Shunt(const LadderBranch& b, const std::string& node) {
    if (b.circuit != BranchCircuit::Capacitor)
      Inductor(b, node, "0");
    if (b.circuit != BranchCircuit::Inductor)
      Capacitor(b, node, "0");
  }

 private:
  std::string NewNode() { return Concat("n", std::to_string(++nodes_)); }

  std::string& out_;
  QualityFactors quality_;
  int nodes_ = 0;
};

// `.subckt NAME source load`, walking the ladder from the load end.
void WriteSubcircuit(std::string& out, const VariantAnalysis& v, QualityFactors quality) {
  std::string body;
  SubcircuitWriter writer(body, quality);
  std::string node = "load";
  for (const LadderBranch& b : v.network.branches()) {
    if (b.placement == BranchPlacement::Series) {
      writer.Series(b, node);
    } else {
      writer.Shunt(b, node);
    }
  }
  AppendAll(out, ".subckt ", SubcircuitName(v.variant), " ", node, " load\n", body, ".ends ",
            SubcircuitName(v.variant), "\n\n");
}

std::string AcLine(const SweepPlan& sweep) {
  const Real start = sweep.startMHz * kHertzPerMHz;
  const Real stop = sweep.stopMHz * kHertzPerMHz;
  if (sweep.scale == SweepScale::Linear)
    return Concat(".ac lin ", std::to_string(sweep.points), " ", Value(start), " ", Value(stop));
  const Real decades = std::log10(stop / start);
  const long perDecade = std::max(1L, std::lround((sweep.points - 1) / decades));
  return Concat(".ac dec ", std::to_string(perDecade), " ", Value(start), " ", Value(stop));
}

// Each variant between its terminations, and the S21 of each in dB:
// S21 = 2·√(Rs/RL)·V(load)/V(source emf).
void WriteTestBench(std::string& out, const DesignAnalysis& analysis, const SweepPlan& sweep,
                    std::string_view resultsName) {
  std::string vectors;
  for (const VariantAnalysis& v : analysis.variants()) {
    const std::string k = std::to_string(static_cast<int>(v.variant));
    AppendAll(out, "Vin", k, " in", k, " 0 dc 0 ac 1\n");
    AppendAll(out, "Rsource", k, " in", k, " src", k, " ", Value(v.network.sourceOhms), "\n");
    AppendAll(out, "X", k, " src", k, " out", k, " ", SubcircuitName(v.variant), "\n");
    AppendAll(out, "Rload", k, " out", k, " 0 ", Value(v.network.loadOhms), "\n\n");
    const Real scale = 2 * std::sqrt(v.network.sourceOhms / v.network.loadOhms);
    AppendAll(vectors, "let s21_variant", k, " = db(", Value(scale), "*v(out", k, ")/v(in", k,
              "))\n");
  }
  AppendAll(out, AcLine(sweep), "\n\n.control\nset wr_singlescale\nset wr_vecnames\nrun\n", vectors,
            "wrdata ", resultsName);
  for (const VariantAnalysis& v : analysis.variants())
    AppendAll(out, " s21_variant", std::to_string(static_cast<int>(v.variant)));
  // ngspice -b ends with a failure status unless the control block quits.
  out += "\nquit\n.endc\n";
}

std::string QText(Real q) {
  return std::isinf(q) ? "ideal" : Value(q);
}

}  // namespace

std::string SpiceResultsName(std::string_view netlistFileName) {
  return std::filesystem::path(netlistFileName).stem().string() + "_s21.txt";
}

std::string SpiceNetlist(const DesignState& state, const DesignAnalysis& analysis,
                         const SweepPlan& sweep, std::string_view resultsName) {
  std::string out = Concat("* filtr ", NameOf(kKindNames, state.filterKind),
                           " ladder, n = ", std::to_string(state.n()), ", QL ",
                           QText(analysis.quality().inductorQ), ", QC ",
                           QText(analysis.quality().capacitorQ), "\n");
  AppendAll(out, "* Run with: ngspice -b FILE; results (Hz, dB S21 per variant) in ", resultsName,
            "\n\n");
  for (const VariantAnalysis& v : analysis.variants())
    WriteSubcircuit(out, v, analysis.quality());
  WriteTestBench(out, analysis, sweep, resultsName);
  out += ".end\n";
  return out;
}

}  // namespace filtr
