#include "batch/sweep_files.hpp"

#include <cmath>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "batch/choice_names.hpp"

namespace filtr {

namespace {

// Ten significant digits.
constexpr int kDigits = 10;

void AppendNumber(std::string& out, Real value) {
  AppendSignificant(out, value, kDigits);
}

std::string Number(Real value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

std::string QText(Real q) {
  return std::isinf(q) ? "ideal" : Number(q);
}

void AppendMagnitudeAngle(std::string& line, Complex s) {
  line += ' ';
  AppendNumber(line, std::abs(s));
  line += ' ';
  AppendNumber(line, PhaseDegrees(s));
}

}  // namespace

std::string SweepCsv(std::span<const VariantSweep> sweeps) {
  // About what one line takes, so that the text grows once.
  constexpr std::size_t kLineBytes = 80;
  std::string out =
      "variant,frequency_mhz,insertion_loss_db,return_loss_db,s21_phase_deg,group_delay_ns\n";
  std::size_t points = 0;
  for (const VariantSweep& sweep : sweeps)
    points += sweep.table.points().size();
  out.reserve(out.size() + points * kLineBytes);
  for (const VariantSweep& sweep : sweeps) {
    const std::string variant = std::to_string(static_cast<int>(sweep.variant));
    for (const ResponsePoint& p : sweep.table.points()) {
      out += variant;
      for (const Real value :
           {p.hertz / kHertzPerMHz, LossDb(p.s.s21), LossDb(p.s.s11), PhaseDegrees(p.s.s21),
            p.groupDelaySeconds * kNanosecondsPerSecond}) {
        out += ',';
        AppendNumber(out, value);
      }
      out += '\n';
    }
  }
  return out;
}

std::string TouchstoneText(const DesignState& state, const DesignAnalysis& analysis,
                           const VariantSweep& sweep) {
  const Real reference = sweep.network->loadOhms;
  std::string out = Concat(
      "! filtr ", NameOf(kKindNames, state.filterKind), " ",
      NameOf(kResponseNames, state.responseKind), " ", NameOf(kTerminationNames, state.termination),
      ", n = ", std::to_string(state.n()), ", variant ",
      std::to_string(static_cast<int>(sweep.variant)), ", QL ", QText(analysis.quality().inductorQ),
      ", QC ", QText(analysis.quality().capacitorQ), "\n");
  AppendAll(out, "! Port 1 is the source end, port 2 the load end; both are referred to the load\n",
            "! resistance ", Number(reference), " ohm.\n");
  if (sweep.network->sourceOhms != reference) {
    AppendAll(out, "! The design's source resistance is ", Number(sweep.network->sourceOhms),
              " ohm: renormalise port 1 to it for the response between its own terminations.\n");
  }
  AppendAll(out, "# MHZ S MA R ", Number(reference), "\n");
  for (const ResponsePoint& p : sweep.table.points()) {
    const SParameters s = SParametersOf(p.chain, reference, reference);
    std::string line = Number(p.hertz / kHertzPerMHz);
    for (const Complex value : {s.s11, s.s21, s.s12, s.s22})
      AppendMagnitudeAngle(line, value);
    out += line + "\n";
  }
  return out;
}

}  // namespace filtr
