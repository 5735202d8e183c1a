#include "design/coil_request.hpp"

#include <algorithm>
#include <vector>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/number_grammar.hpp"

namespace filtr {

namespace {

// The form diameters of air-core coils, in mm.
constexpr Real kLeastFormMm = 1;
constexpr Real kMostFormMm = 200;

}  // namespace

std::string CoreList() {
  std::string list;
  for (const CoreFamily family : {CoreFamily::IronPowder, CoreFamily::Ferrite}) {
    std::vector<std::string> sizes, mixes;
    const auto add = [](std::vector<std::string>& names, std::string name) {
      if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
    };
    for (const ToroidCore& core : ToroidCores()) {
      if (core.mix->family != family)
        continue;
      std::string size(core.size->name);
      size.erase(size.find('-'), 1);  // "T-50" is written "T50"
      add(sizes, std::move(size));
      add(mixes, std::string(core.mix->name));
    }
    const auto joined = [](const std::vector<std::string>& names) {
      std::string text;
      for (const std::string& name : names)
        AppendAll(text, text.empty() ? "" : ", ", name);
      return text;
    };
    AppendAll(list, list.empty() ? "" : "; ", joined(sizes), " of mixes ", joined(mixes));
  }
  return list;
}

CoilRequestOutcome ReadCoilRequest(std::string_view text, std::string_view where) {
  const std::string prefix = where.empty() ? std::string() : Concat(where, ": ");
  CoilRequestOutcome out;
  if (text == "auto") {
    out.coil.choose = true;
    return out;
  }
  constexpr std::string_view kToroid = "toroid:";
  constexpr std::string_view kAir = "air:";
  if (text.starts_with(kAir)) {
    const std::optional<Real> mm = ParseReal(text.substr(kAir.size()));
    if (!mm || !(*mm >= kLeastFormMm && *mm <= kMostFormMm)) {
      out.problem = Concat(prefix, "air:DIAMETER_MM takes the form's diameter from ",
                           SignificantText(kLeastFormMm, 6), " to ",
                           SignificantText(kMostFormMm, 6), " mm, got ", text);
      return out;
    }
    out.coil.airFormMm = *mm;
    return out;
  }
  if (!text.starts_with(kToroid)) {
    out.problem = Concat(
        prefix, "expected toroid:CORE (T50-2, FT37-61, ...), air:DIAMETER_MM or auto, got ", text);
    return out;
  }
  const std::string_view name = text.substr(kToroid.size());
  out.coil.toroid = ToroidCoreNamed(name);
  if (!out.coil.toroid)
    out.problem = Concat(prefix, "no core ", name, " in the table, which holds ", CoreList());
  return out;
}

}  // namespace filtr
