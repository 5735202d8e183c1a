/*
 * Turns computed filter responses into text: a CSV over several two-port variants, a Touchstone
 * file for one of them, and the same two formats for a three-port run. For the two-port case,
 * SweepOf picks a ladder and computes its response table. SweepsOf repeats that for the run's
 * variants, and the resulting VariantSweep values are what the writers take. The three-port
 * writers read a ThreePortRun directly, pairing its frequencies with its S-parameters by index.
 * Nothing here touches the disk: the writers return strings, and the phase unwrapping keeps its
 * state only within one sweep.
 */
#include "outputs/sweep_files.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "analysis/buildability.hpp"
#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "outputs/part_text.hpp"

namespace filtr {

namespace {

// Ten significant digits in the CSV; every digit of a double in the
// Touchstone file, whose readers check passivity (|S11|² + |S21|² ≤ 1) to
// the last one.
constexpr int kDigits = 10;
constexpr int kTouchstoneDigits = 17;

// Appends to the caller's string rather than returning a new one. The default is the CSV's
// precision, so a Touchstone data value has to pass kTouchstoneDigits explicitly.
void AppendNumber(std::string& out, Real value, int digits = kDigits) {
  AppendSignificant(out, value, digits);
}

std::string Number(Real value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

// An infinite Q means a lossless part and is written as a word, since "inf" would say little in a
// header.
std::string QText(Real q) {
  return std::isinf(q) ? "ideal" : Number(q);
}

// One magnitude and angle pair, as the "MA" of the option line promises, the angle in degrees. The
// leading space lets pairs follow a frequency or each other without a separator from the caller.
void AppendMagnitudeAngle(std::string& line, Complex s) {
  line += ' ';
  AppendNumber(line, std::abs(s), kTouchstoneDigits);
  line += ' ';
  AppendNumber(line, PhaseDegrees(s), kTouchstoneDigits);
}

// The phase of S21 made continuous along the sweep: each step takes the
// multiple of 360° that makes it smallest, as long as the points are close
// enough for the true step to stay within ±180°.
class PhaseUnwrapper {
 public:
  // Has to be called once per point, in sweep order, because each result is the base of the next.
  // The first point passes through unchanged.
  Real Next(Real wrappedDegrees) {
    if (previous_) {
      // With 170° before and -175° now, the step is -345°, which rounds to -1 turn; turns_ becomes
      // 360 and the result is 185°, a true step of +15°.
      const Real step = wrappedDegrees + turns_ - *previous_;
      turns_ -= 360 * std::round(step / 360);
    }
    // The continued phase is kept, not the wrapped one, so turns already counted are not counted
    // again at the next point.
    previous_ = wrappedDegrees + turns_;
    return *previous_;
  }

 private:
  std::optional<Real> previous_;
  Real turns_ = 0;
};

}  // namespace

// The ladder is chosen first because its network and its part models are both inputs to the
// response computed into the table.
VariantSweep SweepOf(const DesignRun& run, Variant variant, LadderChoice choice) {
  VariantSweep sweep{.ladder = ChosenLadder(run, variant, choice),
                     .table = ResponseTable(run.plan)};
  sweep.table.Compute(LadderResponse(*sweep.ladder.network, ModelsOf(sweep.ladder, run.analysis)));
  return sweep;
}

std::vector<VariantSweep> SweepsOf(const DesignRun& run, LadderChoice choice) {
  std::vector<VariantSweep> sweeps;
  for (const VariantAnalysis& v : run.analysis.variants())
    sweeps.push_back(SweepOf(run, v.variant, choice));
  return sweeps;
}

// Reports only the first unheld point of the first sweep that has one, and nullopt when no sweep
// has any. SweepCsv does not make this check itself.
std::optional<std::string> UnheldSweep(std::span<const VariantSweep> sweeps) {
  for (const VariantSweep& sweep : sweeps) {
    const std::span<const ResponsePoint> points = sweep.table.points();
    if (const std::optional<std::size_t> i = FirstUnheldPoint(points))
      return UnheldResponseProblem(points[*i].hertz);
  }
  return std::nullopt;
}

std::string SweepCsv(std::span<const VariantSweep> sweeps) {
  // About what one line takes, so that the text grows once.
  constexpr std::size_t kLineBytes = 120;
  // Sizes the line buffer below, so it must equal the count of values in the inner loop; a column
  // added there without raising this could write past the buffer's end.
  constexpr std::size_t kNumbers = 7;  // on each line
  std::string out =
      "variant,frequency_mhz,insertion_loss_db,return_loss_source_db,s21_phase_deg,"
      "group_delay_ns,return_loss_load_db,s21_phase_unwrapped_deg,ladder\n";
  std::size_t points = 0;
  for (const VariantSweep& sweep : sweeps)
    points += sweep.table.points().size();
  // Only an estimate: two sweeps of 201 points reserve 402 × 120 = 48240 bytes beyond the header,
  // and longer lines merely make the string grow again.
  out.reserve(out.size() + points * kLineBytes);
  for (const VariantSweep& sweep : sweeps) {
    const std::string variant = std::to_string(static_cast<int>(sweep.ladder.variant));
    // "+wound" when the inductors are those of their whole turns.
    const std::string ladder = Concat(",", LadderValuesName(sweep.ladder.values),
                                      sweep.ladder.woundOn ? "+wound" : "", "\n");
    // Each line is written in place here, with room for the widest numbers,
    // then appended whole.
    std::string line(variant.size() + kNumbers * (1 + kSignificantRoom) + ladder.size(), '\0');
    // A new one for each sweep, so that one variant's accumulated turns do not carry into the
    // next.
    PhaseUnwrapper unwrapped;
    for (const ResponsePoint& p : sweep.table.points()) {
      char* next = std::copy(variant.begin(), variant.end(), line.data());
      const Real phase = PhaseDegrees(p.s.s21);
      // The order must follow the header's columns. The phase appears twice, wrapped as the fourth
      // value and unwrapped as the last.
      for (const Real value :
           {p.hertz / kHertzPerMHz, LossDb(p.s.s21), LossDb(p.s.s11), phase,
            p.groupDelaySeconds * kNanosecondsPerSecond, LossDb(p.s.s22), unwrapped.Next(phase)}) {
        *next++ = ',';
        next = WriteSignificant(next, value, kDigits);
      }
      next = std::copy(ladder.begin(), ladder.end(), next);
      // Copies only up to next, so bytes left in the buffer by an earlier, longer line stay out of
      // the text.
      out.append(line.data(), next);
    }
  }
  return out;
}

std::string TouchstoneText(const DesignState& state, const DesignAnalysis& analysis,
                           const VariantSweep& sweep, TouchstoneVersion version) {
  const LadderNetwork& network = *sweep.ladder.network;
  const Real load = network.loadOhms;
  const Real source = network.sourceOhms;
  const int variant = static_cast<int>(sweep.ladder.variant);
  std::string out = Concat(
      "! filtr ", NameOf(kKindNames, state.filterKind), " ",
      NameOf(kResponseNames, state.responseKind), " ", NameOf(kTerminationNames, state.termination),
      ", n = ", std::to_string(state.n()), ", variant ", std::to_string(variant), ", QL ",
      QText(analysis.quality().inductorQ), ", QC ", QText(analysis.quality().capacitorQ), "\n",
      "! Ladder: ", LadderValuesText(texts::kEnglishSummary, sweep.ladder), "\n");
  for (const std::string& line : PartModelLines(texts::kEnglishSummary, state, analysis.models()))
    AppendAll(out, "! ", line, "\n");
  // Negative elements add a warning to the header but do not stop the export; the data still
  // follows.
  const Buildability buildability = BuildabilityOf(network);
  if (buildability.status() == BuildStatus::NegativeElements) {
    AppendAll(out, "! Variant ", std::to_string(variant), " is not buildable: negative elements ",
              NegativeElementNames(buildability), "\n");
  }
  const auto points = sweep.table.points();
  if (version == TouchstoneVersion::V1) {
    AppendAll(out,
              "! Port 1 is the source end, port 2 the load end; both are referred to the load\n",
              "! resistance ", Number(load), " ohm.\n");
    if (source != load) {
      AppendAll(out, "! The ladder is designed for a source of ", Number(source),
                " ohm: its S-parameters are renormalised\n",
                "! to the one reference (Touchstone 2.0 gives each port its own).\n");
    }
    AppendAll(out, "# MHZ S MA R ", Number(load), "\n");
  } else {
    AppendAll(out, "! Port 1 is the source end, referred to the source resistance ", Number(source),
              " ohm;\n", "! port 2 the load end, referred to the load resistance ", Number(load),
              " ohm: the two-port between its own terminations.\n");
    // The option line has room for one resistance, so [Reference] carries the two ports' own
    // values, source first. The frequency count comes from the same points the loop below writes,
    // which keeps the two in step.
    AppendAll(out, "[Version] 2.0\n", "# MHZ S MA R ", Number(load), "\n", "[Number of Ports] 2\n",
              "[Two-Port Data Order] 21_12\n", "[Number of Frequencies] ",
              std::to_string(points.size()), "\n", "[Reference] ", Number(source), " ",
              Number(load), "\n", "[Network Data]\n");
  }
  // S-parameters are computed again from the chain matrix for the chosen references. With a 50 ohm
  // source and a 75 ohm load, V1 uses 75 for both ports and V2 uses 50 and 75.
  const Real port1 = version == TouchstoneVersion::V1 ? load : source;
  for (const ResponsePoint& p : points) {
    const SParameters s = SParametersOf(p.chain, port1, load);
    std::string line;
    AppendNumber(line, p.hertz / kHertzPerMHz, kTouchstoneDigits);
    // S11 S21 S12 S22: Touchstone 1.1's order, 2.0's "21_12".
    for (const Complex value : {s.s11, s.s21, s.s12, s.s22})
      AppendMagnitudeAngle(line, value);
    out += line + "\n";
  }
  if (version == TouchstoneVersion::V2)
    out += "[End]\n";
  return out;
}

namespace {

// The port of an absorptive filter's through arm, 2 or 3.
bool ThroughIsLow(const ThreePortRun& run) {
  return ThroughArm(run.parameters.kind) == DiplexerArm::Low;
}

}  // namespace

// Relies on run.hertz having an entry for each entry of run.sweep. The value list must keep the
// header's order, where S33 comes before S32.
std::string ThreePortCsv(const ThreePortRun& run) {
  std::string out =
      "frequency_mhz,s11_db,s11_deg,s21_db,s21_deg,s31_db,s31_deg,s22_db,s22_deg,s33_db,"
      "s33_deg,s32_db,s32_deg\n";
  for (std::size_t i = 0; i < run.sweep.size(); ++i) {
    const ThreePortS& s = run.sweep[i];
    AppendNumber(out, run.hertz[i] / kHertzPerMHz);
    for (const Complex value : {s.s11, s.s21, s.s31, s.s22, s.s33, s.s32}) {
      out += ',';
      AppendNumber(out, Decibels(value));
      out += ',';
      AppendNumber(out, PhaseDegrees(value));
    }
    out += '\n';
  }
  return out;
}

std::string ThreePortTouchstone(const ThreePortRun& run, TouchstoneVersion version) {
  const bool absorptive = IsAbsorptive(run.parameters.kind);
  // An absorptive filter is exported as a two-port, since its other arm is terminated inside. This
  // choice also decides the data order keyword, the number of references and the row layout below.
  const int ports = absorptive ? 2 : 3;
  const std::string ohms = Number(run.parameters.ohms);
  std::string out = Concat(
      "! filtr ", NameOf(kThreePortKindNames, run.parameters.kind), " ",
      NameOf(kResponseNames, run.parameters.response), ", n = ", std::to_string(run.parameters.n),
      ", crossover ", Number(run.parameters.crossoverHertz / kHertzPerMHz), " MHz, QL ",
      QText(run.lowModels.inductors().q), ", QC ", QText(run.lowModels.capacitors().q), "\n");
  AppendAll(
      out, "! Arms: ",
      run.series ? Concat(SeriesName(*run.series), " values") : std::string("designed values"),
      "\n");
  if (absorptive) {
    AppendAll(out, "! Port 1 is the common port, port 2 the ",
              ThroughIsLow(run) ? "lowpass" : "highpass",
              " arm's; the other arm ends in its termination inside.\n");
  } else {
    out += "! Port 1 is the common port, port 2 the lowpass arm's, port 3 the highpass arm's.\n";
  }
  AppendAll(out, "! Every port is referred to ", ohms, " ohm.\n");
  if (version == TouchstoneVersion::V2) {
    AppendAll(out, "[Version] 2.0\n# MHZ S MA R ", ohms, "\n[Number of Ports] ",
              std::to_string(ports), "\n");
    // The keyword belongs to two-port data only, so a three-port file leaves it out.
    if (absorptive)
      out += "[Two-Port Data Order] 21_12\n";
    AppendAll(out, "[Number of Frequencies] ", std::to_string(run.sweep.size()), "\n[Reference]");
    for (int p = 0; p < ports; ++p)
      AppendAll(out, " ", ohms);
    out += "\n[Network Data]\n";
  } else {
    AppendAll(out, "# MHZ S MA R ", ohms, "\n");
  }
  for (std::size_t i = 0; i < run.sweep.size(); ++i) {
    const ThreePortS& s = run.sweep[i];
    std::string line;
    AppendNumber(line, run.hertz[i] / kHertzPerMHz, kTouchstoneDigits);
    if (absorptive) {
      // Reduces the three-port result to the common port and the through arm, chosen by the same
      // ThroughArm that names the arm in the header.
      const SParameters two = ThroughTwoPort(s, ThroughArm(run.parameters.kind));
      // S11 S21 S12 S22: the two-port's order.
      for (const Complex value : {two.s11, two.s21, two.s12, two.s22})
        AppendMagnitudeAngle(line, value);
      out += line + "\n";
      continue;
    }
    // The matrix row by row: S11 S12 S13, S21 S22 S23, S31 S32 S33, each
    // row after the first on a line of its own.
    const auto rows = s.Matrix();
    out += line;
    for (int r = 0; r < 3; ++r) {
      // The first row shares its line with the frequency, giving seven numbers; the other two rows
      // have six each. The frequency is not repeated on them, which marks them as continuations of
      // the same point.
      if (r > 0)
        out += "\n ";
      for (const Complex value : rows[static_cast<std::size_t>(r)])
        AppendMagnitudeAngle(out, value);
    }
    out += '\n';
  }
  // The closing keyword exists only in version 2.0; a V1 file simply ends after its last data
  // line.
  if (version == TouchstoneVersion::V2)
    out += "[End]\n";
  return out;
}

}  // namespace filtr
