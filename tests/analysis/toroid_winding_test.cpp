// Toroid windings: the table's figures against the published ones, checked
// by hand; the turns, the wound values and the wire of the 40 m lowpass's
// coils on T50-2 worked out by hand from L = AL·N² and the one-layer rule;
// the copper's Q against the rule of thumb for copper's skin depth; the
// choice of a core for a duty against the rules worked out here.
#include "analysis/toroid_winding.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/inductor_choice.hpp"

namespace filtr {
namespace {

TEST(ToroidCoresTest, TheTableHoldsThePublishedFigures) {
  struct Case {
    const char* name;
    Real alNanohenries;  // nH/turn²
    Real outerMm, innerMm, heightMm;
    Real tolerancePercent;
  };
  // AL as the tables print it: T50-2 49 µH/100 t, T37-7 32 µH/100 t, T200-6
  // 100 µH/100 t, T25-0 4.5 µH/100 t; FT37-43 420 mH/1000 t, FT240-61 173
  // mH/1000 t. Sizes: T-50 0.50 × 0.30 × 0.19 in, T-37 0.37 × 0.21 × 0.12 in.
  const Case kCases[] = {
      {"T50-2", 4.9, 12.70, 7.62, 4.826, 5},  {"T37-7", 3.2, 9.40, 5.334, 3.048, 5},
      {"T200-6", 10, 50.80, 31.75, 13.97, 5}, {"T25-0", 0.45, 6.35, 3.048, 2.286, 5},
      {"FT37-43", 420, 9.5, 4.7, 3.2, 25},    {"FT240-61", 173, 61.0, 35.5, 12.7, 25},
  };
  for (const Case& c : kCases) {
    const std::optional<ToroidCore> core = ToroidCoreNamed(c.name);
    ASSERT_TRUE(core) << c.name;
    EXPECT_EQ(core->Name(), c.name);
    EXPECT_DOUBLE_EQ(core->alNanohenries, c.alNanohenries) << c.name;
    EXPECT_NEAR(core->size->outerMm, c.outerMm, 1e-9) << c.name;
    EXPECT_NEAR(core->size->innerMm, c.innerMm, 1e-9) << c.name;
    EXPECT_NEAR(core->size->heightMm, c.heightMm, 1e-9) << c.name;
    EXPECT_EQ(core->mix->alTolerancePercent, c.tolerancePercent) << c.name;
  }
  // Written as the trade writes them, and no core the table does not hold.
  for (const char* name : {"t50-2", "T-50-2", "ft37-43", "FT-37-43"})
    EXPECT_TRUE(ToroidCoreNamed(name)) << name;
  for (const char* name : {"T50-3", "T130-2", "FT23-43", "T50", "T50-", "", "50-2", "T50-2x"})
    EXPECT_FALSE(ToroidCoreNamed(name)) << name;
  // Every row a core of a size and a mix of the table.
  for (const ToroidCore& core : ToroidCores()) {
    EXPECT_GT(core.alNanohenries, 0) << core.Name();
    EXPECT_GT(core.size->outerMm, core.size->innerMm) << core.Name();
    EXPECT_EQ(core.mix->family == CoreFamily::Ferrite, core.size->name.starts_with("FT"))
        << core.Name();
  }
}

// The 40 m elliptic lowpass's solved inductors (888.6, 1421.6 and 1359.7 nH)
// on T50-2, AL 4.9 nH/turn², inner diameter 7.62 mm: √(L/AL) = 13.47, 17.03
// and 16.66 turns, so 13, 17 and 17, giving 4.9·169 = 828.1 nH and
// 4.9·289 = 1416.1 nH. One layer holds N turns of wire d when
// N·d ≤ π·(7.62 − d): d ≤ 1.483 mm for 13 turns (AWG 16, 1.349 mm overall;
// AWG 15's 1.509 mm does not fit), d ≤ 1.189 mm for 17 (AWG 18, 1.077 mm;
// AWG 17's 1.206 mm does not).
TEST(ToroidWindingTest, TheFortyMetreCoilsOnT50Two) {
  const ToroidCore core = *ToroidCoreNamed("T50-2");
  struct Case {
    Real wantedNh;
    int turns;
    Real woundNh;
    int awg;
  };
  const Case kCases[] = {
      {888.6, 13, 828.1, 16}, {1421.6, 17, 1416.1, 18}, {1359.7, 17, 1416.1, 18}};
  for (const Case& c : kCases) {
    const ToroidWinding w = WindOnToroid(core, c.wantedNh * 1e-9);
    EXPECT_EQ(w.wound.turns, c.turns) << c.wantedNh;
    EXPECT_NEAR(w.wound.henries * 1e9, c.woundNh, 1e-9) << c.wantedNh;
    EXPECT_NEAR(w.errorPercent, 100 * (c.woundNh / c.wantedNh - 1), 1e-9);
    EXPECT_NEAR(w.lowestHenries * 1e9, 0.95 * c.woundNh, 1e-9);
    EXPECT_NEAR(w.highestHenries * 1e9, 1.05 * c.woundNh, 1e-9);
    ASSERT_TRUE(w.fewer);
    EXPECT_NEAR(w.fewer->henries * 1e9, 4.9 * (c.turns - 1) * (c.turns - 1), 1e-9);
    EXPECT_NEAR(w.more.henries * 1e9, 4.9 * (c.turns + 1) * (c.turns + 1), 1e-9);
    ASSERT_TRUE(w.wire) << c.wantedNh;
    EXPECT_EQ(w.wire->awg, c.awg) << c.wantedNh;
    EXPECT_TRUE(w.warnings.empty());
  }
  // 13 turns of AWG 16 (1.349 mm): 2·(4.826 + 1.349) + (12.70 − 7.62) +
  // 2·1.349 = 20.128 mm a turn, 261.7 mm, and two leads of 20 mm.
  const ToroidWinding w = WindOnToroid(core, 888.6e-9);
  EXPECT_NEAR(w.wireLengthMm, 13 * 20.128 + 40, 0.05);
}

TEST(ToroidWindingTest, FewTurnsAndWindingsThatDoNotFitAreWarned) {
  // 50 nH on T50-2: √(50/4.9) = 3.2 turns, 3.
  const ToroidWinding few = WindOnToroid(*ToroidCoreNamed("T50-2"), 50e-9);
  EXPECT_EQ(few.wound.turns, 3);
  EXPECT_EQ(few.warnings, std::vector{WindingWarning::FewTurns});
  // Below one turn's value, one turn.
  EXPECT_EQ(WindOnToroid(*ToroidCoreNamed("T50-2"), 1e-9).wound.turns, 1);
  // 100 µH on T25-0: 471 turns, which no wire lays in one layer of its
  // 9.6 mm inner circumference.
  const ToroidWinding packed = WindOnToroid(*ToroidCoreNamed("T25-0"), 100e-6);
  EXPECT_EQ(packed.wound.turns, 471);
  EXPECT_FALSE(packed.wire);
  EXPECT_EQ(packed.warnings, std::vector{WindingWarning::DoesNotFit});
  EXPECT_GT(packed.fillPercent, 100);
}

// Copper's skin depth by the rule of thumb 66/√f mm (f in Hz): 24.9 µm at
// 7 MHz. The 13 turns of AWG 16 (1.290 mm bare, 301.7 mm long) then have
// R = ρ·ℓ/(π·δ·(d − δ)) = 0.0525 Ω against ωL = 36.4 Ω: Q ≈ 694.
TEST(ToroidWindingTest, TheCoppersQHasItsSkinDepth) {
  const ToroidWinding w = WindOnToroid(*ToroidCoreNamed("T50-2"), 888.6e-9);
  const Real depth = 66 / std::sqrt(7e6) * 1e-3;  // mm to m
  const Real d = 0.0508 * 25.4e-3, length = (13 * 20.128 + 40) * 1e-3;
  const Real ohms = 1.7241e-8 * length / (std::numbers::pi * depth * (d - depth));
  const Real q = 2 * std::numbers::pi * 7e6 * 828.1e-9 / ohms;
  EXPECT_NEAR(WireQ(w, 7e6), q, 0.01 * q);
  // Far below, the whole section carries the current: Q grows as f.
  EXPECT_NEAR(WireQ(w, 1e3) / WireQ(w, 2e3), 0.5, 1e-9);
}

// --inductors auto: at 7 MHz mix 6 (3 to 40 MHz, its middle 11 MHz) before
// mix 2 (0.25 to 10 MHz, its middle 1.6 MHz), at 1 MHz mix 2 alone, above
// 40 MHz no mix: an air coil. The core is the smallest of the mix that
// carries the duty, among those whose whole turns come within 5 % of the
// value first: every smaller one lays fewer than ten turns or none in one
// layer, or, at a power, a wire too thin or a flux above the limit.
TEST(InductorChoiceTest, TheMixSuitsTheFrequencyAndTheCoreTheDuty) {
  struct Case {
    Real henries, mhz;
    std::optional<Real> volts, amps;
    const char* mix;  // nullptr: an air coil
  };
  const Case kCases[] = {
      {1.5e-6, 7, std::nullopt, std::nullopt, "6"},      {1.5e-6, 7, 300, 3, "6"},
      {10e-6, 1, std::nullopt, std::nullopt, "2"},       {10e-6, 1, 200, 2, "2"},
      {0.2e-6, 60, std::nullopt, std::nullopt, nullptr}, {0.2e-6, 60, 150, 2.5, nullptr},
  };
  for (const Case& c : kCases) {
    InductorDuty duty;
    duty.henries = c.henries;
    duty.hertz = c.mhz * 1e6;
    duty.peakVolts = c.volts;
    duty.peakVoltsHertz = duty.hertz;
    duty.rmsAmps = c.amps;
    const InductorChoice choice = ChooseInductor(duty, {});
    const auto carries = [&](const MagnetWire& wire) {
      // 500 circular mils per ampere: (1000·d/25.4)² circular mils.
      const Real mils = std::pow(wire.bareMm / 0.0254, 2);
      return !c.amps || mils >= 500 * *c.amps;
    };
    const auto suits = [&](const ToroidWinding& w) {
      if (!w.wire || w.wound.turns < 10 || !carries(*w.wire))
        return false;
      if (!c.volts)
        return true;
      const CoreSize& s = *w.core.size;
      const Real gauss = *c.volts /
                         (2 * std::numbers::pi * duty.hertz * w.wound.turns *
                          (s.outerMm - s.innerMm) / 2 * s.heightMm * 1e-6) *
                         1e4;
      return gauss <= 57 * std::sqrt(7 / c.mhz);
    };
    if (c.mix == nullptr) {
      ASSERT_FALSE(choice.toroid) << c.mhz;
      ASSERT_TRUE(choice.air) << c.mhz;
      EXPECT_EQ(choice.air->fit, AirCoilFit::Spaced);
      EXPECT_TRUE(carries(choice.air->wire));
      continue;
    }
    ASSERT_TRUE(choice.toroid) << c.mhz;
    const ToroidWinding& w = *choice.toroid;
    EXPECT_EQ(w.core.mix->name, c.mix) << c.mhz;
    EXPECT_TRUE(suits(w)) << w.core.Name();
    // Whole turns within 5 % of the value first.
    const bool close = std::abs(w.errorPercent) <= 5;
    for (const ToroidCore& smaller : ToroidCores()) {
      if (smaller.mix == w.core.mix && smaller.size->outerMm < w.core.size->outerMm) {
        const ToroidWinding other = WindOnToroid(smaller, c.henries);
        EXPECT_FALSE(suits(other) && (!close || std::abs(other.errorPercent) <= 5))
            << smaller.Name() << " suits too";
      }
    }
  }
  // A calibrated core stands in for the table's.
  InductorDuty duty;
  duty.henries = 1.5e-6;
  duty.hertz = 7e6;
  const ToroidWinding plain = *ChooseInductor(duty, {}).toroid;
  const std::vector<ToroidCore> calibrated = {Calibrated(
      plain.core, {.turns = 20, .nanohenries = 20 * 20 * plain.core.alNanohenries * 1.1})};
  const ToroidWinding own = *ChooseInductor(duty, calibrated).toroid;
  EXPECT_EQ(own.core.Name(), plain.core.Name());
  EXPECT_TRUE(own.core.calibration);
  EXPECT_NEAR(own.core.alNanohenries, plain.core.alNanohenries * 1.1, 1e-12);
}

}  // namespace
}  // namespace filtr
