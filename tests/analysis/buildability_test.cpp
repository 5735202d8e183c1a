// Whether a designed ladder can be built: its negative elements are those of
// the synthesis' element lists that are below zero, named as the report
// names them.
#include "analysis/buildability.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design_fixture.hpp"

namespace filtr {
namespace {

using testing::DesignCase;
using testing::Designed;

// "C1, Cs2, ..." of the list entries below zero, capacitors, inductors and
// couplings in the order of the branches from the load end.
std::vector<std::string> NegativeEntries(const LadderVariant& lists) {
  std::vector<std::string> names;
  const auto add = [&](const ElementList& list, const char* prefix, int k) {
    if (k < list.size() && list[k] < 0)
      names.push_back(prefix + std::to_string(k + 1));
  };
  const int n = std::max(lists.capacitors.size(), lists.couplings.size());
  for (int k = 0; k < n; ++k) {
    add(lists.couplings, "Cs", k);
    add(lists.inductors, "L", k);
    add(lists.capacitors, "C", k);
  }
  return names;
}

std::vector<std::string> Listed(const Buildability& b) {
  std::vector<std::string> names;
  for (const NegativeElement& e : b.negatives())
    names.push_back(ElementName(e.kind, e.number));
  return names;
}

TEST(BuildabilityTest, NegativeElementsOfTheListsMakeTheLadderNotBuildable) {
  const DesignCase kCases[] = {
      {.kind = FilterKind::BandPassQuasiPolynomial, .n = 3, .lowerMHz = 20, .upperMHz = 80},
      {.kind = FilterKind::BandPassQuasiPolynomial, .n = 6, .lowerMHz = 10, .upperMHz = 200},
      {.kind = FilterKind::BandPassQuasiPolynomial,
       .response = ResponseKind::Chebyshev,
       .termination = Termination::OneSided,
       .n = 4,
       .lowerMHz = 20,
       .upperMHz = 90},
  };
  for (const DesignCase& c : kCases) {
    SCOPED_TRACE(testing::Describe(c));
    const DesignState s = Designed(c);
    const Buildability b = BuildabilityOf(LadderNetworkOf(s, Variant::One));
    const std::vector<std::string> expected = NegativeEntries(LadderVariantOf(s, Variant::One));
    ASSERT_FALSE(expected.empty()) << "a band too wide for coupled resonators";
    EXPECT_EQ(b.status(), BuildStatus::NegativeElements);
    EXPECT_EQ(Listed(b), expected);
    std::string joined;
    for (const std::string& name : expected)
      joined += (joined.empty() ? "" : ", ") + name;
    EXPECT_EQ(NegativeElementNames(b), joined);
  }
}

TEST(BuildabilityTest, PositiveAndInfiniteElementsAreBuildable) {
  const DesignCase kCases[] = {
      {.kind = FilterKind::LowPass, .response = ResponseKind::Chebyshev, .n = 8},
      {.kind = FilterKind::HighPass, .termination = Termination::OneSided, .n = 5},
      {.kind = FilterKind::BandPassPolynomial, .n = 4},
      {.kind = FilterKind::BandPassQuasiPolynomial, .n = 3, .lowerMHz = 60, .upperMHz = 80},
      // Infinite end couplings: direct connections.
      {.kind = FilterKind::BandPassQuasiPolynomial, .n = 3, .lowerMHz = 100, .upperMHz = 103},
  };
  for (const DesignCase& c : kCases) {
    const DesignState s = Designed(c);
    for (int v = 1; v <= VariantCount(c.kind); ++v) {
      const Buildability b = BuildabilityOf(LadderNetworkOf(s, static_cast<Variant>(v)));
      EXPECT_EQ(b.status(), BuildStatus::Buildable) << testing::Describe(c) << " variant " << v;
      EXPECT_TRUE(b.negatives().empty());
      EXPECT_EQ(NegativeElementNames(b), "");
    }
  }
}

}  // namespace
}  // namespace filtr
