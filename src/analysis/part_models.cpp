#include "analysis/part_models.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/vector_clones.hpp"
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

BlockModel BlockModelOf(const LadderElement& element, const PartModel& model) {
  BlockModel b;
  if (model.measured) {
    b.form = BlockModel::Form::Measured;
    b.measured = model.measured;
    return b;
  }
  const bool inductor = element.kind == ElementKind::Inductor;
  if (!inductor && std::isinf(element.value))
    return b;
  b.form = inductor ? BlockModel::Form::Inductor : BlockModel::Form::Capacitor;
  b.value = element.value;
  if (ConstantLoss(model)) {
    b.loss = inductor ? LossTangent(model.q) : std::abs(element.value) * LossTangent(model.q);
  } else {
    b.law = model.law;
    b.loss = ReferenceResistance(element, model);
    b.referenceOmega = kRadPerSecondPerHertz * model.qHertz;
  }
  b.selfResonant = !std::isinf(model.selfResonanceHertz);
  b.parasitic = ParasiticValue(element, model);
  return b;
}

void LawRoots(std::span<const Real> omega, Real referenceOmega, BlockColumn& roots) {
  const std::size_t m = omega.size();
  const Real* __restrict w = omega.data();
  for (std::size_t i = 0; i < m; ++i)
    roots[i] = std::sqrt(w[i] / referenceOmega);
}

namespace {

// The block's steps of Inductor() and Capacitor() above, point by point in
// the same order. x/y of complex numbers is taken as
// ((xr·yr + xi·yi) + j(xi·yr − xr·yi))/(yr² + yi²) (-fcx-limited-range), of
// which 1/y leaves (yr − j·yi)/(yr² + yi²) and 1/(j·y) −j·y/y²; the terms
// left out are exact zeros.
void BlockWinding(const BlockModel& b, const Real* __restrict w, const Real* __restrict root,
                  ImmittanceBlock& z, std::size_t m) {
  const Real l = b.value, loss = b.loss;
  switch (b.law) {
    case QLaw::Constant:
      for (std::size_t i = 0; i < m; ++i) {
        const Real x = w[i] * l;
        z.vr[i] = x * loss, z.vi[i] = x, z.tr[i] = x * loss, z.ti[i] = x;
      }
      return;
    case QLaw::Resistance:
      for (std::size_t i = 0; i < m; ++i) {
        const Real x = w[i] * l;
        z.vr[i] = loss, z.vi[i] = x, z.tr[i] = 0, z.ti[i] = x;
      }
      return;
    case QLaw::SquareRoot:
      for (std::size_t i = 0; i < m; ++i) {
        const Real x = w[i] * l, ohms = loss * root[i];
        z.vr[i] = ohms, z.vi[i] = x, z.tr[i] = ohms / 2, z.ti[i] = x;
      }
      return;
  }
}

// Y = 1/Zw + jω·Cp, Z = 1/Y, and their slopes, over the winding's Z.
void BlockSelfCapacitance(Real cp, const Real* __restrict w, ImmittanceBlock& z, std::size_t m) {
  for (std::size_t i = 0; i < m; ++i) {
    const Real shunt = w[i] * cp;
    const Real zr = z.vr[i], zi = z.vi[i], tr = -z.tr[i], ti = -z.ti[i];
    const Real norm = zr * zr + zi * zi;
    const Real wr = zr / norm, wi = -zi / norm;  // 1/Zw
    const Real yr = wr, yi = wi + shunt;
    const Real ur = tr * wr - ti * wi, ui = tr * wi + ti * wr;
    const Real sr = -(ur * wr - ui * wi), si = -(ur * wi + ui * wr + shunt);  // −T of Y
    const Real yNorm = yr * yr + yi * yi;
    const Real vr = yr / yNorm, vi = -yi / yNorm;
    const Real qr = sr * vr - si * vi, qi = sr * vi + si * vr;
    z.vr[i] = vr, z.vi[i] = vi;
    z.tr[i] = qr * vr - qi * vi, z.ti[i] = qr * vi + qi * vr;
  }
}

void BlockCapacitor(const BlockModel& b, const Real* __restrict w, const Real* __restrict root,
                    ImmittanceBlock& z, std::size_t m) {
  const Real c = b.value, loss = b.loss;
  switch (b.law) {
    case QLaw::Constant:
      // Z = 1/(ω·(|C|/Q + jC)): T = −Z.
      for (std::size_t i = 0; i < m; ++i) {
        const Real yr = loss * w[i], yi = c * w[i];
        const Real norm = yr * yr + yi * yi;
        const Real zr = yr / norm, zi = -yi / norm;
        z.vr[i] = zr, z.vi[i] = zi, z.tr[i] = -zr, z.ti[i] = -zi;
      }
      return;
    case QLaw::Resistance:
      for (std::size_t i = 0; i < m; ++i) {
        const Real y = w[i] * c, x = y / (y * y);
        z.vr[i] = loss, z.vi[i] = -x, z.tr[i] = 0, z.ti[i] = x;
      }
      return;
    case QLaw::SquareRoot:
      for (std::size_t i = 0; i < m; ++i) {
        const Real y = w[i] * c, x = y / (y * y), ohms = loss * root[i];
        z.vr[i] = ohms, z.vi[i] = -x, z.tr[i] = ohms / 2, z.ti[i] = x;
      }
      return;
  }
}

void BlockLead(Real ls, const Real* __restrict w, ImmittanceBlock& z, std::size_t m) {
  for (std::size_t i = 0; i < m; ++i) {
    const Real lead = w[i] * ls;
    z.vi[i] += lead, z.ti[i] += lead;
  }
}

}  // namespace

// Each step inlined into the processor's build of it.
FILTR_VECTOR_CLONES [[gnu::flatten]] void ElementImpedances(const BlockModel& model,
                                                            std::span<const Real> omega,
                                                            const BlockColumn& roots,
                                                            ImmittanceBlock& out) {
  const std::size_t m = omega.size();
  const Real* const w = omega.data();
  switch (model.form) {
    case BlockModel::Form::Short:
      for (std::size_t i = 0; i < m; ++i)
        out.vr[i] = 0, out.vi[i] = 0, out.tr[i] = 0, out.ti[i] = 0;
      return;
    case BlockModel::Form::Measured:
      for (std::size_t i = 0; i < m; ++i) {
        const Immittance z = model.measured->ImpedanceAt(w[i]);
        out.vr[i] = z.value.real(), out.vi[i] = z.value.imag();
        out.tr[i] = z.timesSlope.real(), out.ti[i] = z.timesSlope.imag();
      }
      return;
    case BlockModel::Form::Inductor:
      BlockWinding(model, w, roots.data(), out, m);
      if (model.selfResonant)
        BlockSelfCapacitance(model.parasitic, w, out, m);
      return;
    case BlockModel::Form::Capacitor:
      BlockCapacitor(model, w, roots.data(), out, m);
      if (model.selfResonant)
        BlockLead(model.parasitic, w, out, m);
      return;
  }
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
