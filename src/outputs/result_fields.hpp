// The fields of a result record, each described once: its member in the JSON
// document, its attribute on the Python record, its unit and what it means.
// The JSON document (outputs/design_json.cpp) and the Python records
// (src/python) are both made from these descriptions, so that a figure added
// to a record's table reaches both, in their own names and units.
//
// A field is a scalar, whose value the table computes from the record, or a
// composite (a nested record or a list of them) that each side makes itself
// at its place in the table, so that the JSON members and the Python
// attributes keep the table's order. A name left empty keeps a field out of
// that side. The JSON has frequencies in MHz and the Python records in Hz;
// every other unit is the same on both sides and named in the member
// ("lossDb", "loss_db").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/real.hpp"

namespace filtr {

// Not in the JSON object at all (None in Python), or null in both.
struct FieldAbsent {};
struct FieldNull {};

using FieldValue = std::variant<FieldAbsent, FieldNull, Real, int, std::uint64_t, bool,
                                std::string_view, std::string>;

enum class FieldUnit : std::uint8_t {
  Plain,      // the same number on both sides
  Hertz,      // the value in Hz: the JSON divides it by 1e6
  Megahertz,  // the value in MHz: Python multiplies it by 1e6
};

template <typename Record>
struct ResultField {
  std::string_view json;    // the JSON member; empty: not in the JSON
  std::string_view python;  // the Python attribute; empty: not in Python
  FieldUnit unit = FieldUnit::Plain;
  std::string_view doc;  // the Python attribute's help
  // The value; null for a composite, which each side makes.
  FieldValue (*value)(const Record&) = nullptr;

  bool IsComposite() const { return value == nullptr; }
};

template <typename Record>
using ResultFields = std::span<const ResultField<Record>>;

// An optional number as a field: null when there is none.
inline FieldValue OptionalNumber(const auto& optional) {
  return optional ? FieldValue(Real(*optional)) : FieldValue(FieldNull{});
}

}  // namespace filtr
