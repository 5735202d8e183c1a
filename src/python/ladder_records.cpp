// The ladder's records: its elements in henries and farads under the
// report's names, and its branches from the load end.
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "model/element_name.hpp"
#include "python/records.hpp"

namespace filtr {

namespace py = pybind11;

namespace {

const char* KindName(ElementKind kind) {
  switch (kind) {
    case ElementKind::Inductor:
      return "inductor";
    case ElementKind::Capacitor:
      return "capacitor";
    case ElementKind::Coupling:
      break;
  }
  return "coupling";
}

void BindElement(py::module_& m) {
  py::class_<LadderElement>(m, "Element",
                            "An inductor or a capacitor of a ladder, under the report's name.")
      .def_property_readonly(
          "name", [](const LadderElement& e) { return ElementName(e); },
          "the report's name: L1, C2, Cs3 (a coupling capacitor)")
      .def_property_readonly(
          "kind", [](const LadderElement& e) { return KindName(e.kind); },
          "'inductor', 'capacitor' or 'coupling' (a capacitor between resonators)")
      .def_readonly("value", &LadderElement::value,
                    "in henries or farads; an infinite coupling is a direct connection")
      .def_property_readonly(
          "unit",
          [](const LadderElement& e) { return e.kind == ElementKind::Inductor ? "H" : "F"; },
          "'H' or 'F'")
      .def_readonly("number", &LadderElement::number, "k of Lk, Ck or Csk")
      .def_readonly("arm", &LadderElement::arm, "the arm of its branch, from 0")
      .def("__repr__", [](const LadderElement& e) {
        return py::str("Element({!r}, {!r} {})")
            .format(ElementName(e), e.value, e.kind == ElementKind::Inductor ? "H" : "F");
      });
}

std::vector<LadderElement> ElementsOf(const LadderBranch& b) {
  return {b.elements().begin(), b.elements().end()};
}

void BindBranch(py::module_& m) {
  py::class_<LadderBranch>(m, "Branch",
                           "A branch of a ladder: its arms joined in series or in parallel, the "
                           "elements of one arm the other way.")
      .def_property_readonly(
          "placement",
          [](const LadderBranch& b) {
            return b.placement == BranchPlacement::Series ? "series" : "shunt";
          },
          "'series' (in the line) or 'shunt' (to ground)")
      .def_property_readonly(
          "arms_joined",
          [](const LadderBranch& b) { return b.join == ArmJoin::Series ? "series" : "parallel"; },
          "'series' or 'parallel'")
      .def_property_readonly("elements", &ElementsOf, "its elements, list of Element")
      .def("__repr__", &RecordRepr);
}

}  // namespace

void BindLadderRecords(py::module_& m) {
  BindElement(m);
  BindBranch(m);
}

}  // namespace filtr
