#include "python/design_options.hpp"

#include <algorithm>

#include "base/concat.hpp"

namespace filtr {

namespace py = pybind11;

namespace {

const DesignOption* OptionNamed(std::string_view name) {
  const auto* found = std::find_if(kDesignOptions.begin(), kDesignOptions.end(),
                                   [name](const DesignOption& o) { return o.name == name; });
  return found == kDesignOptions.end() ? nullptr : found;
}

// --phase-error for phase_error.
std::string CommandName(std::string_view name) {
  std::string option = Concat("--", name);
  std::replace(option.begin(), option.end(), '_', '-');
  return option;
}

std::string TypeName(const py::handle& value) {
  return py::str(py::type::handle_of(value).attr("__name__"));
}

// A number or a text, not a sequence.
std::string ScalarText(std::string_view name, const py::handle& value) {
  if (py::isinstance<py::bool_>(value))
    throw py::type_error(Concat(name, ": a number or a text, not a bool"));
  // A path (pathlib.Path, os.PathLike) is its text.
  if (py::hasattr(value, "__fspath__")) {
    const py::object path = py::module_::import("os").attr("fspath")(value);
    if (py::isinstance<py::str>(path))
      return ScalarText(name, path);
  }
  if (py::isinstance<py::str>(value)) {
    std::string text = value.cast<std::string>();
    if (text.find('\0') != std::string::npos)
      throw py::value_error(Concat(name, ": a text with a NUL character"));
    return text;
  }
  if (PyIndex_Check(value.ptr()))
    return py::str(py::int_(py::reinterpret_borrow<py::object>(value)));
  if (PyFloat_Check(value.ptr()) || py::hasattr(value, "__float__"))
    return py::repr(py::float_(py::reinterpret_borrow<py::object>(value)));
  throw py::type_error(Concat(name, ": a number or a text, not ", TypeName(value)));
}

}  // namespace

std::string OptionText(std::string_view name, const py::handle& value) {
  if (!py::isinstance<py::tuple>(value) && !py::isinstance<py::list>(value))
    return ScalarText(name, value);
  std::string text;
  const char* separator = "";
  for (const py::handle item : value) {
    text += separator;
    text += ScalarText(name, item);
    separator = ":";
  }
  return text;
}

DesignOptions DesignOptions::Of(const py::dict& options, std::string_view function) {
  DesignOptions result;
  for (const auto& [key, value] : options) {
    const std::string name = py::str(key);
    const DesignOption* option = OptionNamed(name);
    if (option == nullptr)
      throw py::type_error(Concat(function, "() got an unexpected keyword argument '", name, "'"));
    Given& given = result.options_.emplace_back(Given{.name = name, .text = std::nullopt});
    if (option->form == OptionForm::Flag) {
      if (!py::isinstance<py::bool_>(value))
        throw py::type_error(Concat(name, ": True or False, not ", TypeName(value)));
      given.given = value.cast<bool>();
    } else if (value.is_none()) {
      given.given = false;
    } else {
      given.text = OptionText(name, value);
    }
  }
  return result;
}

DesignOptions DesignOptions::With(const DesignOptions& changes) const {
  DesignOptions result = *this;
  for (const Given& change : changes.options_) {
    const auto same = std::find_if(result.options_.begin(), result.options_.end(),
                                   [&change](const Given& g) { return g.name == change.name; });
    if (same == result.options_.end())
      result.options_.push_back(change);
    else
      *same = change;
  }
  return result;
}

// "--name=text", so that a text that begins with "-" stays the option's
// value; an empty text as an argument of its own, which the command refuses
// as empty ("--name=" would be a missing value).
void AddArguments(std::vector<std::string>& arguments, const std::string& option,
                  const std::optional<std::string>& text) {
  if (!text)
    arguments.push_back(option);
  else if (text->empty())
    arguments.insert(arguments.end(), {option, ""});
  else
    arguments.push_back(Concat(option, "=", *text));
}

std::vector<std::string> DesignOptions::Arguments() const {
  std::vector<std::string> arguments;
  for (const Given& option : options_) {
    if (option.given)
      AddArguments(arguments, CommandName(option.name), option.text);
  }
  return arguments;
}

py::dict DesignOptions::AsDict() const {
  py::dict options;
  for (const Given& option : options_) {
    if (option.given)
      options[py::str(option.name)] = option.text ? py::cast(*option.text) : py::cast(true);
  }
  return options;
}

}  // namespace filtr
