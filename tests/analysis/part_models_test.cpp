// The part models against what they stand for: the Q each law gives at a few
// frequencies, the self-resonances where the reactance turns, the slope of
// every model against a difference quotient; the ladder of modelled parts
// against its fast constant-Q form where the two must agree and its delay
// against the phase's difference quotient; the Touchstone reader on texts
// written for it; a measured part read back from the two-port of a known
// impedance in either fixture, and a ladder with it against the ladder of the
// model it was measured from; the blocks of points the sweep works parts out
// in against ElementImpedance point by point, for the elements alone and for
// whole ladders of every model against a chain multiplied out here; the
// fills of S21 alone and of the chain alone, and a response revalued in
// place, against Fill bit for bit.
#include "analysis/part_models.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/frequency_sweep.hpp"
#include "analysis/ladder_response.hpp"
#include "analysis/measured_part.hpp"
#include "analysis/self_resonance_check.hpp"
#include "analysis/touchstone_reader.hpp"
#include "base/concat.hpp"
#include "design_fixture.hpp"
#include "part_fixture.hpp"
#include "synthesis/design_ladder.hpp"

namespace filtr {
namespace {

constexpr Real kTwoPi = 2 * std::numbers::pi;

Real Omega(Real mhz) {
  return kTwoPi * mhz * 1e6;
}

const LadderElement kInductor{.kind = ElementKind::Inductor, .value = 1e-6, .number = 1};
const LadderElement kCapacitor{.kind = ElementKind::Capacitor, .value = 100e-12, .number = 1};

using testing::PartOf;

PartModel Lossy(Real q, Real atMHz, QLaw law) {
  return PartOf(q, atMHz, law);
}

Complex Z(const LadderElement& e, const PartModel& m, Real omega) {
  return ElementImpedance(e, m, omega).value;
}

// The Q of a part's impedance: |X| / R.
Real QOf(Complex z) {
  return std::abs(z.imag()) / z.real();
}

// Q at f0 is the asked Q whatever the law; at 4·f0 an inductor's grows 4
// times with a constant resistance and twice with the skin effect, and a
// capacitor's falls as 1/f times the growth of its resistance.
TEST(PartModelTest, EachLawGivesItsQOverFrequency) {
  struct Case {
    const LadderElement* element;
    QLaw law;
    Real mhz;
    Real expectedQ;
  };
  const Case kCases[] = {
      {&kInductor, QLaw::Constant, 10, 100},     {&kInductor, QLaw::Constant, 40, 100},
      {&kInductor, QLaw::Resistance, 10, 100},   {&kInductor, QLaw::Resistance, 40, 400},
      {&kInductor, QLaw::SquareRoot, 10, 100},   {&kInductor, QLaw::SquareRoot, 40, 200},
      {&kInductor, QLaw::SquareRoot, 2.5, 50},   {&kCapacitor, QLaw::Constant, 40, 100},
      {&kCapacitor, QLaw::Resistance, 10, 100},  {&kCapacitor, QLaw::Resistance, 40, 25},
      {&kCapacitor, QLaw::SquareRoot, 40, 12.5},
  };
  for (const Case& c : kCases) {
    const Complex z = Z(*c.element, Lossy(100, 10, c.law), Omega(c.mhz));
    // A parallel conductance's Q and a series resistance's differ by 1/Q².
    EXPECT_NEAR(QOf(z), c.expectedQ, c.expectedQ * 1e-3)
        << (c.element->kind == ElementKind::Inductor ? "L" : "C") << " law "
        << static_cast<int>(c.law) << " at " << c.mhz << " MHz";
  }
}

// An ideal inductor with a self-capacitance is jωL/(1 − (f/fs)²): inductive
// below its self-resonance, capacitive above; a capacitor with its lead
// inductance is 1/(jωC)·(1 − (f/fs)²), a short at fs but for its resistance.
TEST(PartModelTest, SelfResonancesTurnTheReactance) {
  PartModel model = PartOf(kIdealQ, 0, QLaw::Constant, 100);
  const Real omega = Omega(50);
  const Complex coil = Z(kInductor, model, omega);
  EXPECT_NEAR(coil.imag(), omega * 1e-6 / (1 - 0.25), 1e-9);
  EXPECT_LT(Z(kInductor, model, Omega(200)).imag(), 0);
  const Complex capacitor = Z(kCapacitor, model, omega);
  EXPECT_NEAR(capacitor.imag(), -(1 - 0.25) / (omega * 100e-12), 1e-9);
  model.q = 500;
  model.qHertz = 100e6;
  model.law = QLaw::Resistance;
  const Complex atResonance = Z(kCapacitor, model, Omega(100));
  EXPECT_NEAR(atResonance.imag(), 0, 1e-9);
  EXPECT_NEAR(atResonance.real(), 1 / (Omega(100) * 100e-12 * 500), 1e-12);
}

// ω·dZ/dω of every model against a central difference of its impedance.
TEST(PartModelTest, TheSlopeIsTheImpedancesDerivative) {
  const PartModel kModels[] = {
      Lossy(80, 10, QLaw::Constant),         Lossy(80, 10, QLaw::Resistance),
      PartOf(80, 10, QLaw::SquareRoot, 120), PartOf(300, 10, QLaw::Constant, 90),
      PartOf(300, 10, QLaw::SquareRoot, 90),
  };
  for (const PartModel& m : kModels) {
    for (const LadderElement* e : {&kInductor, &kCapacitor}) {
      for (const Real mhz : {3.0, 30.0, 70.0}) {
        const Real w = Omega(mhz), h = w * 1e-6;
        const Immittance z = ElementImpedance(*e, m, w);
        const Complex quotient =
            w * (ElementImpedance(*e, m, w + h).value - ElementImpedance(*e, m, w - h).value) /
            (2 * h);
        EXPECT_NEAR(std::abs(z.timesSlope - quotient), 0, 1e-6 * std::abs(quotient) + 1e-12)
            << "at " << mhz << " MHz";
      }
    }
  }
}

LadderNetwork EllipticBandPass() {
  return LadderNetworkOf(testing::Designed({.kind = FilterKind::BandPassPolynomial,
                                            .response = ResponseKind::Elliptic,
                                            .n = 5,
                                            .attenuationDb = 50}),
                         Variant::One);
}

// At f0 the inductors' constant-resistance law is the constant-Q one: the
// ladder worked out part by part (traps and three-arm resonators included)
// equals the fast form of the same Qs there. (A capacitor's series
// resistance and parallel conductance of one Q differ by 1/Q² in its
// reactance, which a stopband notch shows.)
TEST(PartModelTest, ModelledBranchesEqualTheFastFormWhereTheLawsMeet) {
  const LadderNetwork network = EllipticBandPass();
  for (const Real mhz : {40.0, 55.0, 64.0, 90.0}) {
    const ElementModels modelled(Lossy(60, mhz, QLaw::Resistance), Lossy(400, mhz, QLaw::Constant));
    const ElementModels constant(QualityFactors{.inductorQ = 60, .capacitorQ = 400});
    const ResponsePoint a = LadderResponse(network, modelled).At(mhz * 1e6);
    const ResponsePoint b = LadderResponse(network, constant).At(mhz * 1e6);
    EXPECT_NEAR(Decibels(a.s.s21), Decibels(b.s.s21), 1e-9) << mhz << " MHz";
    EXPECT_NEAR(std::abs(a.s.s11 - b.s.s11), 0, 1e-12) << mhz << " MHz";
  }
}

// The delay −d(arg S21)/dω of a ladder of modelled parts against a central
// difference of the phase.
TEST(PartModelTest, TheDelayOfModelledPartsIsThePhasesSlope) {
  const LadderNetwork network = EllipticBandPass();
  const ElementModels models(PartOf(90, 60, QLaw::SquareRoot, 400),
                             PartOf(600, 60, QLaw::Resistance, 900));
  const LadderResponse response(network, models);
  for (const Real mhz : {45.0, 55.0, 63.0, 75.0}) {
    const Real hertz = mhz * 1e6, step = hertz * 1e-7;
    const Real phaseStep =
        std::arg(response.At(hertz + step).s.s21 / response.At(hertz - step).s.s21);
    const Real quotient = -phaseStep / (kTwoPi * 2 * step);
    EXPECT_NEAR(response.At(hertz).groupDelaySeconds, quotient, std::abs(quotient) * 1e-5)
        << mhz << " MHz";
  }
}

TEST(TouchstoneReaderTest, ReadsEachFormatUnitAndLayout) {
  // One record of S11 = 0.1∠0°, S21 = 0.5∠−90°, S12 = S21, S22 = 0.2∠180°.
  struct Case {
    const char* text;
    Real hertz;
    Real ohms;
  };
  const Case kCases[] = {
      {"# MHz S RI R 50\n1 0.1 0 0 -0.5 0 -0.5 -0.2 0\n2 0.1 0 0 -0.5 0 -0.5 -0.2 0\n", 1e6, 50},
      {"! comment\n#   khz s ma r 75  ! trailing\n1000 0.1 0 0.5 -90 0.5 -90 0.2 180\n"
       "2000 0.1 0 0.5 -90 0.5 -90 0.2 180\n",
       1e6, 75},
      {"# Hz S DB R 50\n1e6 -20 0 -6.020599913279624 -90\n-6.020599913279624 -90 "
       "-13.979400086720377 180\n2e6 -20 0 -6.020599913279624 -90 -6.020599913279624 -90\n"
       "-13.979400086720377 180\n",
       1e6, 50},
      // GHz and MA are the defaults of an option line without them.
      {"#\n0.001 0.1 0 0.5 -90 0.5 -90 0.2 180\n0.002 0.1 0 0.5 -90 0.5 -90 0.2 180\n", 1e6, 50},
      // Every line end: CR alone (old Macintosh writers), CR LF, and mixed.
      {"! cr\r# MHz S MA R 50\r1 0.1 0 0.5 -90 0.5 -90 0.2 180\r2 0.1 0 0.5 -90 0.5 -90 0.2 180\r",
       1e6, 50},
      {"# MHz S MA R 50\r\n1 0.1 0 0.5 -90 0.5 -90 0.2 180\r\n\r\n"
       "2 0.1 0 0.5 -90 0.5 -90 0.2 180\n",
       1e6, 50},
      // A record over three lines, and the noise parameters that follow the
      // records of a two-port from a lower frequency, passed over.
      {"# MHz S MA R 50\n1 0.1 0\n0.5 -90\n0.5 -90 0.2 180\n2 0.1 0 0.5 -90 0.5 -90 0.2 180\n"
       "! noise\n1 1.5 0.3 40 0.4\n2 1.6 0.3 45 0.4\n",
       1e6, 50},
      // Version 2: its keywords, the order 21_12 of version 1, a reference
      // of both ports, an information block passed over, noise data and the
      // end keyword closing the records.
      {"[Version] 2.0\n# MHz S MA\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n"
       "[Number of Frequencies] 2\n[Reference] 75 75\n[Begin Information]\n[Anything] x\n"
       "[End Information]\n[Network Data]\n1 0.1 0 0.5 -90 0.5 -90 0.2 180\n"
       "2 0.1 0 0.5 -90 0.5 -90 0.2 180\n[Noise Data]\n1 1.5 0.3 40 0.4\n[End]\n",
       1e6, 75},
      // 12_21: S12 before S21 (equal here, as a reciprocal filter's).
      {"[version] 2.1\n# MHz S RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
       "[Network Data]\n1 0.1 0 0 -0.5 0 -0.5 -0.2 0\n2 0.1 0 0 -0.5 0 -0.5 -0.2 0\n[End]\n",
       1e6, 50},
  };
  for (const Case& c : kCases) {
    const TouchstoneRead read = ReadTouchstone(c.text);
    ASSERT_EQ(read.status, TouchstoneStatus::Read) << c.text << read.message;
    ASSERT_EQ(read.data.samples.size(), 2u);
    const TouchstoneSample& s = read.data.samples[0];
    EXPECT_DOUBLE_EQ(s.hertz, c.hertz);
    EXPECT_DOUBLE_EQ(read.data.referenceOhms, c.ohms);
    EXPECT_NEAR(std::abs(s.s.s11 - Complex(0.1, 0)), 0, 1e-12) << c.text;
    EXPECT_NEAR(std::abs(s.s.s21 - Complex(0, -0.5)), 0, 1e-12) << c.text;
    EXPECT_NEAR(std::abs(s.s.s12 - Complex(0, -0.5)), 0, 1e-12) << c.text;
    EXPECT_NEAR(std::abs(s.s.s22 - Complex(-0.2, 0)), 0, 1e-12) << c.text;
  }
  // A version 2 file's order: 12_21 lists S12 before S21, 21_12 after.
  for (const char* order : {"12_21", "21_12"}) {
    const TouchstoneRead read =
        ReadTouchstone(Concat("[Version] 2.0\n# MHz S RI R 50\n[Two-Port Data Order] ", order,
                              "\n[Network Data]\n1 0 0 0.3 0 0.7 0 0 0\n2 0 0 0.3 0 0.7 0 0 0\n"));
    ASSERT_EQ(read.status, TouchstoneStatus::Read) << read.message;
    const bool s12First = std::string_view(order) == "12_21";
    EXPECT_DOUBLE_EQ(read.data.samples[0].s.s12.real(), s12First ? 0.3 : 0.7) << order;
    EXPECT_DOUBLE_EQ(read.data.samples[0].s.s21.real(), s12First ? 0.7 : 0.3) << order;
  }
}

TEST(TouchstoneReaderTest, RefusesWhatItCannotRead) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case kCases[] = {
      {"[Number of Ports] 2\n", "line 1: [Number of Ports] before [Version] 2.0"},
      {"[Version] 3.0\n", "line 1: [Version] 3.0: versions 1 and 2 are read"},
      {"[Version] 2.0\n# MHz S RI\n[Number of Ports] 4\n",
       "line 3: [Number of Ports] 4: only two-port files are read"},
      {"[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Network Data]\n",
       "line 4: [Network Data] without [Two-Port Data Order], which a two-port needs"},
      {"[Version] 2.0\n# MHz S RI\n[Reference] 50 75\n[Two-Port Data Order] 21_12\n"
       "[Network Data]\n1 0 0 1 0 1 0 0 0\n2 0 0 1 0 1 0 0 0\n",
       "line 8: [Reference] 50, 75: both ports referred to one resistance are read"},
      {"[Version] 2.0\n# MHz S RI\n[Number of Frequencies] 3\n[Two-Port Data Order] 21_12\n"
       "[Network Data]\n1 0 0 1 0 1 0 0 0\n2 0 0 1 0 1 0 0 0\n[End]\n",
       "line 8: [Number of Frequencies] says 3, the data has 2"},
      {"[Version] 2.0\n# MHz S RI\n1 0 0 1 0 1 0 0 0\n", "line 3: numbers before [Network Data]"},
      {"[Version] 2.0\n[Matrix Format] Lower\n",
       "line 2: [Matrix Format] Lower: only full matrices are read"},
      {"[Version] 2.0\n[Mixed-Mode Order] D2,1 C2,1\n",
       "line 2: [Mixed-Mode Order]: mixed-mode parameters are not read"},
      {"[Version] 2.0\n[Colour] red\n", "line 2: unknown keyword [Colour]"},
      {"# MHz Z RI R 50\n", "line 1: only S-parameters are read, not Z"},
      {"# MHz S XY R 50\n", "line 1: unknown option XY"},
      {"# MHz S RI R 0\n", "line 1: R needs a reference resistance above 0"},
      {"# MHz S RI\n1 0 0 1 0 1 0 0 0\n1 0 0 1 0 1 0 0 0\n", "line 3: the frequencies must ascend"},
      {"# MHz S RI\n1 0 0 1 0 1 0 0 0\n2 0 0 1 0\n",
       "line 3: a frequency without all of S11, "
       "S21, S12 and S22"},
      {"# MHz S RI\n1 0 0 1 0 1 0 0 0\n", "line 3: fewer than two frequencies"},
      {"# MHz S RI\n1 0 0 1 0 1 0 0 zero\n", "line 2: not a finite number: zero"},
      {"# MHz S DB\n1 1e5 0 0 0 0 0 0 0\n", "line 2: a parameter too large to hold"},
      // A one-port file is no part's two-port, though its numbers come to
      // nine every three lines.
      {"# MHz S RI\n1 0.1 0\n2 0.1 0\n3 0.1 0\n",
       "line 2: a frequency with one parameter: a one-port file (.s1p); only two-port files "
       "(.s2p) are read"},
      {"# MHz S RI\n1 0.1 0\n",
       "line 2: a frequency with one parameter: a one-port file (.s1p); "
       "only two-port files (.s2p) are read"},
      // Each record on its own line or lines: never numbers run on into the next.
      {"# MHz S RI\n1 0 0 1 0 1 0 0 0 2 0\n",
       "line 2: 11 numbers, where a two-port record holds 9: its frequency and S11, S21, S12, S22 "
       "as pairs"},
      {"# MHz S RI\n1 0 0 1 0 1 0\n0 0 7 0\n",
       "line 3: 11 numbers, where a two-port record holds 9: its frequency and S11, S21, S12, S22 "
       "as pairs"},
      {"# MHz S RI\n1 0 0 1 0\n2 0 0 1 0 1 0 0 0\n",
       "line 2: a frequency without all of S11, S21, S12 and S22"},
      {"# MHz S RI\n1 0 0 1 0 1 0 0 0\n0 0\n",
       "line 3: 2 numbers, where a record begins with its frequency and pairs"},
      // The lines are counted at CR line ends too.
      {"# MHz S RI\r1 0 0 1 0 1 0 0 0\r\rzero\r", "line 4: not a finite number: zero"},
  };
  for (const Case& c : kCases) {
    const TouchstoneRead read = ReadTouchstone(c.text);
    EXPECT_EQ(read.status, TouchstoneStatus::Refused) << c.text;
    EXPECT_EQ(read.message, c.message) << c.text;
  }
}

using testing::FixtureOf;

// The measurement of a part built as `model`, at `points` frequencies from
// lowMHz to highMHz.
TouchstoneData Measure(const LadderElement& e, const PartModel& model, Fixture fixture, Real lowMHz,
                       Real highMHz, int points, Real z0 = 50) {
  TouchstoneData data{.referenceOhms = z0, .samples = {}};
  for (int i = 0; i < points; ++i) {
    const Real hertz = (lowMHz + (highMHz - lowMHz) * i / (points - 1)) * 1e6;
    const Complex z = Z(e, model, kTwoPi * hertz);
    data.samples.push_back({hertz, FixtureOf(z, z0, fixture)});
  }
  return data;
}

// A measured coil's self-resonance is where its reactance turns: at
// 1/(2π·√(L·Cp)) but for its loss, found between the samples.
TEST(MeasuredPartTest, ItsSelfResonanceIsWhereTheReactanceTurns) {
  const PartModel coil = PartOf(50, 20, QLaw::Resistance, 150);
  const MeasuredPart part(Measure(kInductor, coil, Fixture::SeriesThrough, 100, 200, 201),
                          Fixture::SeriesThrough, "coil");
  const std::optional<Real> found = MeasuredSelfResonance(part);
  ASSERT_TRUE(found);
  // R² of the winding moves the zero of the reactance below ωs by
  // (R/ωL)²/2 = 1/(2·Q²) with Q = 50·150/20 at the resonance.
  EXPECT_NEAR(*found, 150e6, 150e6 * 2e-4);
}

TEST(MeasuredPartTest, EitherFixtureGivesBackThePartsImpedance) {
  const PartModel coil = PartOf(70, 20, QLaw::SquareRoot, 150);
  for (const Fixture fixture : {Fixture::SeriesThrough, Fixture::ShuntThrough}) {
    const MeasuredPart part(Measure(kInductor, coil, fixture, 1, 101, 11, 75), fixture, "coil");
    for (const Real mhz : {1.0, 31.0, 101.0}) {
      const Complex expected = Z(kInductor, coil, Omega(mhz));
      EXPECT_NEAR(std::abs(part.ImpedanceAt(Omega(mhz)).value - expected), 0,
                  1e-9 * std::abs(expected))
          << mhz << " MHz";
    }
    // Halfway between two samples: their mean.
    const Complex mean = (part.samples()[3].ohms + part.samples()[4].ohms) / 2.0;
    EXPECT_NEAR(std::abs(part.ImpedanceAt(Omega(36)).value - mean), 0, 1e-9 * std::abs(mean));
    EXPECT_TRUE(std::isnan(part.ImpedanceAt(Omega(0.9)).value.real()));
    EXPECT_FALSE(MeasuredSelfResonance(part));
    EXPECT_TRUE(std::isnan(part.ImpedanceAt(Omega(101.1)).value.real()));
  }
}

// A ladder whose L2 is the measurement of a modelled part answers as the
// ladder with that model: exactly at the measured frequencies, within the
// interpolation's error between them; its figures are taken within the
// measured range.
TEST(MeasuredPartTest, ALadderWithAMeasuredPartAnswersAsItsModel) {
  const DesignState s =
      testing::Designed({.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 5});
  const LadderNetwork network = LadderNetworkOf(s, Variant::One);
  const LadderElement* l2 = nullptr;
  for (const LadderBranch& b : network.branches())
    for (const LadderElement& e : b.elements())
      if (e.kind == ElementKind::Inductor && e.number == 2)
        l2 = &e;
  ASSERT_NE(l2, nullptr);
  const PartModel coil = PartOf(90, 50, QLaw::Resistance, 400);
  ElementModels modelled(QualityFactors{.inductorQ = 150});
  modelled.Set(ElementKind::Inductor, 2, coil);
  ElementModels measured(QualityFactors{.inductorQ = 150});
  PartModel part;
  part.measured = std::make_shared<const MeasuredPart>(
      Measure(*l2, coil, Fixture::ShuntThrough, 5, 205, 801), Fixture::ShuntThrough, "l2.s2p");
  measured.Set(ElementKind::Inductor, 2, part);
  const LadderResponse a(network, modelled), b(network, measured);
  for (const Real mhz : {5.0, 50.0, 100.0, 150.25}) {
    EXPECT_NEAR(Decibels(b.At(mhz * 1e6).s.s21), Decibels(a.At(mhz * 1e6).s.s21), 1e-9)
        << mhz << " MHz";
  }
  for (const Real mhz : {37.3, 49.9, 51.1, 120.7})
    EXPECT_NEAR(Decibels(b.At(mhz * 1e6).s.s21), Decibels(a.At(mhz * 1e6).s.s21), 2e-3);
  EXPECT_EQ(b.lowestHertz(), 5e6);
  EXPECT_EQ(b.highestHertz(), 205e6);
}

// Every model of a part but a measurement: each law of a finite Q and an
// ideal part, with and without a self-resonance (f0 and fs in MHz).
std::vector<PartModel> EveryModel(Real q, Real atMHz, Real selfResonanceMHz) {
  std::vector<PartModel> models;
  for (const Real resonance : {kNoSelfResonance, selfResonanceMHz}) {
    models.push_back(PartOf(kIdealQ, atMHz, QLaw::Constant, resonance));
    for (const QLaw law : {QLaw::Constant, QLaw::Resistance, QLaw::SquareRoot})
      models.push_back(PartOf(q, atMHz, law, resonance));
  }
  return models;
}

bool Near(Complex a, Complex b, Real relative) {
  return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

// ElementImpedances of every model and element (a negative coupling
// capacitor and an infinite one among them) for blocks of 1, 37 and 64
// points against ElementImpedance at each.
TEST(PartBlockTest, BlocksOfPointsAgreeWithTheModelPointByPoint) {
  std::vector<PartModel> models = EveryModel(70, 20, 150);
  PartModel measured;
  measured.measured =
      std::make_shared<const MeasuredPart>(Measure(kInductor, PartOf(70, 20, QLaw::SquareRoot, 150),
                                                   Fixture::SeriesThrough, 1, 300, 101),
                                           Fixture::SeriesThrough, "coil");
  models.push_back(measured);
  const LadderElement elements[] = {
      kInductor,
      kCapacitor,
      {.kind = ElementKind::Coupling, .value = -5e-12, .number = 1},
      {.kind = ElementKind::Coupling, .value = kIdealQ, .number = 2},
  };
  for (const int points : {1, 37, kBlockPoints}) {
    std::vector<Real> omega;
    for (int i = 0; i < points; ++i)
      omega.push_back(Omega(1 + 299.0 * i / kBlockPoints));
    for (const PartModel& model : models) {
      for (const LadderElement& e : elements) {
        const BlockModel block = BlockModelOf(e, model);
        BlockColumn roots;
        LawRoots(omega, block.referenceOmega, roots);
        ImmittanceBlock out;
        ElementImpedances(block, omega, roots, out);
        for (int i = 0; i < points; ++i) {
          const Immittance z = ElementImpedance(e, model, omega[i]);
          EXPECT_TRUE(Near(Complex(out.vr[i], out.vi[i]), z.value, 1e-12) &&
                      Near(Complex(out.tr[i], out.ti[i]), z.timesSlope, 1e-12))
              << "element kind " << static_cast<int>(e.kind) << " value " << e.value << " law "
              << static_cast<int>(model.law) << " Q " << model.q << " fs "
              << model.selfResonanceHertz << (model.measured ? " measured" : "") << " point " << i
              << " of " << points;
        }
      }
    }
  }
}

// A branch's impedance at ω and ω times its slope, from ElementImpedance of
// each element: its arms joined by the branch's join, the elements of an arm
// the other way.
Immittance Joined(const Immittance& a, const Immittance& b, bool inSeries) {
  if (inSeries)
    return {a.value + b.value, a.timesSlope + b.timesSlope};
  const Complex z = a.value * b.value / (a.value + b.value);
  // ω·dz/dω of ab/(a + b): (ta·b² + tb·a²)/(a + b)².
  const Complex sum = a.value + b.value;
  return {z, (a.timesSlope * b.value * b.value + b.timesSlope * a.value * a.value) / (sum * sum)};
}

Immittance BranchImpedance(const LadderBranch& b, const ElementModels& models, Real omega) {
  std::optional<Immittance> branch;
  for (int a = 0; a < b.ArmCount(); ++a) {
    std::optional<Immittance> arm;
    for (const LadderElement& e : b.elements()) {
      if (e.arm != a)
        continue;
      const Immittance z = ElementImpedance(e, models.Of(e), omega);
      arm = arm ? Joined(*arm, z, b.join == ArmJoin::Parallel) : z;
    }
    branch = branch ? Joined(*branch, *arm, b.join == ArmJoin::Series) : *arm;
  }
  return *branch;
}

// A chain matrix and ω times its slope.
struct SlopedChain {
  std::array<Complex, 4> m{1.0, 0.0, 0.0, 1.0};  // A, B, C, D
  std::array<Complex, 4> t{};
};

// x·y and its slope by the product rule.
SlopedChain Times(const SlopedChain& x, const SlopedChain& y) {
  const auto product = [](const std::array<Complex, 4>& p, const std::array<Complex, 4>& q) {
    return std::array<Complex, 4>{p[0] * q[0] + p[1] * q[2], p[0] * q[1] + p[1] * q[3],
                                  p[2] * q[0] + p[3] * q[2], p[2] * q[1] + p[3] * q[3]};
  };
  SlopedChain r;
  r.m = product(x.m, y.m);
  const std::array<Complex, 4> a = product(x.t, y.m), b = product(x.m, y.t);
  for (int i = 0; i < 4; ++i)
    r.t[i] = a[i] + b[i];
  return r;
}

// The response point by point: each branch's matrix from its impedance, the
// chain multiplied from the source end, the delay Im(ω·den'/den)/ω of S21's
// denominator; the delay's digits are those of |ω·den'/den|/ω, which the
// delay is a part of.
struct Reference {
  ResponsePoint point;
  Real delayScale = 0;
};

Reference ReferencePoint(const LadderNetwork& network, const ElementModels& models, Real hertz) {
  const Real omega = kTwoPi * hertz;
  SlopedChain chain;
  for (const LadderBranch& b : network.branches()) {
    const Immittance z = BranchImpedance(b, models, omega);
    SlopedChain branch;
    if (b.placement == BranchPlacement::Series) {
      branch.m[1] = z.value, branch.t[1] = z.timesSlope;
    } else {
      const Complex y = 1.0 / z.value;
      branch.m[2] = y, branch.t[2] = -z.timesSlope * y * y;
    }
    chain = Times(branch, chain);
  }
  const Real rs = network.sourceOhms, rl = network.loadOhms;
  const auto denominator = [&](const std::array<Complex, 4>& m) {
    return m[0] * rl + m[1] + rs * (m[2] * rl + m[3]);
  };
  Reference r;
  ResponsePoint& p = r.point;
  p.hertz = hertz;
  p.chain = {chain.m[0], chain.m[1], chain.m[2], chain.m[3]};
  p.s = SParametersOf(p.chain, rs, rl);
  const Complex delay = denominator(chain.t) / denominator(chain.m) / omega;
  p.groupDelaySeconds = delay.imag();
  r.delayScale = std::abs(delay);
  return r;
}

bool SameResponse(const ResponsePoint& a, const Reference& reference, Real relative) {
  const ResponsePoint& b = reference.point;
  const Real scale = std::max(
      {std::abs(b.chain.a), std::abs(b.chain.b), std::abs(b.chain.c), std::abs(b.chain.d)});
  bool same = a.hertz == b.hertz;
  for (const auto& [x, y] : {std::pair(a.chain.a, b.chain.a), std::pair(a.chain.b, b.chain.b),
                             std::pair(a.chain.c, b.chain.c), std::pair(a.chain.d, b.chain.d)})
    same = same && std::abs(x - y) <= relative * scale;
  // |S| ≤ 1: each to the digits of 1.
  for (const auto& [x, y] : {std::pair(a.s.s11, b.s.s11), std::pair(a.s.s21, b.s.s21),
                             std::pair(a.s.s12, b.s.s12), std::pair(a.s.s22, b.s.s22)})
    same = same && std::abs(x - y) <= relative;
  return same &&
         std::abs(a.groupDelaySeconds - b.groupDelaySeconds) <= relative * reference.delayScale;
}

// Ladders of single elements, resonators, traps and three-arm branches, and
// coupling capacitors, each with every pair of models of its inductors and
// capacitors, one of them also with parts of their own (six f0s of the
// square-root law, more than a block keeps at once, and a measured coil),
// swept at point counts on and off the blocks of the sweep: every point as
// the elements' impedances one at a time give it.
TEST(PartBlockTest, ModelledLaddersAgreeWithTheirElementsPointByPoint) {
  using testing::DesignCase;
  const DesignCase kDesigns[] = {
      {.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 7},
      {.kind = FilterKind::BandPassPolynomial,
       .response = ResponseKind::Elliptic,
       .n = 5,
       .attenuationDb = 50},
      {.kind = FilterKind::BandPassQuasiPolynomial, .response = ResponseKind::Chebyshev, .n = 4},
  };
  const std::vector<PartModel> inductors = EveryModel(60, 55, 400);
  const std::vector<PartModel> capacitors = EveryModel(500, 70, 900);
  for (const DesignCase& d : kDesigns) {
    const DesignState s = testing::Designed(d);
    const LadderNetwork network = LadderNetworkOf(s, Variant::One);
    std::vector<ElementModels> ladders;
    for (const PartModel& l : inductors)
      for (const PartModel& c : capacitors)
        ladders.emplace_back(l, c);
    ElementModels own(inductors[3], capacitors[6]);
    for (int k = 1; k <= 6; ++k)
      own.Set(k % 2 == 0 ? ElementKind::Inductor : ElementKind::Capacitor, (k + 1) / 2,
              PartOf(100, 10 * k, QLaw::SquareRoot, 500));
    const SweepPlan plan = DefaultSweep(s);
    PartModel coil;
    coil.measured = std::make_shared<const MeasuredPart>(
        Measure(kInductor, inductors[7], Fixture::ShuntThrough, plan.startMHz, plan.stopMHz, 301),
        Fixture::ShuntThrough, "coil");
    own.Set(ElementKind::Inductor, 1, coil);
    ladders.push_back(own);
    for (const ElementModels& models : ladders) {
      const LadderResponse response(network, models);
      for (const int points : {1, kBlockPoints - 1, kBlockPoints, kBlockPoints + 1, 200}) {
        std::vector<Real> hertz;
        for (int i = 0; i < points; ++i)
          hertz.push_back(SweepHertz({plan.startMHz, plan.stopMHz, std::max(points, 2)}, i));
        std::vector<ResponsePoint> out(points);
        response.Fill(hertz, out);
        int differing = 0;
        for (int i = 0; i < points; ++i)
          differing +=
              SameResponse(out[i], ReferencePoint(network, models, hertz[i]), 1e-12) ? 0 : 1;
        EXPECT_EQ(differing, 0) << testing::Describe(d) << ", inductors law "
                                << static_cast<int>(models.inductors().law) << " Q "
                                << models.inductors().q << " fs "
                                << models.inductors().selfResonanceHertz << ", capacitors law "
                                << static_cast<int>(models.capacitors().law) << " Q "
                                << models.capacitors().q << " fs "
                                << models.capacitors().selfResonanceHertz << ", own "
                                << models.own().size() << ", " << points << " points";
      }
    }
  }
}

// Whether two values are the same bits (NaNs of one payload alike).
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The ladder's values each times 1 + k/100, its kth element counted from 1.
LadderNetwork Deviated(LadderNetwork network) {
  int k = 0;
  for (LadderBranch& b : network.branches()) {
    if (IsDirectConnection(b))
      continue;
    for (LadderElement& e : b.elements())
      e.value *= 1 + ++k / Real(100);
  }
  return network;
}

// S21 and the chain filled alone, and the response of a ladder revalued in
// place to another's values, are Fill's of that ladder bit for bit, for
// ladders of every model and a measured part, on blocks of points on and
// off the block size. Each sweep ends at a frequency (10^9 times its top)
// where a 20-section lowpass's attenuation is beyond the plain walk, which
// the rescaled one refills, and outside the measured part's range.
TEST(PartBlockTest, ReducedFillsAndRevaluedLaddersGiveFillsBits) {
  using testing::DesignCase;
  const DesignCase kDesigns[] = {
      {.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 20},
      {.kind = FilterKind::BandPassPolynomial,
       .response = ResponseKind::Elliptic,
       .n = 5,
       .attenuationDb = 50},
      {.kind = FilterKind::BandPassQuasiPolynomial, .response = ResponseKind::Chebyshev, .n = 4},
  };
  const std::vector<PartModel> inductors = EveryModel(60, 55, 400);
  const std::vector<PartModel> capacitors = EveryModel(500, 70, 900);
  int refilled = 0;
  for (const DesignCase& d : kDesigns) {
    const DesignState s = testing::Designed(d);
    const LadderNetwork network = LadderNetworkOf(s, Variant::One);
    const LadderNetwork drawn = Deviated(network);
    const SweepPlan plan = DefaultSweep(s);
    std::vector<ElementModels> ladders;
    for (const PartModel& l : inductors)
      for (const PartModel& c : capacitors)
        ladders.emplace_back(l, c);
    ElementModels own(inductors[5], capacitors[6]);
    PartModel coil;
    coil.measured = std::make_shared<const MeasuredPart>(
        Measure(kInductor, inductors[7], Fixture::ShuntThrough, plan.startMHz, plan.stopMHz, 301),
        Fixture::ShuntThrough, "coil");
    own.Set(ElementKind::Inductor, 1, coil);
    own.Set(ElementKind::Capacitor, 2, PartOf(100, 30, QLaw::SquareRoot, 500));
    ladders.push_back(own);
    for (const ElementModels& models : ladders) {
      const LadderResponse fresh(drawn, models);
      LadderResponse revalued(network, models);
      revalued.Revalue(drawn, models);
      for (const int points : {1, kBlockPoints - 1, kBlockPoints, kBlockPoints + 1, 201}) {
        std::vector<Real> hertz;
        for (int i = 0; i + 1 < points; ++i)
          hertz.push_back(SweepHertz({plan.startMHz, plan.stopMHz, points}, i));
        hertz.push_back(plan.stopMHz * 1e6 * 1e9);
        std::vector<ResponsePoint> expected(hertz.size()), again(hertz.size());
        std::vector<Complex> s21(hertz.size());
        std::vector<ChainMatrix> chains(hertz.size());
        fresh.Fill(hertz, expected);
        revalued.Fill(hertz, again);
        revalued.FillTransmission(hertz, s21);
        fresh.FillChains(hertz, chains);
        int differing = 0;
        for (std::size_t i = 0; i < hertz.size(); ++i) {
          const ResponsePoint& e = expected[i];
          const bool same = SameBits(e.s.s21, s21[i]) && SameBits(e.chain.a, chains[i].a) &&
                            SameBits(e.chain.b, chains[i].b) && SameBits(e.chain.c, chains[i].c) &&
                            SameBits(e.chain.d, chains[i].d) && SameBits(e, again[i]);
          differing += same ? 0 : 1;
          const Real size = std::max(std::abs(e.s.s21.real()), std::abs(e.s.s21.imag()));
          refilled += size > 0 && size < 1e-160 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << testing::Describe(d) << ", inductors law "
                                << static_cast<int>(models.inductors().law) << " Q "
                                << models.inductors().q << " fs "
                                << models.inductors().selfResonanceHertz << ", capacitors law "
                                << static_cast<int>(models.capacitors().law) << " Q "
                                << models.capacitors().q << " fs "
                                << models.capacitors().selfResonanceHertz << ", own "
                                << models.own().size() << ", " << points << " points";
      }
    }
  }
  // The far points of the lowpass: an |S21| below what the plain walk's
  // 1/|denominator|² holds (some 1e-154).
  EXPECT_GT(refilled, 0);
}

}  // namespace
}  // namespace filtr
