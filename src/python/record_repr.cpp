// The repr of a record: its class and every property with its value.
#include <string>

#include "python/records.hpp"

namespace filtr {

namespace py = pybind11;

py::str RecordRepr(const py::object& record) {
  const py::handle type = py::type::handle_of(record);
  const py::object property = py::module_::import("builtins").attr("property");
  std::string text = py::str(type.attr("__name__"));
  text += '(';
  const char* separator = "";
  for (const auto& [name, member] : py::dict(type.attr("__dict__"))) {
    if (!py::isinstance(member, property))
      continue;
    text += separator;
    text += py::str(name);
    text += '=';
    text += py::repr(record.attr(name));
    separator = ", ";
  }
  return py::str(text + ')');
}

}  // namespace filtr
