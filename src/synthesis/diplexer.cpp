#include "synthesis/diplexer.hpp"

#include <cmath>
#include <numbers>

#include "synthesis/prototype.hpp"

namespace filtr {

namespace {

// The ripple constant prototype.hpp's Chebyshev routines divide by, against
// the exact 40 / ln 10: their ripple is the entered one times the ratio.
constexpr Real kRoutineRippleDivisor = 17.37;
const Real kExactRippleDivisor = 40 / std::numbers::ln10;

Real Epsilon(Real rippleDb) {
  const Real ripple = rippleDb * kExactRippleDivisor / kRoutineRippleDivisor;
  return std::sqrt(std::pow(10.0, ripple / 10) - 1);
}

// The level of the singly terminated Chebyshev prototype at 0 rad/s, where
// its series inductors pass all and its shunt capacitors nothing: 1, so an
// even n's response is (1 + ε²)/(1 + ε²·Tn(ω)²), its troughs at 1.
Real ChebyshevLevel(int n, Real epsilon) {
  return n % 2 == 0 ? 1 + epsilon * epsilon : 1;
}

// The 3.01 dB frequency of the singly terminated Chebyshev prototype over
// its ripple edge: |H|² is one half where 1 + ε²·Tn(ω)² is twice its level.
Real ChebyshevHalfPowerRatio(int n, Real rippleDb) {
  const Real epsilon = Epsilon(rippleDb);
  const Real t = std::sqrt(2 * ChebyshevLevel(n, epsilon) - 1) / epsilon;
  return std::cosh(std::acosh(t) / n);
}

// The Chebyshev polynomial Tn(x) for x ≥ 0.
Real Chebyshev(int n, Real x) {
  return x <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
}

// The arm of prototype g with its ripple edge at `edge` rad/s, from its far
// port to the common port. g[k] is the k-th element from the far port; the
// element at the common port, g[n], is in series.
LadderNetwork Arm(const PrototypeValues& g, int n, Real edge, Real ohms, bool highpass) {
  LadderNetwork arm;
  arm.loadOhms = ohms;
  arm.sourceOhms = ohms;
  // From the common port, the series elements are every other one from g[n].
  int inductors = 0, capacitors = 0;
  struct Placed {
    BranchPlacement placement;
    LadderElement element;
  };
  std::array<Placed, kMaxSections> fromCommon{};
  for (int i = 0; i < n; ++i) {
    const Real gk = g[n - i];
    const bool series = i % 2 == 0;
    // The lowpass' series inductor and shunt capacitor; the highpass' series
    // capacitor and shunt inductor.
    const bool inductor = series != highpass;
    LadderElement e{.kind = inductor ? ElementKind::Inductor : ElementKind::Capacitor,
                    .value = 0,
                    .number = inductor ? ++inductors : ++capacitors,
                    .arm = 0};
    if (!highpass)
      e.value = inductor ? gk * ohms / edge : gk / (ohms * edge);
    else
      e.value = inductor ? ohms / (gk * edge) : 1 / (gk * ohms * edge);
    fromCommon[static_cast<std::size_t>(i)] = {
        .placement = series ? BranchPlacement::Series : BranchPlacement::Shunt, .element = e};
  }
  for (int i = n - 1; i >= 0; --i) {
    const Placed& p = fromCommon[static_cast<std::size_t>(i)];
    arm.Add(SingleBranch(p.placement, p.element));
  }
  return arm;
}

}  // namespace

Real PrototypePowerTransfer(const DiplexerParameters& parameters, Real omega) {
  if (parameters.response == ResponseKind::Butterworth)
    return 1 / (1 + std::pow(omega, 2 * parameters.n));
  const Real epsilon = Epsilon(parameters.rippleDb);
  const Real t = epsilon * Chebyshev(parameters.n, omega);
  return ChebyshevLevel(parameters.n, epsilon) / (1 + t * t);
}

DiplexerOutcome SynthesizeDiplexer(const DiplexerParameters& parameters) {
  if (parameters.kind == ThreePortKind::BandDiplexer)
    return {.design = std::nullopt,
            .refusal =
                "a band diplexer of two contiguous bandpass channels is not offered: the "
                "bandpass image of the lowpass-highpass pair is a bandpass and a bandstop, and "
                "two channels need a multiplexer synthesis of their own; design each channel "
                "with --kind bandpass, or use --kind diplexer"};
  if (parameters.response != ResponseKind::Butterworth &&
      parameters.response != ResponseKind::Chebyshev)
    return {.design = std::nullopt,
            .refusal =
                "a diplexer's arms are Butterworth or Chebyshev: those have singly "
                "terminated prototypes here; try --response butterworth"};
  DiplexerDesign d;
  d.kind = parameters.kind;
  if (parameters.response == ResponseKind::Butterworth) {
    ButterworthOneSided(parameters.n, d.g);
  } else {
    ChebyshevOneSided(parameters.n, parameters.rippleDb, d.g);
    d.halfPowerRatio = ChebyshevHalfPowerRatio(parameters.n, parameters.rippleDb);
  }
  d.g[static_cast<std::size_t>(parameters.n) + 1] = 0;  // the ideal source's end
  const Real crossover = 2 * std::numbers::pi * parameters.crossoverHertz;
  d.low = Arm(d.g, parameters.n, crossover / d.halfPowerRatio, parameters.ohms, false);
  d.high = Arm(d.g, parameters.n, crossover * d.halfPowerRatio, parameters.ohms, true);
  return {.design = std::move(d), .refusal = {}};
}

}  // namespace filtr
