// The ladder's records: its elements in henries and farads under the
// report's names, and its branches from the load end.
#include "outputs/ladder_records.hpp"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "model/element_name.hpp"
#include "python/record_fields.hpp"
#include "python/records.hpp"

namespace filtr {

namespace py = pybind11;

namespace {

void BindElement(py::module_& m) {
  py::class_<LadderElement> c(m, "Element",
                              "An inductor or a capacitor of a ladder, under the report's name.");
  DefineFields(c, ElementFields());
  c.def("__repr__", [](const LadderElement& e) {
    return py::str("Element({!r}, {!r} {})")
        .format(ElementName(e), e.value, e.kind == ElementKind::Inductor ? "H" : "F");
  });
}

std::vector<LadderElement> ElementsOf(const LadderBranch& b) {
  return {b.elements().begin(), b.elements().end()};
}

void BindBranch(py::module_& m) {
  py::class_<LadderBranch> c(m, "Branch",
                             "A branch of a ladder: its arms joined in series or in parallel, "
                             "the elements of one arm the other way.");
  DefineFields(c, BranchFields(), [](auto& c, const ResultField<LadderBranch>& f) {
    c.def_property_readonly("elements", &ElementsOf, f.doc.data());
  });
  c.def("__repr__", &RecordRepr);
}

}  // namespace

void BindLadderRecords(py::module_& m) {
  BindElement(m);
  BindBranch(m);
}

}  // namespace filtr
