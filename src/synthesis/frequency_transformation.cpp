#include "synthesis/frequency_transformation.hpp"

#include <cmath>

#include "base/units.hpp"

namespace filtr {

namespace {

// The image of one prototype element: one element, or a resonator joined in
// series or in parallel.
struct Image {
  LadderElement first;
  LadderElement second;
  int count = 1;
  ArmJoin join = ArmJoin::Series;
};

LadderElement Inductor(Real henries) {
  return {.kind = ElementKind::Inductor, .value = henries};
}

LadderElement Capacitor(Real farads) {
  return {.kind = ElementKind::Capacitor, .value = farads};
}

Image ImageOf(const LadderElement& e, const KindScaling& k, Real ohms) {
  const bool inductor = e.kind == ElementKind::Inductor;
  const Real g = e.value;
  const Real w0 = k.omega, b = k.bandwidthOmega;
  switch (k.kind) {
    case FilterKind::LowPass:
      return {.first = inductor ? Inductor(g * ohms / w0) : Capacitor(g / (ohms * w0)),
              .second = {}};
    case FilterKind::HighPass:
      return {.first = inductor ? Capacitor(1 / (w0 * ohms * g)) : Inductor(ohms / (w0 * g)),
              .second = {}};
    case FilterKind::BandStop:
      if (inductor) {
        const Real c = 1 / (ohms * g * b);
        return {.first = Inductor(1 / (w0 * w0 * c)),
                .second = Capacitor(c),
                .count = 2,
                .join = ArmJoin::Parallel};
      } else {
        const Real l = ohms / (g * b);
        return {.first = Inductor(l),
                .second = Capacitor(1 / (w0 * w0 * l)),
                .count = 2,
                .join = ArmJoin::Series};
      }
    default:
      if (inductor) {
        const Real l = g * ohms / b;
        return {.first = Inductor(l),
                .second = Capacitor(1 / (w0 * w0 * l)),
                .count = 2,
                .join = ArmJoin::Series};
      } else {
        const Real c = g / (ohms * b);
        return {.first = Inductor(1 / (w0 * w0 * c)),
                .second = Capacitor(c),
                .count = 2,
                .join = ArmJoin::Parallel};
      }
  }
}

// The branch's image. Every prototype element is alone in its arm. A lone
// element's branch becomes its image, joined as the image is; in a branch of
// two arms, an image joined as the arms are adds an arm, one joined the other
// way fills its element's arm.
LadderBranch BranchImage(const LadderBranch& b, const KindScaling& k, Real ohms) {
  LadderBranch out{.placement = b.placement, .join = b.join};
  int arm = 0;
  for (const LadderElement& e : b.elements()) {
    Image image = ImageOf(e, k, ohms);
    image.first.arm = arm++;
    out.Add(image.first);
    if (image.count == 1)
      continue;
    if (b.count == 1)
      out.join = image.join;
    image.second.arm = image.join == out.join ? arm++ : image.first.arm;
    out.Add(image.second);
  }
  return out;
}

}  // namespace

LadderNetwork TransformPrototype(const LadderNetwork& prototype, const KindScaling& scaling) {
  const Real ohms = scaling.loadOhms / prototype.loadOhms;
  LadderNetwork out;
  out.loadOhms = scaling.loadOhms;
  out.sourceOhms = prototype.sourceOhms * ohms;
  int inductors = 0, capacitors = 0;
  for (const LadderBranch& b : prototype.branches()) {
    LadderBranch image = BranchImage(b, scaling, ohms);
    for (LadderElement& e : image.elements())
      e.number = e.kind == ElementKind::Inductor ? ++inductors : ++capacitors;
    out.Add(image);
  }
  return out;
}

Real HertzOfPrototypeOmega(const DesignState& state, Real omega, FrequencySide side) {
  const DesignParameters& p = state.parameters;
  const Real cutoff = p.cutoffMHz * kHertzPerMHz;
  const Real centre = std::sqrt(p.lowerEdgeMHz * p.upperEdgeMHz) * kHertzPerMHz;
  const Real bandwidth = (p.upperEdgeMHz - p.lowerEdgeMHz) * kHertzPerMHz / centre;
  // f/f0 − f0/f = x·b, solved for the root on the side's half.
  const auto image = [&](Real x) {
    const Real half = (side == FrequencySide::Upper ? x : -x) * bandwidth / 2;
    return centre * (std::sqrt(1 + half * half) + half);
  };
  switch (state.filterKind) {
    case FilterKind::LowPass:
      return cutoff * omega;
    case FilterKind::HighPass:
      return cutoff / omega;
    case FilterKind::BandStop:
      return image(1 / omega);
    default:
      return image(omega);
  }
}

}  // namespace filtr
