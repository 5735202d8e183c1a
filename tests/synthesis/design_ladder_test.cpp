// The circuits the analysis builds: the topology of each kind and variant, the
// element names, the values in henries and farads, and the terminations.
#include "synthesis/design_ladder.hpp"

#include <gtest/gtest.h>

#include <string>

#include "design_fixture.hpp"

namespace filtr {
namespace {

using testing::DesignCase;
using testing::Designed;

// One letter per branch from the load end: series/shunt in upper/lower case,
// L inductor, C capacitor, R resonator, S short.
std::string Shape(const LadderNetwork& net) {
  std::string shape;
  for (const LadderBranch& b : net.branches()) {
    char letter = IsDirectConnection(b)          ? 'S'
                  : b.count == 2                 ? 'R'
                  : IsCapacitor(b.parts[0].kind) ? 'C'
                                                 : 'L';
    if (b.placement == BranchPlacement::Shunt)
      letter = static_cast<char>(letter - 'A' + 'a');
    shape += letter;
  }
  return shape;
}

TEST(DesignLadderTest, TopologyFollowsKindAndVariant) {
  struct Case {
    FilterKind kind;
    Variant variant;
    int n;
    const char* shape;
  };
  constexpr Case kCases[] = {
      {FilterKind::LowPass, Variant::One, 3, "cLc"},
      {FilterKind::LowPass, Variant::Two, 3, "LcL"},
      {FilterKind::LowPass, Variant::One, 4, "cLcL"},
      {FilterKind::HighPass, Variant::One, 3, "lCl"},
      {FilterKind::HighPass, Variant::Two, 2, "Cl"},
      {FilterKind::BandPassPolynomial, Variant::One, 3, "rRr"},
      {FilterKind::BandPassPolynomial, Variant::Two, 4, "RrRr"},
      {FilterKind::BandPassQuasiPolynomial, Variant::One, 3, "CrCrCrC"},
  };
  for (const Case& c : kCases) {
    const DesignState s = Designed({.kind = c.kind, .n = c.n});
    EXPECT_EQ(Shape(LadderNetworkOf(s, c.variant)), c.shape)
        << static_cast<int>(c.kind) << " variant " << static_cast<int>(c.variant);
  }
}

TEST(DesignLadderTest, ValuesAndNumbersAreThoseOfTheReportLists) {
  // Default lowpass: variant 1 is C1 = 42.4 pF, L1 = 477.5 nH, C2 = 42.4 pF.
  const DesignState s = Designed({.kind = FilterKind::LowPass});
  const LadderNetwork net = LadderNetworkOf(s, Variant::One);
  const auto branches = net.branches();
  ASSERT_EQ(branches.size(), 3u);
  EXPECT_EQ(branches[0].parts[0].number, 1);
  EXPECT_NEAR(branches[0].parts[0].value, 42.441e-12, 1e-15);
  EXPECT_EQ(branches[1].parts[0].number, 1);
  EXPECT_NEAR(branches[1].parts[0].value, 477.465e-9, 1e-12);
  EXPECT_EQ(branches[2].parts[0].number, 2);
  EXPECT_EQ(branches[2].parts[0].kind, ElementKind::Capacitor);
}

TEST(DesignLadderTest, CoupledResonatorsNumberTheirCouplingsFromTheLoad) {
  const DesignState s = Designed({.kind = FilterKind::BandPassQuasiPolynomial});
  const LadderNetwork net = LadderNetworkOf(s, Variant::One);
  const auto branches = net.branches();
  ASSERT_EQ(branches.size(), 7u);
  for (int k = 0; k < 4; ++k) {
    const LadderBranch& coupling = branches[2 * k];
    EXPECT_EQ(coupling.parts[0].kind, ElementKind::Coupling);
    EXPECT_EQ(coupling.parts[0].number, k + 1);
    EXPECT_NEAR(coupling.parts[0].value * 1e12, s.tables.tabH[k], 1e-9);
  }
  EXPECT_EQ(branches[3].parts[0].number, 2);
  EXPECT_EQ(branches[3].parts[1].number, 2);
}

TEST(DesignLadderTest, InfiniteEndCouplingsOfANarrowBandAreShorts) {
  const DesignState s =
      Designed({.kind = FilterKind::BandPassQuasiPolynomial, .lowerMHz = 100, .upperMHz = 104});
  const LadderNetwork net = LadderNetworkOf(s, Variant::One);
  const auto branches = net.branches();
  EXPECT_TRUE(IsDirectConnection(branches.front()));
  EXPECT_TRUE(IsDirectConnection(branches.back()));
  EXPECT_EQ(branches.back().parts[0].number, 4);
  EXPECT_FALSE(IsDirectConnection(branches[2]));
}

TEST(DesignLadderTest, TerminationsAreTheVariantsOwn) {
  const DesignState one = Designed(
      {.kind = FilterKind::HighPass, .termination = Termination::OneSided, .sourceOhms = 600});
  const LadderNetwork net = LadderNetworkOf(one, Variant::Two);
  EXPECT_DOUBLE_EQ(net.loadOhms, 75);
  EXPECT_DOUBLE_EQ(net.sourceOhms, 600);
  const DesignState even = Designed(
      {.kind = FilterKind::BandPassQuasiPolynomial, .response = ResponseKind::Chebyshev, .n = 4});
  EXPECT_NEAR(LadderNetworkOf(even, Variant::One).sourceOhms, 75 * even.g[5], 1e-9);
  EXPECT_GT(even.g[5], 1);
}

}  // namespace
}  // namespace filtr
