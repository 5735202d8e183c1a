// The attributes of a Python record from the description of its fields
// (outputs/result_fields.hpp): each scalar field a read-only property in SI
// units (a frequency in Hz), None where the field is null or absent; each
// composite defined by the caller at its place, so that the attributes keep
// the table's order (which __repr__ shows).
#pragma once

#include <pybind11/pybind11.h>

#include "base/units.hpp"
#include "outputs/result_fields.hpp"

namespace filtr {

inline pybind11::object FieldObject(const FieldValue& value, FieldUnit unit) {
  namespace py = pybind11;
  if (const Real* number = std::get_if<Real>(&value))
    return py::float_(unit == FieldUnit::Megahertz ? *number * kHertzPerMHz : *number);
  if (const int* count = std::get_if<int>(&value))
    return py::int_(*count);
  if (const std::uint64_t* whole = std::get_if<std::uint64_t>(&value))
    return py::int_(*whole);
  if (const bool* flag = std::get_if<bool>(&value))
    return py::bool_(*flag);
  if (const std::string_view* name = std::get_if<std::string_view>(&value))
    return py::str(name->data(), name->size());
  if (const std::string* text = std::get_if<std::string>(&value))
    return py::str(*text);
  return py::none();
}

// `composite(c, field)` defines each composite field's property.
template <typename Record, typename Class, typename Composite>
void DefineFields(Class& c, ResultFields<Record> fields, Composite composite) {
  for (const ResultField<Record>& field : fields) {
    if (field.python.empty())
      continue;
    if (field.IsComposite()) {
      composite(c, field);
      continue;
    }
    c.def_property_readonly(
        field.python.data(),
        [value = field.value, unit = field.unit](const Record& r) {
          return FieldObject(value(r), unit);
        },
        field.doc.data());
  }
}

// The fields of a record that each Object of the class (the class or its
// holder) holds, reached by `project`; composites none.
template <typename Object, typename Record, typename Class, typename Project>
void DefineFieldsOf(Class& c, ResultFields<Record> fields, Project project) {
  for (const ResultField<Record>& field : fields) {
    if (field.python.empty() || field.IsComposite())
      continue;
    c.def_property_readonly(
        field.python.data(),
        [value = field.value, unit = field.unit, project](const Object& o) {
          return FieldObject(value(project(o)), unit);
        },
        field.doc.data());
  }
}

template <typename Record, typename Class>
void DefineFields(Class& c, ResultFields<Record> fields) {
  DefineFields(c, fields, [](Class&, const ResultField<Record>&) {});
}

}  // namespace filtr
