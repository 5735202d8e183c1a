// The options of a design as the Python module takes them: keyword
// arguments named as the options of `filtr design` with "_" for "-"
// (phase_error for --phase-error), read by the command's grammar
// (ReadDesignRequest), so that its names, ranges and refusals are the
// command's. Numbers go to it as numbers, with the text the messages quote.
//
// The module takes the options of the design, its analysis and the analyses
// as built (kDesignOptions); the outputs are methods of the design instead.
// A flag (log, optimise, refine, sensitivity) is True or False (not given);
// any other option a text (a path, os.PathLike, as its text), an integer, a
// real (quoted as its shortest repr: 1e-05, inf, nan), or a tuple or list of
// those, its fields (sweep=(1, 300, 401) is --sweep=1:300:401). None is the
// option not given. An unknown name, a bool for a value or another type
// raises TypeError; a text with a NUL character ValueError.
#pragma once

#include <pybind11/pybind11.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_request.hpp"

namespace filtr {

enum class OptionForm : bool { Value, Flag };

struct DesignOption {
  std::string_view name;  // Python's
  OptionForm form = OptionForm::Value;
};

inline constexpr std::array kDesignOptions = {
    DesignOption{"kind"},
    DesignOption{"response"},
    DesignOption{"termination"},
    DesignOption{"attenuation"},
    DesignOption{"phase_error"},
    DesignOption{"stopband"},
    DesignOption{"cutoff_at"},
    DesignOption{"sections"},
    DesignOption{"cutoff"},
    DesignOption{"lower"},
    DesignOption{"upper"},
    DesignOption{"ripple"},
    DesignOption{"load"},
    DesignOption{"source"},
    DesignOption{"q"},
    DesignOption{"ql"},
    DesignOption{"qc"},
    DesignOption{"q_law"},
    DesignOption{"inductor_srf"},
    DesignOption{"capacitor_srf"},
    DesignOption{"parts"},
    DesignOption{"sweep"},
    DesignOption{"log", OptionForm::Flag},
    DesignOption{"series"},
    DesignOption{"tolerance"},
    DesignOption{"inductor_tolerance"},
    DesignOption{"trials"},
    DesignOption{"seed"},
    DesignOption{"mask"},
    DesignOption{"fix"},
    DesignOption{"optimise", OptionForm::Flag},
    DesignOption{"resonator_nh"},
    DesignOption{"inductors"},
    DesignOption{"calibrate"},
    DesignOption{"power"},
    DesignOption{"vswr"},
    DesignOption{"harmonic_dbc"},
    DesignOption{"refine", OptionForm::Flag},
    DesignOption{"target_yield"},
    DesignOption{"sensitivity", OptionForm::Flag},
};

// A value option's value; `name` for the messages.
OptionValue OptionValueOf(std::string_view name, const pybind11::handle& value);

// The command's name of an option ("--phase-error" for "phase_error").
std::string CommandName(std::string_view name);

// The options of one design, in the order they were given.
class DesignOptions {
 public:
  // The keyword arguments of `function` (for the messages).
  static DesignOptions Of(const pybind11::dict& options, std::string_view function);

  // These options with `changes` in place of the same ones; an option that
  // `changes` gives as None or False is no longer given.
  DesignOptions With(const DesignOptions& changes) const;

  // The options given, as the command's grammar reads them.
  std::vector<GivenOption> Given() const;
  // {name: text, or True for a flag} of the options given.
  pybind11::dict AsDict() const;

 private:
  struct Option {
    std::string name;
    std::optional<OptionValue> value;  // none: a flag, or an option not given
    bool given = true;
  };
  std::vector<Option> options_;
};

}  // namespace filtr
