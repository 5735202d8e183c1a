// Every extreme that the form accepts, and every input that makes a divisor
// zero, through every kind, response and termination, as far as the report:
// each design is either refused by the design check, or its report is well
// formed, carries every value of its ladders to the printed decimal, and
// holds no NaN and no infinity but the deliberate infinite end couplings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "faulty_file_system.hpp"
#include "report/results_file.hpp"
#include "report_grammar.hpp"
#include "synthesis/design_check.hpp"
#include "synthesis/ladder_variant.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr::testing {
namespace {

constexpr FilterKind kKinds[] = {FilterKind::LowPass, FilterKind::HighPass,
                                 FilterKind::BandPassPolynomial,
                                 FilterKind::BandPassQuasiPolynomial};
constexpr ResponseKind kResponses[] = {ResponseKind::Butterworth, ResponseKind::Chebyshev};
constexpr Termination kTerminations[] = {Termination::OneSided, Termination::TwoSided};

// The narrow-band limit of the coupled-resonator bandpass: the upper edge at
// most 1.05 times the lower.
constexpr Real kNarrowBandLimit = 1.05;

// The form's ends: the smallest value above 0 that its decimals can show,
// and the largest it accepts.
constexpr Real kLeastFrequency = 0.000001;  // six decimals
constexpr Real kMostFrequency = 5000;
constexpr Real kLeastRipple = 0.001;  // three decimals
constexpr Real kMostRipple = 10;
constexpr Real kLeastOhms = 0.01;  // two decimals
constexpr Real kMostLoadOhms = 10000;
constexpr Real kMostSourceOhms = 100000;
constexpr Real kLeastQ = 0.01;
constexpr Real kMostQ = 500;

struct Band {
  Real lower;
  Real upper;
};

// Cutoff (the upper value, for lowpass and highpass) or band edges.
const Band kBands[] = {
    {kLeastFrequency, 2 * kLeastFrequency},
    {kLeastFrequency, kMostFrequency},
    {kMostFrequency - kLeastFrequency, kMostFrequency},
    {100, 100 * kNarrowBandLimit},
    {100, std::nextafter(100 * kNarrowBandLimit, kMostFrequency)},
    {100, 100 * kNarrowBandLimit + kLeastFrequency},
    {4000, kMostFrequency},
};

struct Terminations {
  Real load;
  Real source;
};

const Terminations kTerminationValues[] = {
    {75, 1000},
    {kMostLoadOhms, kMostSourceOhms},
    {kLeastOhms, kLeastOhms},
    {kMostLoadOhms, kLeastOhms},
    {kLeastOhms, kMostSourceOhms},
    {75, 0},
};

constexpr int kSectionCounts[] = {kMinSections, 3, kMaxSections};
constexpr Real kRipples[] = {kLeastRipple, 0.2, kMostRipple};
constexpr Real kQualities[] = {kLeastQ, kMostQ};

// The bytes of the state's report as the results file writes them.
std::string ReportOf(DesignState state) {
  Synthesize(state);
  FaultyFileSystem files;
  ResultsFile report(files);
  EXPECT_TRUE(report.Open().ok());
  EXPECT_TRUE(report.WriteBody(state).ok());
  EXPECT_TRUE(report.Finish(state).ok());
  return files.contents();
}

// A printed value with d decimals stands for `exact`: within half a unit of
// its last decimal (and the rounding of a very large number).
void ExpectPrinted(Real printed, Real exact, int decimals, const std::string& what) {
  if (std::isinf(exact)) {
    EXPECT_EQ(printed, exact) << what;
    return;
  }
  const Real halfUnit = 0.5 * std::pow(10.0, -decimals);
  EXPECT_LE(std::abs(printed - exact), halfUnit * (1 + 1e-9) + std::abs(exact) * 1e-15)
      << what << ": printed " << printed << " for " << exact;
}

void ExpectList(const std::vector<Real>& printed, const ElementList& exact,
                const std::string& what) {
  ASSERT_EQ(printed.size(), static_cast<std::size_t>(exact.size())) << what;
  for (int i = 0; i < exact.size(); ++i)
    ExpectPrinted(printed[i], exact[i], 1, what + std::to_string(i + 1));
}

std::string Describe(const DesignState& s) {
  const DesignParameters& p = s.parameters;
  return "kind " + std::to_string(static_cast<int>(s.filterKind)) + ", response " +
         std::to_string(static_cast<int>(s.responseKind)) + ", termination " +
         std::to_string(static_cast<int>(s.termination)) + ", n " + std::to_string(p.sectionCount) +
         ", f " + std::to_string(p.cutoffMHz) + " / " + std::to_string(p.lowerEdgeMHz) + ".." +
         std::to_string(p.upperEdgeMHz) + ", ripple " + std::to_string(p.rippleDb) + ", R " +
         std::to_string(p.loadOhms) + " / " + std::to_string(p.sourceOhms) + ", Q " +
         std::to_string(p.resonatorQ);
}

// The report of an accepted design checked against the grammar and its ladders.
void ExpectSoundReport(const DesignState& state) {
  const std::string where = Describe(state);
  const ReportVerdict verdict = CheckReport(ReportOf(state));
  ASSERT_TRUE(verdict.WellFormed())
      << where << "\nline " << verdict.line << ": " << verdict.problem;
  const ReportContents& r = *verdict.contents;
  EXPECT_EQ(r.kind, state.filterKind) << where;
  EXPECT_EQ(r.response, state.responseKind) << where;
  EXPECT_EQ(r.sections, state.n()) << where;
  DesignState computed = state;
  Synthesize(computed);
  ASSERT_EQ(r.blocks.size(), static_cast<std::size_t>(VariantCount(state.filterKind))) << where;
  for (std::size_t b = 0; b < r.blocks.size(); ++b) {
    const LadderVariant ladder = LadderVariantOf(computed, static_cast<Variant>(b + 1));
    ExpectList(r.blocks[b].capacitors, ladder.capacitors, where + ": C");
    ExpectList(r.blocks[b].inductors, ladder.inductors, where + ": L");
    ExpectList(r.blocks[b].couplings, ladder.couplings, where + ": Cs");
    ExpectPrinted(r.blocks[b].loadOhms, ladder.loadResistance, 1, where + ": load");
    ExpectPrinted(r.blocks[b].sourceOhms, ladder.sourceResistance, 1, where + ": source");
  }
  ExpectPrinted(r.lossDb, computed.results.approxLossDb, 2, where + ": loss");
}

DesignState Design(FilterKind kind, ResponseKind response, Termination termination) {
  DesignState s;
  s.filterKind = kind;
  s.responseKind = response;
  s.termination = termination;
  return s;
}

// Calls `each` with every kind, response and termination.
void ForEveryChoice(const std::function<void(DesignState)>& each) {
  for (FilterKind kind : kKinds) {
    for (ResponseKind response : kResponses) {
      for (Termination termination : kTerminations)
        each(Design(kind, response, termination));
    }
  }
}

TEST(ReportSweepTest, EveryCombinationOfExtremesIsRefusedOrReportedSoundly) {
  int tried = 0, accepted = 0;
  ForEveryChoice([&](DesignState s) {
    for (int n : kSectionCounts) {
      for (const Band& band : kBands) {
        for (Real ripple : kRipples) {
          for (const Terminations& t : kTerminationValues) {
            for (Real q : kQualities) {
              s.parameters = {.sectionCount = static_cast<std::int16_t>(n),
                              .cutoffMHz = band.upper,
                              .lowerEdgeMHz = band.lower,
                              .upperEdgeMHz = band.upper,
                              .rippleDb = ripple,
                              .loadOhms = t.load,
                              .sourceOhms = t.source,
                              .resonatorQ = q};
              ++tried;
              if (CheckDesign(s))
                continue;
              ++accepted;
              ExpectSoundReport(s);
              if (::testing::Test::HasFatalFailure())
                return;
            }
          }
        }
      }
    }
  });
  RecordProperty("tried", tried);
  RecordProperty("accepted", accepted);
  EXPECT_GT(accepted, tried / 2);
}

// One value at an end of its range, the others as the form starts.
struct Extreme {
  const char* name;
  std::function<void(DesignParameters&)> set;
};

const Extreme kExtremes[] = {
    {"n = 2", [](DesignParameters& p) { p.sectionCount = kMinSections; }},
    {"n = 20", [](DesignParameters& p) { p.sectionCount = kMaxSections; }},
    {"least frequency",
     [](DesignParameters& p) {
       p.cutoffMHz = p.lowerEdgeMHz = kLeastFrequency;
       p.upperEdgeMHz = 2 * kLeastFrequency;
     }},
    {"most frequency",
     [](DesignParameters& p) {
       p.cutoffMHz = p.upperEdgeMHz = kMostFrequency;
       p.lowerEdgeMHz = 4000;
     }},
    {"ripple 10 dB", [](DesignParameters& p) { p.rippleDb = kMostRipple; }},
    {"least ripple", [](DesignParameters& p) { p.rippleDb = kLeastRipple; }},
    {"load 10000 ohms", [](DesignParameters& p) { p.loadOhms = kMostLoadOhms; }},
    {"source 100000 ohms", [](DesignParameters& p) { p.sourceOhms = kMostSourceOhms; }},
    {"Q 500", [](DesignParameters& p) { p.resonatorQ = kMostQ; }},
    {"upper edge 1.05 times the lower",
     [](DesignParameters& p) { p.upperEdgeMHz = p.lowerEdgeMHz * kNarrowBandLimit; }},
    {"upper edge just above 1.05 times the lower",
     [](DesignParameters& p) {
       p.upperEdgeMHz = std::nextafter(p.lowerEdgeMHz * kNarrowBandLimit, kMostFrequency);
     }},
    {"upper edge one form step above 1.05 times the lower",
     [](DesignParameters& p) {
       p.upperEdgeMHz = p.lowerEdgeMHz * kNarrowBandLimit + kLeastFrequency;
     }},
};

TEST(ReportSweepTest, EachExtremeOfTheFormIsAcceptedAndReportedSoundly) {
  for (const Extreme& e : kExtremes) {
    ForEveryChoice([&](DesignState s) {
      e.set(s.parameters);
      const auto refusal = CheckDesign(s);
      EXPECT_FALSE(refusal) << e.name << ": " << Describe(s);
      if (!refusal)
        ExpectSoundReport(s);
    });
  }
}

// An entered 0 (or equal band edges) where a divisor needs the value, for
// the kinds, responses and terminations that read it.
struct ZeroDivisor {
  const char* name;
  std::function<bool(const DesignState&)> applies;
  std::function<void(DesignParameters&)> set;
};

const ZeroDivisor kZeroDivisors[] = {
    {"cutoff 0", [](const DesignState& s) { return !IsBandPass(s.filterKind); },
     [](DesignParameters& p) { p.cutoffMHz = 0; }},
    {"lower edge 0", [](const DesignState& s) { return IsBandPass(s.filterKind); },
     [](DesignParameters& p) { p.lowerEdgeMHz = 0; }},
    {"both edges 0", [](const DesignState& s) { return IsBandPass(s.filterKind); },
     [](DesignParameters& p) { p.lowerEdgeMHz = p.upperEdgeMHz = 0; }},
    {"equal edges", [](const DesignState& s) { return IsBandPass(s.filterKind); },
     [](DesignParameters& p) { p.upperEdgeMHz = p.lowerEdgeMHz; }},
    {"equal edges at 5000 MHz", [](const DesignState& s) { return IsBandPass(s.filterKind); },
     [](DesignParameters& p) { p.lowerEdgeMHz = p.upperEdgeMHz = kMostFrequency; }},
    {"ripple 0", [](const DesignState& s) { return s.responseKind == ResponseKind::Chebyshev; },
     [](DesignParameters& p) { p.rippleDb = 0; }},
    {"load 0", [](const DesignState&) { return true; },
     [](DesignParameters& p) { p.loadOhms = 0; }},
    {"source 0, one-sided coupled bandpass",
     [](const DesignState& s) {
       return s.filterKind == FilterKind::BandPassQuasiPolynomial &&
              s.termination == Termination::OneSided;
     },
     [](DesignParameters& p) { p.sourceOhms = 0; }},
    {"Q 0", [](const DesignState&) { return true; }, [](DesignParameters& p) { p.resonatorQ = 0; }},
};

TEST(ReportSweepTest, EveryZeroDivisorIsRefusedBeforeAnyReport) {
  for (const ZeroDivisor& z : kZeroDivisors) {
    for (int n : kSectionCounts) {
      ForEveryChoice([&](DesignState s) {
        s.parameters.sectionCount = static_cast<std::int16_t>(n);
        if (!z.applies(s))
          return;
        z.set(s.parameters);
        EXPECT_TRUE(CheckDesign(s)) << z.name << ": " << Describe(s);
      });
    }
  }
}

// A zero that no divisor of the chosen design uses is no reason to refuse:
// the report of such a design is sound.
TEST(ReportSweepTest, ZerosThatTheDesignDoesNotDivideByAreReportedSoundly) {
  for (const ZeroDivisor& z : kZeroDivisors) {
    ForEveryChoice([&](DesignState s) {
      if (z.applies(s))
        return;
      z.set(s.parameters);
      const auto refusal = CheckDesign(s);
      EXPECT_FALSE(refusal) << z.name << ": " << Describe(s);
      if (!refusal)
        ExpectSoundReport(s);
    });
  }
}

}  // namespace
}  // namespace filtr::testing
