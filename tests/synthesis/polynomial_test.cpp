#include "synthesis/polynomial.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace filtr {
namespace {

// Roots of few bits, whose monic polynomial Fine holds to its last digits:
// the roots are the oracle.
struct RootCase {
  const char* name;
  std::vector<FineComplex> roots;
};

std::vector<FineComplex> PairsAndReals(const std::vector<std::pair<double, double>>& pairs,
                                       const std::vector<double>& reals) {
  std::vector<FineComplex> roots;
  for (const auto& [re, im] : pairs) {
    roots.push_back({re, im});
    roots.push_back({re, -im});
  }
  for (const double re : reals)
    roots.push_back({re, 0});
  return roots;
}

const RootCase kRootCases[] = {
    {"a Butterworth-like ring",
     PairsAndReals({{-0.125, 1}, {-0.375, 0.875}, {-0.625, 0.75}, {-0.875, 0.5}}, {-1})},
    {"poles near the jw axis", PairsAndReals({{-0.0078125, 1}, {-0.015625, 1.125}}, {-0.5})},
    {"spread in size", PairsAndReals({{-0.5, 0.25}, {-2, 4}, {-8, 16}}, {-0.25, -32})},
};

double RelativeError(FineComplex got, FineComplex exact) {
  const FineComplex d = got - exact;
  return (std::abs(d.re.hi()) + std::abs(d.im.hi())) /
         (std::abs(exact.re.hi()) + std::abs(exact.im.hi()));
}

TEST(PolynomialTest, FineRootsHaveTheLastDigitsOfExactRoots) {
  for (const RootCase& c : kRootCases) {
    const FinePolynomial p = FinePolynomial::FromRoots(c.roots);
    const std::vector<FineComplex> found = p.Roots();
    ASSERT_EQ(found.size(), c.roots.size()) << c.name;
    for (const FineComplex& exact : c.roots) {
      double nearest = 1;
      for (const FineComplex& root : found)
        nearest = std::min(nearest, RelativeError(root, exact));
      EXPECT_LT(nearest, 1e-28) << c.name << " at " << exact.re.hi() << ", " << exact.im.hi();
    }
  }
}

// The ladder synthesis takes the mate of a conjugate pair from its partner
// instead of polishing it again: the steps on real coefficients must give
// the conjugate to the bit.
TEST(PolynomialTest, PolishingTheConjugateGivesTheConjugateToTheBit) {
  const QuadPolynomial p({Quad(3), Quad(-1) / 3, Quad(2), Quad(1) / 7, Quad(1)});
  const QuadComplex estimates[] = {{0.3, 1.1}, {-0.2, 0.9}, {1.5, -0.01}, {-2, 3}};
  for (const QuadComplex& z : estimates) {
    const QuadComplex root = p.Polished(z);
    const QuadComplex mate = p.Polished({z.re, -z.im});
    EXPECT_TRUE(root.re == mate.re && root.im == -mate.im)
        << static_cast<double>(z.re) << ", " << static_cast<double>(z.im);
  }
}

// The zero shifting evaluates its polynomials on the jω axis the short way:
// the same bits as the general evaluation.
TEST(PolynomialTest, ValueOnTheImaginaryAxisIsTheGeneralValueToTheBit) {
  const QuadPolynomial p({Quad(1) / 3, Quad(-2), Quad(5) / 7, Quad(1) / 11, Quad(-3), Quad(1)});
  const Quad omegas[] = {Quad(1) / 10, Quad(1), Quad(7) / 3, Quad(40)};
  for (const Quad omega : omegas) {
    const QuadComplex general = p.At(QuadComplex{0, omega});
    const QuadComplex shortWay = p.AtImaginary(omega);
    EXPECT_TRUE(general.re == shortWay.re && general.im == shortWay.im)
        << static_cast<double>(omega);
  }
}

}  // namespace
}  // namespace filtr
