// The models of the parts a ladder is built of, as the analysis and the SPICE
// export evaluate them at each angular frequency ω.
//
// An inductor L is its inductance in series with its winding resistance R,
// the two shunted by its self-capacitance Cp = 1/(ωs²·L) when it has a
// self-resonance ωs. A capacitor C is its capacitance with its loss and, when
// it has a self-resonance, its lead inductance Ls = 1/(ωs²·|C|) in series.
// The loss is a Q at a frequency f0 and a law of how it goes with frequency:
//   Constant      the same Q at every frequency: R = ω·L/Q in series with an
//                 inductor, the conductance ω·|C|/Q across a capacitor (a
//                 dielectric's constant loss tangent); f0 plays no part;
//   Resistance    the series resistance that gives Q at f0, at every
//                 frequency: R = ω0·L/Q (the inductor's Q grows as f), the
//                 capacitor's ESR 1/(ω0·|C|·Q) (its Q falls as 1/f);
//   SquareRoot    that resistance growing as √(f/f0), the skin effect (the
//                 inductor's Q grows as √f).
// An ideal part (an infinite Q) has no resistance whatever its law. Self-
// capacitance and lead inductance are ideal.
//
// A measured part replaces the element's model whole (measured_part.hpp):
// its impedance is the measurement's, whatever value the ladder gives the
// element, so tolerance trials and value changes leave it as measured.
//
// ElementModels are the models of one ladder's elements: one for every
// inductor and one for every capacitor (coupling capacitors included), and
// an element's own where one is set for its name. A QualityFactors is the
// plain case, constant Qs and nothing else.
//
// ElementImpedances works an element out at a block of up to kBlockPoints
// frequencies at once, in separate real and imaginary columns, so that the
// points run side by side on the processor's vector units. It takes the
// same steps as ElementImpedance, so that each point has the same roundings;
// the constants of the element's model come out of BlockModelOf once, and
// the √(ω/ω0) of a square-root law out of LawRoots, once a point for all the
// parts of one f0.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "analysis/measured_part.hpp"
#include "analysis/quality_factors.hpp"
#include "model/ladder_network.hpp"
#include "synthesis/ladder_variant.hpp"

namespace filtr {

enum class QLaw : std::uint8_t { Constant, Resistance, SquareRoot };

inline constexpr Real kNoSelfResonance = std::numeric_limits<Real>::infinity();

struct PartModel {
  Real q = kIdealQ;
  Real qHertz = 0;  // f0 of the Resistance and SquareRoot laws
  QLaw law = QLaw::Constant;
  Real selfResonanceHertz = kNoSelfResonance;
  std::shared_ptr<const MeasuredPart> measured;

  // A constant Q alone, which the analysis takes its fast way.
  bool IsPlain() const {
    return (law == QLaw::Constant || std::isinf(q)) && std::isinf(selfResonanceHertz) && !measured;
  }
};

// The series resistance a Resistance or SquareRoot law keeps from the Q at
// f0: ω0·L/Q for an inductor, 1/(ω0·|C|·Q) for a capacitor (its ESR there).
Real ReferenceResistance(const LadderElement& element, const PartModel& model);

// The parasitic a self-resonance gives the element: an inductor's self-
// capacitance 1/(ωs²·L) in farads, a capacitor's lead inductance
// 1/(ωs²·|C|) in henries; 0 without a self-resonance.
Real ParasiticValue(const LadderElement& element, const PartModel& model);

// The impedance of the element built as `model` at angular frequency ω > 0,
// and ω times its slope over ω. An infinite capacitance (a direct
// connection) is a short.
Immittance ElementImpedance(const LadderElement& element, const PartModel& model, Real omega);

inline constexpr int kBlockPoints = 64;
using BlockColumn = std::array<Real, kBlockPoints>;

// Impedances and ω times their slopes (or admittances and theirs) at the
// points of a block, real and imaginary parts apart.
struct ImmittanceBlock {
  BlockColumn vr, vi, tr, ti;
};

// An element's model with what stays the same at every frequency worked out.
struct BlockModel {
  enum class Form : std::uint8_t { Short, Measured, Inductor, Capacitor };
  Form form = Form::Short;
  QLaw law = QLaw::Constant;  // Constant for an ideal part too
  Real value = 0;             // henries or farads
  // A constant Q's loss tangent 1/Q (times |C| for a capacitor), or the
  // resistance at f0 of the other laws.
  Real loss = 0;
  Real referenceOmega = 0;  // ω0 of a square-root law
  Real parasitic = 0;       // ParasiticValue
  bool selfResonant = false;
  std::shared_ptr<const MeasuredPart> measured;
};

BlockModel BlockModelOf(const LadderElement& element, const PartModel& model);

// √(ω/ω0) at each ω, for a square-root law of reference ω0.
void LawRoots(std::span<const Real> omega, Real referenceOmega, BlockColumn& roots);

// ElementImpedance at each ω of the block (at most kBlockPoints) into out;
// `roots` holds LawRoots of the model's ω0 when its law is the square root.
void ElementImpedances(const BlockModel& model, std::span<const Real> omega,
                       const BlockColumn& roots, ImmittanceBlock& out);

class ElementModels {
 public:
  ElementModels() = default;
  // Constant Qs, no self-resonances.
  ElementModels(QualityFactors quality);  // NOLINT(google-explicit-constructor)
  ElementModels(const PartModel& inductors, const PartModel& capacitors);

  // The element's own model, in place of its kind's.
  void Set(ElementKind kind, int number, const PartModel& model);
  // The kinds' models; an element's own stays.
  void SetInductors(const PartModel& model) { inductors_ = model; }
  void SetCapacitors(const PartModel& model) { capacitors_ = model; }

  const PartModel& Of(const LadderElement& element) const;
  const PartModel& inductors() const { return inductors_; }
  const PartModel& capacitors() const { return capacitors_; }

  struct Own {
    ElementKind kind = ElementKind::Inductor;
    int number = 0;
    PartModel model;
  };
  const std::vector<Own>& own() const { return own_; }
  std::vector<Own>& own() { return own_; }

  // Every model a constant Q, none of its own.
  bool IsPlain() const { return own_.empty() && inductors_.IsPlain() && capacitors_.IsPlain(); }
  // The measured parts' common range of frequencies ([0, ∞] without one).
  Real lowestHertz() const;
  Real highestHertz() const;
  // The first measured part, or null.
  const MeasuredPart* AnyMeasured() const;

 private:
  PartModel inductors_;
  PartModel capacitors_;
  std::vector<Own> own_;
};

// The models of a design's elements, variant by variant: the kinds' models
// are the same for both, an element's own may differ, as the elements of the
// two variants do.
class PartModels {
 public:
  PartModels() = default;
  PartModels(QualityFactors quality)  // NOLINT(google-explicit-constructor)
      : variants_{ElementModels(quality), ElementModels(quality)} {}
  PartModels(const ElementModels& both)  // NOLINT(google-explicit-constructor)
      : variants_{both, both} {}

  const ElementModels& For(Variant v) const { return variants_[Index(v)]; }
  ElementModels& For(Variant v) { return variants_[Index(v)]; }

  // The kinds' Qs, as constant Qs (the loss estimate's).
  QualityFactors quality() const {
    return {.inductorQ = variants_[0].inductors().q, .capacitorQ = variants_[0].capacitors().q};
  }
  bool IsPlain() const { return variants_[0].IsPlain() && variants_[1].IsPlain(); }
  // The range both variants' measured parts are known over.
  Real lowestHertz() const {
    return std::max(variants_[0].lowestHertz(), variants_[1].lowestHertz());
  }
  Real highestHertz() const {
    return std::min(variants_[0].highestHertz(), variants_[1].highestHertz());
  }
  const MeasuredPart* AnyMeasured() const {
    const MeasuredPart* first = variants_[0].AnyMeasured();
    return first != nullptr ? first : variants_[1].AnyMeasured();
  }

 private:
  static std::size_t Index(Variant v) { return v == Variant::Two ? 1 : 0; }
  std::array<ElementModels, 2> variants_{};
};

}  // namespace filtr
