// filtr._filtr, the extension of the Python package filtr (python/filtr):
// the design of `filtr design` from keyword arguments, its results and its
// response. The package re-exports it and adds what reads better in Python.
#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

#include "design/design_request.hpp"
#include "python/design_binding.hpp"
#include "python/records.hpp"
#include "python/swept_response.hpp"

PYBIND11_MODULE(_filtr, m) {
  namespace py = pybind11;
  m.doc() = "The design of `filtr design`, its results and its response.";
  m.attr("OptionWarning") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "filtr.OptionWarning", "An entered value that the design does not read.", PyExc_UserWarning,
      nullptr));
  filtr::BindLadderRecords(m);
  filtr::BindFigureRecords(m);
  filtr::BindBuildRecords(m);
  filtr::BindSweptResponse(m);
  filtr::BindVariant(m);
  filtr::BindThreePort(m);
  filtr::BindDesign(m);
  // "filtr 0.1.0": the version of the program the module is built with.
  const std::string_view line = filtr::VersionLine();
  m.attr("__version__") = std::string(line.substr(line.find(' ') + 1));
}
