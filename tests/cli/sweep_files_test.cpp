// The sweep files: the CSV's columns against the physics of the ladder (a
// lossless two-port's reflections are equal at both ends, the unwrapped
// phase falls as the group delay integrates), and the Touchstone file of a
// ladder whose terminations differ against an independent evaluation of it.
#include "outputs/sweep_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/design_analysis.hpp"
#include "command_run.hpp"
#include "ladder_evaluator.hpp"
#include "synthesis/ladder_variant.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

constexpr QualityFactors kIdeal{.inductorQ = kIdealQ, .capacitorQ = kIdealQ};

using testing::LinesOf;

std::vector<double> CsvFields(const std::string& line) {
  std::vector<double> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');)
    fields.push_back(std::stod(field));
  return fields;
}

std::vector<double> SpacedFields(const std::string& line) {
  std::vector<double> fields;
  std::istringstream in(line);
  for (double x; in >> x;)
    fields.push_back(x);
  return fields;
}

struct Sweeps {
  DesignState state;
  DesignAnalysis analysis;
  std::vector<VariantSweep> sweeps;
};

Sweeps SweepOf(DesignState state, QualityFactors quality, const SweepPlan& plan) {
  Synthesize(state);
  Sweeps result{.state = state, .analysis = DesignAnalysis(state, quality), .sweeps = {}};
  for (const VariantAnalysis& v : result.analysis.variants()) {
    VariantSweep& sweep = result.sweeps.emplace_back(
        VariantSweep{.ladder = DesignedLadder(v.variant, v.network), .table = ResponseTable(plan)});
    sweep.table.Compute(LadderResponse(v.network, quality));
  }
  return result;
}

// Column numbers of the CSV.
enum Column {
  kVariant,
  kMHz,
  kInsertionLoss,
  kReturnLossSource,
  kPhase,
  kDelayNs,
  kReturnLossLoad,
  kUnwrappedPhase,
  kColumns
};

TEST(SweepFilesTest, CsvNamesThePortsAndAddsTheLoadEndAndTheUnwrappedPhase) {
  DesignState state;
  state.responseKind = ResponseKind::Chebyshev;
  state.parameters.sectionCount = 7;  // the phase falls by 630° over the sweep
  const Sweeps s = SweepOf(state, kIdeal, {.startMHz = 1, .stopMHz = 400, .points = 4000});
  const auto lines = LinesOf(SweepCsv(s.sweeps));
  ASSERT_EQ(lines.size(), 1u + 2 * 4000);
  EXPECT_EQ(lines[0],
            "variant,frequency_mhz,insertion_loss_db,return_loss_source_db,s21_phase_deg,"
            "group_delay_ns,return_loss_load_db,s21_phase_unwrapped_deg,ladder");
  std::vector<double> before;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // The numbers, then which ladder: the designed one.
    ASSERT_TRUE(lines[i].ends_with(",designed")) << lines[i];
    const std::vector<double> row =
        CsvFields(lines[i].substr(0, lines[i].size() - std::string_view(",designed").size()));
    ASSERT_EQ(row.size(), static_cast<std::size_t>(kColumns)) << lines[i];
    // A lossless reciprocal two-port reflects alike at both ends.
    EXPECT_NEAR(row[kReturnLossLoad], row[kReturnLossSource],
                1e-6 * std::max(1.0, row[kReturnLossSource]))
        << lines[i];
    // The unwrapped phase is the wrapped one plus whole turns.
    const double turns = (row[kUnwrappedPhase] - row[kPhase]) / 360;
    EXPECT_NEAR(turns, std::round(turns), 1e-9) << lines[i];
    if (!before.empty() && before[kVariant] == row[kVariant]) {
      // Its fall between two points is the group delay integrated over them
      // (trapezoid rule): −Δφ = 360° · Δf · τ.
      const double fall = before[kUnwrappedPhase] - row[kUnwrappedPhase];
      const double integrated =
          360 * (row[kMHz] - before[kMHz]) * 1e6 * (row[kDelayNs] + before[kDelayNs]) / 2 * 1e-9;
      EXPECT_NEAR(fall, integrated, 0.02 + 0.01 * std::abs(integrated)) << lines[i];
    }
    before = row;
  }
  // Far above the cutoff a 7-section lowpass has turned by nearly 7 · 90°.
  EXPECT_LT(before[kUnwrappedPhase], -600);
}

std::vector<std::string> TextFields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');)
    fields.push_back(field);
  return fields;
}

std::string TenDigits(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// Every number of the CSV of a lossy ladder, both variants, is printf's
// %.10g of the value it stands for: the lines written in place carry each
// cell's own text, byte for byte.
TEST(SweepFilesTest, CsvCellsAreWhatPrintfWrites) {
  DesignState state;
  state.responseKind = ResponseKind::Chebyshev;
  state.parameters.sectionCount = 9;
  const Sweeps s = SweepOf(state, {.inductorQ = 60, .capacitorQ = 400},
                           {.startMHz = 1, .stopMHz = 400, .points = 2001});
  const auto lines = LinesOf(SweepCsv(s.sweeps));
  ASSERT_EQ(lines.size(), 1u + 2 * 2001);
  std::size_t i = 1;
  for (const VariantSweep& sweep : s.sweeps) {
    for (const ResponsePoint& p : sweep.table.points()) {
      const std::vector<std::string> fields = TextFields(lines[i++]);
      ASSERT_EQ(fields.size(), kColumns + 1u) << lines[i - 1];
      const double phase = PhaseDegrees(p.s.s21);
      // The unwrapped phase is the wrapped one plus whole turns, exactly.
      const double unwrapped =
          phase + 360 * std::round((std::stod(fields[kUnwrappedPhase]) - phase) / 360);
      const double values[] = {p.hertz / 1e6, LossDb(p.s.s21),           LossDb(p.s.s11),
                               phase,         p.groupDelaySeconds * 1e9, LossDb(p.s.s22),
                               unwrapped};
      EXPECT_EQ(fields[kVariant], std::to_string(static_cast<int>(sweep.ladder.variant)));
      for (int c = kMHz; c < kColumns; ++c)
        EXPECT_EQ(fields[c], TenDigits(values[c - kMHz])) << lines[i - 1];
      EXPECT_EQ(fields[kColumns], "designed");
    }
  }
}

TEST(SweepFilesTest, EqualTerminationsKeepTouchstone11ReferredToTheLoad) {
  const Sweeps s = SweepOf(DesignState{}, kIdeal, {.startMHz = 5, .stopMHz = 150, .points = 3});
  const auto lines = LinesOf(TouchstoneText(s.state, s.analysis, s.sweeps[0]));
  ASSERT_EQ(lines.size(), 5u + 3);
  EXPECT_EQ(lines[1], "! Ladder: the designed values");
  EXPECT_EQ(lines[2],
            "! Port 1 is the source end, port 2 the load end; both are referred to the load");
  EXPECT_EQ(lines[3], "! resistance 75 ohm.");
  EXPECT_EQ(lines[4], "# MHZ S MA R 75");
  for (const std::string& line : lines)
    EXPECT_EQ(line.find('['), std::string::npos) << line;
}

// A one-sided lowpass driven from 300 Ω into 75 Ω: variant 2 is L1 (load
// end), C1, L2 — from the source end L2 in series, C1 across, L1 in series.
TEST(SweepFilesTest, Touchstone20GivesEachPortItsOwnReference) {
  DesignState state;
  state.termination = Termination::OneSided;
  state.parameters.sourceOhms = 300;
  const Sweeps s = SweepOf(state, kIdeal, {.startMHz = 5, .stopMHz = 150, .points = 30});
  const VariantSweep& sweep = s.sweeps[1];
  const auto lines = LinesOf(TouchstoneText(s.state, s.analysis, sweep, TouchstoneVersion::V2));
  const std::vector<std::string> header(lines.begin() + 4, lines.begin() + 11);
  // The data are S11 S21 S12 S22: S21 before S12, "21_12".
  EXPECT_EQ(header,
            (std::vector<std::string>{"[Version] 2.0", "# MHZ S MA R 75", "[Number of Ports] 2",
                                      "[Two-Port Data Order] 21_12", "[Number of Frequencies] 30",
                                      "[Reference] 300 75", "[Network Data]"}));
  EXPECT_EQ(lines.back(), "[End]");

  const LadderVariant ladder = LadderVariantOf(s.state, Variant::Two);
  using testing::Branch;
  const testing::Chain chain = {
      {.placement = Branch::Placement::Series,
       .circuit = Branch::Circuit::Inductor,
       .nanohenries = ladder.inductors[1]},
      {.placement = Branch::Placement::Shunt,
       .circuit = Branch::Circuit::Capacitor,
       .picofarads = ladder.capacitors[0]},
      {.placement = Branch::Placement::Series,
       .circuit = Branch::Circuit::Inductor,
       .nanohenries = ladder.inductors[0]},
  };
  int data = 0;
  for (std::size_t i = 11; i + 1 < lines.size(); ++i) {
    const std::vector<double> v = SpacedFields(lines[i]);
    ASSERT_EQ(v.size(), 9u) << lines[i];
    const double s11 = v[1], s21 = v[3], s12 = v[5], s22 = v[7];
    // Lossless: no power is lost seen from either port.
    EXPECT_NEAR(s11 * s11 + s21 * s21, 1, 1e-8) << lines[i];
    EXPECT_NEAR(s22 * s22 + s12 * s12, 1, 1e-8) << lines[i];
    // |S21|² between the file's own references is the transducer gain.
    const double lossDb = testing::TransducerLossDb(chain, 300, 75, v[0] * 1e6);
    EXPECT_NEAR(-20 * std::log10(s21), lossDb, 1e-6) << lines[i];
    ++data;
  }
  EXPECT_EQ(data, 30);
}

// By default every reader's version, 1.1: both ports referred to the load
// resistance, the S-parameters of a ladder made for another source
// renormalised to it, so that S21 is the ladder's driven from the load's
// resistance.
TEST(SweepFilesTest, UnequalTerminationsAreRenormalisedToTheLoadInTouchstone11) {
  DesignState state;
  state.termination = Termination::OneSided;
  state.parameters.sourceOhms = 300;
  const Sweeps s = SweepOf(state, kIdeal, {.startMHz = 5, .stopMHz = 150, .points = 30});
  const VariantSweep& sweep = s.sweeps[1];
  const auto lines = LinesOf(TouchstoneText(s.state, s.analysis, sweep));
  const auto option = std::find(lines.begin(), lines.end(), "# MHZ S MA R 75");
  ASSERT_NE(option, lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("["); }),
            0);
  const LadderVariant ladder = LadderVariantOf(s.state, Variant::Two);
  using testing::Branch;
  const testing::Chain chain = {
      {.placement = Branch::Placement::Series,
       .circuit = Branch::Circuit::Inductor,
       .nanohenries = ladder.inductors[1]},
      {.placement = Branch::Placement::Shunt,
       .circuit = Branch::Circuit::Capacitor,
       .picofarads = ladder.capacitors[0]},
      {.placement = Branch::Placement::Series,
       .circuit = Branch::Circuit::Inductor,
       .nanohenries = ladder.inductors[0]},
  };
  int data = 0;
  for (auto line = option + 1; line != lines.end(); ++line) {
    const std::vector<double> v = SpacedFields(*line);
    ASSERT_EQ(v.size(), 9u) << *line;
    const double s11 = v[1], s21 = v[3];
    EXPECT_NEAR(s11 * s11 + s21 * s21, 1, 1e-12) << *line;
    EXPECT_NEAR(-20 * std::log10(s21), testing::TransducerLossDb(chain, 75, 75, v[0] * 1e6), 1e-6)
        << *line;
    ++data;
  }
  EXPECT_EQ(data, 30);
}

}  // namespace
}  // namespace filtr
