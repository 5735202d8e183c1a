// The loss read without the poles (response_loss) against the independent
// route, the transfer function of PrototypeTransferOf: the loss at ω of
// every all-pole response and the stopband edge of the elliptic one, for
// every order over a table of parameters and of frequencies from the
// passband through the cutoff deep into the stopband; the verdicts at the
// threshold, where the two routes must not part; and the elliptic 3.01 dB
// point of the elliptic functions against the loss of its transfer function.
#include "synthesis/response_loss.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "synthesis/general_synthesis.hpp"
#include "synthesis/order_selection.hpp"
#include "synthesis/response_table.hpp"
#include "synthesis/responses.hpp"

namespace filtr {
namespace {

const Wide kHalfPowerDb = 10 * std::log10(Wide(2));

constexpr Wide kOmegas[] = {0.5L, 0.999L, 1, 1.0001L, 1.01L, 1.1L, 1.3L, 2, 5, 30, 1000, 1e6L};

// How far the two routes may part, in dB: a few units in the 16th digit of
// the loss. Legendre's polynomial carries the rounding of its coefficients,
// whose terms cancel to some eight digits at n = 20 (its loss is off by
// some 1e-9 of itself on either route against exact rationals, 1e-8 near
// its cutoff); the linear-phase denominators of a coarse phase error span
// many decades, which their roots and their power polynomial round apart
// by some 1e-12 of the loss.
Wide ToleranceDb(ResponseKind kind, Wide lossDb) {
  Wide relative = 1e-12L;
  if (kind == ResponseKind::Legendre)
    relative = 1e-7L;
  else if (kind == ResponseKind::LinearPhase)
    relative = 1e-10L;
  return 1e-12L + relative * std::abs(lossDb);
}

struct Parameters {
  Real rippleDb;
  Real attenuationDb;
  Real phaseErrorDegrees;
  CutoffAt cutoffAt;
};

// Every response with each parameter it reads over its range, at both
// cutoff definitions where it has a ripple edge: ripples below and above
// 3.01 dB, elliptic attenuations below 3.01 dB to the most the form takes,
// the usual and the extreme phase errors.
std::vector<Parameters> ParametersOf(const ResponseRow& row) {
  std::vector<Real> ripples{0.2};
  std::vector<Real> attenuations{40};
  std::vector<Real> phaseErrors{0.05};
  if (row.reads == ResponseReads::Ripple || row.reads == ResponseReads::RippleAndAttenuation)
    ripples = {0.01, 0.2, 1, 3.5, 10};
  if (row.reads == ResponseReads::RippleAndAttenuation)
    attenuations = {2, 40, 120, 200};
  if (row.reads == ResponseReads::PhaseError)
    phaseErrors = {0.01, 0.05, 0.5, 5};
  std::vector<CutoffAt> cutoffs{CutoffAt::HalfPower};
  if (row.cutoff == NativeCutoff::RippleEdge)
    cutoffs.push_back(CutoffAt::ResponseEdge);
  std::vector<Parameters> all;
  for (const Real ripple : ripples) {
    for (const Real attenuation : attenuations) {
      for (const Real phaseError : phaseErrors) {
        for (const CutoffAt cutoff : cutoffs) {
          if (attenuation > ripple)
            all.push_back({ripple, attenuation, phaseError, cutoff});
        }
      }
    }
  }
  return all;
}

DesignState StateOf(ResponseKind kind, const Parameters& p, int n) {
  DesignState s;
  s.responseKind = kind;
  s.parameters.rippleDb = p.rippleDb;
  s.parameters.sectionCount = static_cast<std::int16_t>(n);
  s.response.attenuationDb = p.attenuationDb;
  s.response.phaseErrorDegrees = p.phaseErrorDegrees;
  s.response.cutoffAt = p.cutoffAt;
  return s;
}

std::string Named(const ResponseRow& row, const Parameters& p, int n) {
  return std::string(row.name) + " n " + std::to_string(n) + ", ripple " +
         std::to_string(p.rippleDb) + ", attenuation " + std::to_string(p.attenuationDb) +
         ", phase error " + std::to_string(p.phaseErrorDegrees) +
         (p.cutoffAt == CutoffAt::HalfPower ? ", at 3.01 dB" : ", at the ripple edge");
}

// The elliptic attenuation is above 3.01 dB, so that its 3.01 dB point lies
// between its edges.
bool HalfPowerBelowStopband(const Parameters& p) {
  return p.attenuationDb > kHalfPowerDb;
}

TEST(ResponseLoss, AgreesWithTheTransferFunction) {
  for (const ResponseRow& row : kResponseTable) {
    for (const Parameters& p : ParametersOf(row)) {
      for (int n = kMinSections; n <= kMaxSections; ++n) {
        SCOPED_TRACE(Named(row, p, n));
        const DesignState s = StateOf(row.kind, p, n);
        const std::optional<TransferFunction> t = PrototypeTransferOf(s);
        const std::optional<Wide> edge = StopbandEdgeOf(s, n);
        ASSERT_EQ(edge.has_value(), t && row.zeros == ResponseZeros::Finite);
        if (edge && p.cutoffAt == CutoffAt::ResponseEdge) {
          EXPECT_EQ(*edge, t->stopbandOmega);
        } else if (edge && HalfPowerBelowStopband(p)) {
          EXPECT_NEAR(*edge, t->stopbandOmega, 1e-15L * t->stopbandOmega);
        } else if (edge) {
          // Its loss first reaches 3.01 dB beyond its stopband edge, which
          // thus lies at or below 1 rad/s on either route.
          EXPECT_LE(*edge, 1);
          EXPECT_LE(t->stopbandOmega, 1);
        }
        for (const Wide omega : kOmegas) {
          const std::optional<Wide> loss = AllPoleLossDbAt(s, n, omega);
          ASSERT_EQ(loss.has_value(), t && t->zeroCount == 0) << "at " << omega;
          if (loss) {
            const Wide expected = t->LossDbAt(omega);
            EXPECT_NEAR(*loss, expected, ToleranceDb(row.kind, expected)) << "at " << omega;
          }
        }
      }
    }
  }
}

// A response that has no transfer function has no loss either.
TEST(ResponseLoss, NoneWhereThereIsNoTransferFunction) {
  DesignState chebyshev;
  chebyshev.responseKind = ResponseKind::Chebyshev;
  chebyshev.parameters.rippleDb = 0;
  EXPECT_FALSE(PrototypeTransferOf(chebyshev));
  EXPECT_FALSE(AllPoleLossDbAt(chebyshev, chebyshev.n(), 2));
  // The selectivity rounds to 1 from n = 16 on at 0.5 dB and 1 dB.
  DesignState elliptic;
  elliptic.responseKind = ResponseKind::Elliptic;
  elliptic.parameters.rippleDb = 0.5;
  elliptic.response.attenuationDb = 1;
  for (int n = 15; n <= 17; ++n) {
    SCOPED_TRACE(n);
    elliptic.parameters.sectionCount = static_cast<std::int16_t>(n);
    EXPECT_EQ(StopbandEdgeOf(elliptic, n).has_value(), PrototypeTransferOf(elliptic).has_value());
  }
  EXPECT_TRUE(StopbandEdgeOf(elliptic, 15));
  EXPECT_FALSE(StopbandEdgeOf(elliptic, 16));
}

// At the threshold: an asked attenuation just above the transfer function's
// loss is not met and just below it is, by the margin of ToleranceDb; an
// elliptic edge is met from the first double at or above the transfer
// function's stopbandOmega on, and not one double below it.
TEST(ResponseLoss, VerdictsAtTheThresholdAgree) {
  for (const ResponseRow& row : kResponseTable) {
    for (const Parameters& p : ParametersOf(row)) {
      for (const int n : {2, 3, 8, 13, 20}) {
        SCOPED_TRACE(Named(row, p, n));
        const DesignState s = StateOf(row.kind, p, n);
        const std::optional<TransferFunction> t = PrototypeTransferOf(s);
        if (!t)
          continue;
        if (t->zeroCount > 0) {
          const Real edge = static_cast<Real>(t->stopbandOmega);
          const Real at = edge >= t->stopbandOmega ? edge : std::nextafter(edge, 2.0 * edge);
          const Real below = std::nextafter(at, 0.0);
          const Real own = p.attenuationDb;
          if (p.cutoffAt == CutoffAt::ResponseEdge) {
            EXPECT_EQ(VerdictOf(s, at, own), MaskVerdict::Met);
            EXPECT_EQ(VerdictOf(s, below, own), MaskVerdict::NotMet);
          }
          EXPECT_EQ(VerdictOf(s, at, std::nextafter(own, 1e9)), MaskVerdict::NotMet);
          continue;
        }
        for (const Real omega : {1.01, 1.3, 3.0}) {
          const Wide loss = t->LossDbAt(omega);
          const Wide margin = 2 * ToleranceDb(row.kind, loss);
          EXPECT_EQ(VerdictOf(s, omega, static_cast<Real>(loss - margin)), MaskVerdict::Met);
          EXPECT_EQ(VerdictOf(s, omega, static_cast<Real>(loss + margin)), MaskVerdict::NotMet);
        }
      }
    }
  }
}

// The elliptic 3.01 dB point from the elliptic functions: the loss of the
// transfer function at its own ripple edge crosses 3.01 dB within a part in
// 1e15 of it (the transition of a high order is so steep that the loss
// itself moves by 1e-10 dB over the last digits of ω), for odd orders and
// the even form alike.
TEST(ResponseLoss, EllipticHalfPowerPointIsWhereTheLossIsThreeDecibels) {
  for (const Real ripple : {0.01, 0.1, 1.0, 3.0}) {
    for (const Real attenuation : {10.0, 60.0, 150.0}) {
      for (int n = 3; n <= 12; ++n) {
        SCOPED_TRACE(std::to_string(ripple) + " dB, " + std::to_string(attenuation) + " dB, n " +
                     std::to_string(n));
        const Parameters p{ripple, attenuation, 0.05, CutoffAt::ResponseEdge};
        const DesignState s = StateOf(ResponseKind::Elliptic, p, n);
        const std::optional<TransferFunction> t = PrototypeTransferOf(s);
        const std::optional<Wide> halfPower = EllipticHalfPowerOmega(AskedOf(s));
        ASSERT_TRUE(t && halfPower);
        EXPECT_LT(t->LossDbAt(*halfPower * (1 - 1e-15L)), kHalfPowerDb);
        EXPECT_GT(t->LossDbAt(*halfPower * (1 + 1e-15L)), kHalfPowerDb);
        EXPECT_GT(*halfPower, 1);
        EXPECT_LT(*halfPower, t->stopbandOmega);
      }
    }
  }
}

}  // namespace
}  // namespace filtr
