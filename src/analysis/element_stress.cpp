#include "analysis/element_stress.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/units.hpp"

namespace filtr {

namespace {

// Geometric samples of a band, and the golden-section steps between the
// neighbours of the worst (each narrows the bracket to 0.618 of itself).
constexpr int kBandSamples = 257;
constexpr int kGoldenSteps = 40;

// A quantity linear in the load's voltage and current: a·V + b·I.
struct Linear {
  Complex a{0};
  Complex b{0};
};

Linear operator*(Complex k, const Linear& x) {
  return {k * x.a, k * x.b};
}
Linear operator+(const Linear& x, const Linear& y) {
  return {x.a + y.a, x.b + y.b};
}

struct ElementLinear {
  Linear volts;
  Linear amps;
};

// Every element's voltage and current at one frequency, and the EMF that
// drives them, linear in the load's voltage and current.
struct Walk {
  std::array<ElementLinear, kMaxLadderElements> elements{};
  int count = 0;
  Linear emf;
};

// The arms of a branch: each arm's impedance, how many elements it has, and
// the branch's own impedance and admittance.
struct Arms {
  std::array<Complex, kMaxBranchElements> elementOhms{};
  std::array<Complex, kMaxBranchElements> armOhms{};
  std::array<int, kMaxBranchElements> armSize{};
  Complex branchOhms{0};
  Complex branchSiemens{0};
};

Arms ArmsOf(const LadderBranch& b, const ElementModels& models, Real omega) {
  Arms arms;
  const auto elements = b.elements();
  // Each arm's sum in the sense its elements join (admittances of elements
  // in parallel, impedances in series), or its one element's impedance.
  std::array<Complex, kMaxBranchElements> sum{};
  std::array<Complex, kMaxBranchElements> alone{};
  for (std::size_t k = 0; k < elements.size(); ++k) {
    const LadderElement& e = elements[k];
    const Complex z = ElementImpedance(e, models.Of(e), omega).value;
    arms.elementOhms[k] = z;
    alone[e.arm] = z;
    ++arms.armSize[e.arm];
    sum[e.arm] += b.join == ArmJoin::Series ? Complex(1) / z : z;
  }
  for (int a = 0; a < b.ArmCount(); ++a) {
    if (arms.armSize[a] == 1)
      arms.armOhms[a] = alone[a];  // a direct connection stays 0 ohm
    else
      arms.armOhms[a] = b.join == ArmJoin::Series ? Complex(1) / sum[a] : sum[a];
    if (b.join == ArmJoin::Series)
      arms.branchOhms += arms.armOhms[a];
    else
      arms.branchSiemens += Complex(1) / arms.armOhms[a];
  }
  if (b.join == ArmJoin::Series)
    arms.branchSiemens = Complex(1) / arms.branchOhms;
  else
    arms.branchOhms = Complex(1) / arms.branchSiemens;
  return arms;
}

// The branch's elements from its own voltage and current.
void SplitBranch(const LadderBranch& b, const Arms& arms, const Linear& volts, const Linear& amps,
                 Walk& walk) {
  const auto elements = b.elements();
  for (std::size_t k = 0; k < elements.size(); ++k) {
    const int a = elements[k].arm;
    ElementLinear& out = walk.elements[walk.count++];
    if (b.join == ArmJoin::Series) {  // every arm carries the branch's current
      out.volts = arms.armOhms[a] * amps;
      out.amps = arms.armSize[a] == 1 ? amps : (Complex(1) / arms.elementOhms[k]) * out.volts;
    } else {  // every arm has the branch's voltage
      out.amps = (Complex(1) / arms.armOhms[a]) * volts;
      out.volts = arms.armSize[a] == 1 ? volts : arms.elementOhms[k] * out.amps;
    }
  }
}

Walk WalkAt(const LadderNetwork& network, const ElementModels& models, Real hertz) {
  const Real omega = kRadPerSecondPerHertz * hertz;
  Walk walk;
  Linear volts{.a = 1, .b = 0};  // the line's voltage, from the load end
  Linear amps{.a = 0, .b = 1};   // its current towards the load
  for (const LadderBranch& b : network.branches()) {
    const Arms arms = ArmsOf(b, models, omega);
    if (b.placement == BranchPlacement::Series) {
      const Linear across = arms.branchOhms * amps;
      SplitBranch(b, arms, across, amps, walk);
      volts = volts + across;
    } else {
      const Linear through = arms.branchSiemens * volts;
      SplitBranch(b, arms, volts, through, walk);
      amps = amps + through;
    }
  }
  walk.emf = volts + Complex(network.sourceOhms) * amps;
  return walk;
}

// A figure over the emf as a function of the load's reflection Γ:
// (p + q·Γ)/(r + s·Γ).
struct Mobius {
  Complex p, q, r, s;
};

Mobius MobiusOf(const Linear& figure, const Linear& emf, Real loadOhms) {
  return {.p = figure.a * loadOhms + figure.b,
          .q = figure.a * loadOhms - figure.b,
          .r = emf.a * loadOhms + emf.b,
          .s = emf.a * loadOhms - emf.b};
}

struct Largest {
  Real magnitude = 0;
  Real phaseDegrees = 0;
};

// The largest |(p + qΓ)/(r + sΓ)| over |Γ| = ρ: the image of the circle is
// |w − c| = R with c = (r̄p − ρ²s̄q)/D, R² = |c|² − (|p|² − ρ²|q|²)/D and
// D = |r|² − ρ²|s|² (above 0 for a passive ladder and load), and the Γ that
// maps to its farthest point from 0.
Largest LargestOnCircle(const Mobius& m, Real rho) {
  if (rho == 0)
    return {.magnitude = std::abs(m.p / m.r), .phaseDegrees = 0};
  const Real rho2 = rho * rho;
  const Real d = std::norm(m.r) - rho2 * std::norm(m.s);
  const Complex c = (std::conj(m.r) * m.p - rho2 * std::conj(m.s) * m.q) / d;
  const Real radius =
      std::sqrt(std::max(Real(0), std::norm(c) - (std::norm(m.p) - rho2 * std::norm(m.q)) / d));
  const Real centre = std::abs(c);
  const Complex farthest = centre > 0 ? c * ((centre + radius) / centre) : Complex(radius);
  const Complex gamma = (m.p - farthest * m.r) / (farthest * m.s - m.q);
  return {.magnitude = centre + radius, .phaseDegrees = std::arg(gamma) * 180 / std::numbers::pi};
}

bool Finite(Complex z) {
  return std::isfinite(z.real()) && std::isfinite(z.imag());
}

// One element's figure at one frequency: its voltage (peak) or current.
enum class Figure : std::uint8_t { PeakVolts, RmsAmps };

struct Evaluator {
  const LadderNetwork& network;
  const ElementModels& models;
  Real emfVolts = 0;
  Real rho = 0;

  // Every element's two figures at `hertz`, into peaks' `value`s; false
  // when the walk did not stay finite there.
  bool All(Real hertz, std::vector<ElementStress>& out) const {
    const Walk walk = WalkAt(network, models, hertz);
    for (int k = 0; k < walk.count; ++k) {
      const Largest v = Of(walk, k, Figure::PeakVolts);
      const Largest i = Of(walk, k, Figure::RmsAmps);
      if (!std::isfinite(v.magnitude) || !std::isfinite(i.magnitude))
        return false;
      out[k].peakVolts = {.value = v.magnitude, .hertz = hertz, .loadPhaseDegrees = v.phaseDegrees};
      out[k].rmsAmps = {.value = i.magnitude, .hertz = hertz, .loadPhaseDegrees = i.phaseDegrees};
    }
    return true;
  }

  Largest Of(const Walk& walk, int element, Figure figure) const {
    const ElementLinear& e = walk.elements[element];
    const Linear& x = figure == Figure::PeakVolts ? e.volts : e.amps;
    if (!Finite(x.a) || !Finite(x.b) || !Finite(walk.emf.a) || !Finite(walk.emf.b))
      return {.magnitude = std::nan(""), .phaseDegrees = 0};
    Largest largest = LargestOnCircle(MobiusOf(x, walk.emf, network.loadOhms), rho);
    largest.magnitude *= emfVolts * (figure == Figure::PeakVolts ? std::numbers::sqrt2 : 1);
    return largest;
  }

  StressPeak One(Real hertz, int element, Figure figure) const {
    const Largest l = Of(WalkAt(network, models, hertz), element, figure);
    return {.value = l.magnitude, .hertz = hertz, .loadPhaseDegrees = l.phaseDegrees};
  }
};

StressPeak& PeakOf(ElementStress& s, Figure figure) {
  return figure == Figure::PeakVolts ? s.peakVolts : s.rmsAmps;
}

// The largest of one figure between two frequencies, by golden sections on
// the logarithm of the frequency; `best` is the largest known so far.
StressPeak Refine(const Evaluator& at, int element, Figure figure, Real lowHz, Real highHz,
                  StressPeak best) {
  const Real g = (std::sqrt(Real(5)) - 1) / 2;
  Real a = std::log(lowHz), b = std::log(highHz);
  Real x1 = b - g * (b - a), x2 = a + g * (b - a);
  StressPeak f1 = at.One(std::exp(x1), element, figure);
  StressPeak f2 = at.One(std::exp(x2), element, figure);
  for (int step = 0; step < kGoldenSteps; ++step) {
    if (!(f1.value <= f2.value)) {  // a NaN at x2 narrows towards x1
      b = x2, x2 = x1, f2 = f1;
      x1 = b - g * (b - a);
      f1 = at.One(std::exp(x1), element, figure);
    } else {
      a = x1, x1 = x2, f1 = f2;
      x2 = a + g * (b - a);
      f2 = at.One(std::exp(x2), element, figure);
    }
  }
  for (const StressPeak& f : {f1, f2})
    if (f.value > best.value)
      best = f;
  return best;
}

// The worst of each element over one span, into `worst` where it is worse.
void ScanSpan(const Evaluator& at, FrequencySpan span, std::vector<ElementStress>& worst) {
  const int samples = span.lowHz == span.highHz ? 1 : kBandSamples;
  std::vector<Real> hertz(samples);
  for (int i = 0; i < samples; ++i) {
    const Real t = samples == 1 ? 0 : static_cast<Real>(i) / (samples - 1);
    hertz[i] = span.lowHz * std::pow(span.highHz / span.lowHz, t);
  }
  std::vector<ElementStress> point = worst;
  // The worst sample of each element and figure, by index.
  std::vector<std::array<int, 2>> where(worst.size(), {-1, -1});
  std::vector<ElementStress> best(worst.size());
  for (int i = 0; i < samples; ++i) {
    if (!at.All(hertz[i], point))
      continue;
    for (std::size_t k = 0; k < point.size(); ++k) {
      for (const Figure f : {Figure::PeakVolts, Figure::RmsAmps}) {
        if (PeakOf(point[k], f).value > PeakOf(best[k], f).value || where[k][int(f)] < 0) {
          PeakOf(best[k], f) = PeakOf(point[k], f);
          where[k][int(f)] = i;
        }
      }
    }
  }
  for (std::size_t k = 0; k < worst.size(); ++k) {
    for (const Figure f : {Figure::PeakVolts, Figure::RmsAmps}) {
      const int i = where[k][int(f)];
      if (i < 0)
        continue;
      StressPeak peak = PeakOf(best[k], f);
      if (samples > 1) {
        peak = Refine(at, static_cast<int>(k), f, hertz[std::max(i - 1, 0)],
                      hertz[std::min(i + 1, samples - 1)], peak);
      }
      if (peak.value > PeakOf(worst[k], f).value)
        PeakOf(worst[k], f) = peak;
    }
  }
}

bool UsableSource(const LadderNetwork& network) {
  return network.sourceOhms > 0 && std::isfinite(network.sourceOhms) && network.loadOhms > 0 &&
         std::isfinite(network.loadOhms);
}

std::vector<ElementStress> ElementsOf(const LadderNetwork& network) {
  std::vector<ElementStress> out;
  for (const LadderBranch& b : network.branches())
    for (const LadderElement& e : b.elements())
      out.push_back({.kind = e.kind, .number = e.number, .peakVolts = {}, .rmsAmps = {}});
  return out;
}

}  // namespace

std::vector<ElementStress> WorstStress(const LadderNetwork& network, const ElementModels& models,
                                       const StressDrive& drive,
                                       std::span<const FrequencySpan> spans) {
  if (!UsableSource(network))
    return {};
  const Evaluator at{.network = network,
                     .models = models,
                     .emfVolts = EmfOfPower(drive.availableWatts, network.sourceOhms),
                     .rho = ReflectionOfVswr(drive.vswr)};
  std::vector<ElementStress> worst = ElementsOf(network);
  for (FrequencySpan span : spans) {
    span.lowHz = std::max(span.lowHz, models.lowestHertz());
    span.highHz = std::min(span.highHz, models.highestHertz());
    if (span.lowHz > 0 && span.lowHz <= span.highHz && std::isfinite(span.highHz))
      ScanSpan(at, span, worst);
  }
  return worst;
}

std::vector<ElementPhasor> ElementPhasors(const LadderNetwork& network, const ElementModels& models,
                                          Real availableWatts, Real hertz, Complex loadReflection) {
  if (!UsableSource(network))
    return {};
  const Walk walk = WalkAt(network, models, hertz);
  const Real emf = EmfOfPower(availableWatts, network.sourceOhms);
  const auto ratio = [&](const Linear& x) {
    const Mobius m = MobiusOf(x, walk.emf, network.loadOhms);
    return emf * (m.p + m.q * loadReflection) / (m.r + m.s * loadReflection);
  };
  std::vector<ElementPhasor> out;
  int k = 0;
  for (const LadderBranch& b : network.branches()) {
    for (const LadderElement& e : b.elements()) {
      const ElementLinear& x = walk.elements[k++];
      out.push_back(
          {.kind = e.kind, .number = e.number, .volts = ratio(x.volts), .amps = ratio(x.amps)});
    }
  }
  return out;
}

}  // namespace filtr
