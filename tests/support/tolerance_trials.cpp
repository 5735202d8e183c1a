#include "tolerance_trials.hpp"

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace filtr::testing {

namespace {

using Complex = std::complex<double>;

// The impedance of an inductor and the admittance of a capacitor at ω, each
// with its loss.
Complex InductorZ(double nanohenries, double omega, const ElementQs& qs) {
  const double reactance = omega * nanohenries * 1e-9;
  return {reactance / qs.inductorQ, reactance};
}

Complex CapacitorY(double picofarads, double omega, const ElementQs& qs) {
  const double susceptance = omega * picofarads * 1e-12;
  return {std::abs(susceptance) / qs.capacitorQ, susceptance};
}

// The impedance of a series branch, or the admittance of a shunt branch.
Complex Immittance(const Branch& b, double omega, const ElementQs& qs) {
  const bool series = b.placement == Branch::Placement::Series;
  const Complex zl = InductorZ(b.nanohenries, omega, qs);
  const Complex yc = CapacitorY(b.picofarads, omega, qs);
  switch (b.circuit) {
    case Branch::Circuit::Inductor:
      return series ? zl : 1.0 / zl;
    case Branch::Circuit::Capacitor:
      return series ? 1.0 / yc : yc;
    case Branch::Circuit::Resonator:
      return series ? zl + 1.0 / yc : yc + 1.0 / zl;
  }
  return {};
}

bool HasInductor(const Branch& b) {
  return b.circuit != Branch::Circuit::Capacitor;
}
bool HasCapacitor(const Branch& b) {
  return b.circuit != Branch::Circuit::Inductor;
}

// Factors 1 ± percent from the top 53 bits of each number of the engine, the
// k-th of a trial with the k-th element's percent if it has one.
class Draws {
 public:
  explicit Draws(const Trials& trials) : trials_(trials), engine_(trials.seed) {}

  void StartTrial() { element_ = 0; }

  double Next() {
    const std::size_t k = element_++;
    const double percent =
        k < trials_.elementPercent.size() ? trials_.elementPercent[k] : trials_.percent;
    const double unit = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    return 1 + percent / 100 * (2 * unit - 1);
  }

 private:
  const Trials& trials_;
  std::size_t element_ = 0;
  std::mt19937_64 engine_;
};

TrialLadder Drawn(const TrialLadder& nominal, Draws& draws) {
  TrialLadder ladder = nominal;
  draws.StartTrial();
  for (auto b = ladder.chain.rbegin(); b != ladder.chain.rend(); ++b) {
    if (HasInductor(*b))
      b->nanohenries *= draws.Next();
    if (HasCapacitor(*b))
      b->picofarads *= draws.Next();
  }
  return ladder;
}

bool MeetsMask(const TrialLadder& ladder, const MaskProbes& mask) {
  for (const double hertz : mask.passbandHertz) {
    if (LossyTransducerLossDb(ladder, hertz) > mask.maxPassbandLossDb)
      return false;
  }
  return LossyTransducerLossDb(ladder, mask.stopbandHertz) >= mask.minStopbandDb;
}

}  // namespace

double LossyTransducerLossDb(const TrialLadder& ladder, double hertz) {
  const double omega = 2 * std::numbers::pi * hertz;
  Complex a = 1, b = 0, c = 0, d = 1;
  for (const Branch& branch : ladder.chain) {
    const Complex x = Immittance(branch, omega, ladder.qs);
    if (branch.placement == Branch::Placement::Series) {
      b += a * x;
      d += c * x;
    } else {
      a += b * x;
      c += d * x;
    }
  }
  const double rs = ladder.sourceOhms;
  const double rl = ladder.loadOhms;
  const Complex denominator = a * rl + b + c * rs * rl + d * rs;
  return -10 * std::log10(4 * rs * rl / std::norm(denominator));
}

std::vector<double> PassbandProbes(double startMHz, double stopMHz, int points, double lowHz,
                                   double highHz) {
  std::vector<double> probes;
  for (int i = 0; i < points; ++i) {
    const double t = static_cast<double>(i) / (points - 1);
    const double hertz = (startMHz + (stopMHz - startMHz) * t) * 1e6;
    if (hertz >= lowHz && hertz <= highHz)
      probes.push_back(hertz);
  }
  for (const double edge : {lowHz, highHz}) {
    if (edge > 0 && std::isfinite(edge))
      probes.push_back(edge);
  }
  return probes;
}

int TrialsMeetingMask(const TrialLadder& nominal, const Trials& trials, const MaskProbes& mask) {
  Draws draws(trials);
  int met = 0;
  for (int i = 0; i < trials.count; ++i)
    met += MeetsMask(Drawn(nominal, draws), mask) ? 1 : 0;
  return met;
}

}  // namespace filtr::testing
