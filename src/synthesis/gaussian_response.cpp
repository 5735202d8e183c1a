// Gaussian: |S21(jω)|² = 1 / Σ_{k=0..n} x^k / k! with x = a·ω², the first
// n + 1 terms of exp(x). The scale a only sets the frequency scale, which the
// half-power normalisation replaces, so a = 1 here.
#include <vector>

#include "synthesis/all_pole_normalisation.hpp"
#include "synthesis/responses.hpp"

namespace filtr {

namespace {

WidePolynomial TruncatedExponential(int n) {
  std::vector<Wide> c(n + 1);
  c[0] = 1;
  for (int k = 1; k <= n; ++k)
    c[k] = c[k - 1] / k;
  return WidePolynomial(std::move(c));
}

}  // namespace

TransferFunction GaussianTransfer(const AskedResponse& asked) {
  if (asked.n < 1 || asked.n > kMaxSections)
    return {};
  return AllPoleTransfer(PolesOfSquaredMagnitude(TruncatedExponential(asked.n)));
}

WidePolynomial GaussianPowerDenominator(int n) {
  return TruncatedExponential(n);
}

}  // namespace filtr
