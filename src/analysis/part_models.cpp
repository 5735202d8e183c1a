#include "analysis/part_models.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/units.hpp"

namespace filtr {

namespace {

// The loss of an ideal element: a Q of 10^16 (ladder_response.cpp).
constexpr Real kIdealLossTangent = 1e-16;

// The series resistance the law gives at ω, and ω times its slope, for a
// part whose Q at f0 comes from the resistance `atReference` there.
struct Resistance {
  Real ohms = 0;
  Real timesSlope = 0;
};

Resistance LawResistance(const PartModel& m, Real atReference, Real omega) {
  if (m.law == QLaw::Resistance)
    return {atReference, 0};
  const Real ohms = atReference * std::sqrt(omega / (kRadPerSecondPerHertz * m.qHertz));
  return {ohms, ohms / 2};
}

bool ConstantLoss(const PartModel& m) {
  return m.law == QLaw::Constant || std::isinf(m.q);
}

Real LossTangent(Real q) {
  return std::isinf(q) ? kIdealLossTangent : 1 / q;
}

// Z = R + jωL, its slope term T = ω·dZ/dω.
Immittance Winding(const LadderElement& e, const PartModel& m, Real omega) {
  const Complex reactance(0, omega * e.value);
  if (ConstantLoss(m)) {
    const Complex z = omega * e.value * Complex(LossTangent(m.q), 1);
    return {z, z};
  }
  const Resistance r = LawResistance(m, ReferenceResistance(e, m), omega);
  return {r.ohms + reactance, r.timesSlope + reactance};
}

Immittance Inductor(const LadderElement& e, const PartModel& m, Real omega) {
  const Immittance winding = Winding(e, m, omega);
  if (std::isinf(m.selfResonanceHertz))
    return winding;
  // Y = 1/Zw + jω·Cp, Z = 1/Y.
  const Complex shunt(0, omega * ParasiticValue(e, m));
  const Complex perWinding = 1.0 / winding.value;
  const Complex y = perWinding + shunt;
  const Complex ty = -winding.timesSlope * perWinding * perWinding + shunt;
  const Complex z = 1.0 / y;
  return {z, -ty * z * z};
}

Immittance Capacitor(const LadderElement& e, const PartModel& m, Real omega) {
  Immittance c;
  const Real farads = e.value;
  const Real magnitude = std::abs(farads);
  if (ConstantLoss(m)) {
    // Z = 1/(ω·(|C|/Q + jC)): T = −Z.
    c.value = 1.0 / (omega * Complex(magnitude * LossTangent(m.q), farads));
    c.timesSlope = -c.value;
  } else {
    const Resistance r = LawResistance(m, ReferenceResistance(e, m), omega);
    const Complex reactance = 1.0 / Complex(0, omega * farads);
    c = {r.ohms + reactance, r.timesSlope - reactance};
  }
  if (!std::isinf(m.selfResonanceHertz)) {
    const Complex lead(0, omega * ParasiticValue(e, m));
    c.value += lead;
    c.timesSlope += lead;
  }
  return c;
}

}  // namespace

Real ReferenceResistance(const LadderElement& e, const PartModel& m) {
  const Real omega0 = kRadPerSecondPerHertz * m.qHertz;
  if (e.kind == ElementKind::Inductor)
    return omega0 * e.value / m.q;
  return 1 / (omega0 * std::abs(e.value) * m.q);
}

Real ParasiticValue(const LadderElement& e, const PartModel& m) {
  if (std::isinf(m.selfResonanceHertz))
    return 0;
  const Real ws = kRadPerSecondPerHertz * m.selfResonanceHertz;
  return 1 / (ws * ws * std::abs(e.value));
}

Immittance ElementImpedance(const LadderElement& element, const PartModel& model, Real omega) {
  if (model.measured)
    return model.measured->ImpedanceAt(omega);
  if (element.kind == ElementKind::Inductor)
    return Inductor(element, model, omega);
  if (std::isinf(element.value))
    return {Complex(0), Complex(0)};
  return Capacitor(element, model, omega);
}

ElementModels::ElementModels(QualityFactors quality) {
  inductors_.q = quality.inductorQ;
  capacitors_.q = quality.capacitorQ;
}

ElementModels::ElementModels(const PartModel& inductors, const PartModel& capacitors)
    : inductors_(inductors), capacitors_(capacitors) {}

void ElementModels::Set(ElementKind kind, int number, const PartModel& model) {
  for (Own& o : own_) {
    if (o.kind == kind && o.number == number) {
      o.model = model;
      return;
    }
  }
  own_.push_back({kind, number, model});
}

const PartModel& ElementModels::Of(const LadderElement& element) const {
  for (const Own& o : own_) {
    if (o.kind == element.kind && o.number == element.number)
      return o.model;
  }
  return element.kind == ElementKind::Inductor ? inductors_ : capacitors_;
}

namespace {

template <typename Visit>
void ForEachMeasured(const ElementModels& models, Visit visit) {
  for (const PartModel* m : {&models.inductors(), &models.capacitors()})
    if (m->measured)
      visit(*m->measured);
  for (const ElementModels::Own& o : models.own())
    if (o.model.measured)
      visit(*o.model.measured);
}

}  // namespace

Real ElementModels::lowestHertz() const {
  Real lowest = 0;
  ForEachMeasured(*this, [&](const MeasuredPart& p) { lowest = std::max(lowest, p.lowHertz()); });
  return lowest;
}

Real ElementModels::highestHertz() const {
  Real highest = std::numeric_limits<Real>::infinity();
  ForEachMeasured(*this,
                  [&](const MeasuredPart& p) { highest = std::min(highest, p.highHertz()); });
  return highest;
}

const MeasuredPart* ElementModels::AnyMeasured() const {
  const MeasuredPart* first = nullptr;
  ForEachMeasured(*this, [&](const MeasuredPart& p) {
    if (first == nullptr)
      first = &p;
  });
  return first;
}

}  // namespace filtr
