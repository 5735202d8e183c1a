// The classes Design and Variant of the Python module, and filtr.design().
//
// A Design is a BoundDesign with the options it was made from, which its
// methods change (snap, tolerance, with_options) into another design: the
// command's options are given once each, so a method that sets one anew
// makes the design again with the options merged; the GIL is released while
// it is made. A Variant is one ladder of a design; it keeps its design alive.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <memory>
#include <optional>

#include "python/bound_design.hpp"
#include "python/design_options.hpp"

namespace filtr {

struct PyDesign {
  DesignOptions options;
  BoundDesign bound;
  // A ladder of one's own values (filtr.analyse) in place of the designed
  // variants; kept through the design's changes.
  std::optional<LadderNetwork> ladder;
};

struct PyVariant {
  std::shared_ptr<const PyDesign> design;
  std::size_t index = 0;

  const VariantAnalysis& analysis() const { return design->bound.analysis().variants()[index]; }
  // Null when the design was analysed as built for no variant.
  const VariantBuild* build() const {
    const auto builds = design->bound.build().variants();
    return index < builds.size() ? &builds[index] : nullptr;
  }
};

// The ladder an output of the design shows, 'built' or 'designed', read as
// the command's --ladder; another text raises ValueError.
LadderChoice LadderChoiceOf(const PyDesign& design, const pybind11::handle& ladder);

// The design of these options (analysing `ladder` when given); a refused one
// throws (bound_design.hpp).
std::shared_ptr<PyDesign> MakeDesign(DesignOptions options,
                                     std::optional<LadderNetwork> ladder = std::nullopt);

using Design = std::shared_ptr<PyDesign>;

void BindDesign(pybind11::module_& m);
// ThreePort, Arm and Absorber (three_port_binding.cpp).
void BindThreePort(pybind11::module_& m);
// filtr.design() of a three-port kind: its ThreePort, the request's warnings
// given `stackLevel` frames up.
pybind11::object MakeThreePort(DesignOptions options, const ParseOutcome& parsed, int stackLevel);
void BindVariant(pybind11::module_& m);
// Design.fit(), Variant.fit() and the records of a fit (Fit, FittedElement, FittedQ,
// PartChange, PartEdit).
void BindFit(pybind11::module_& m, pybind11::class_<PyDesign, Design>& design,
             pybind11::class_<PyVariant>& variant);

}  // namespace filtr
