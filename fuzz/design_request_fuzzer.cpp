// Fuzz target: the command-line parser of `filtr design`, fed any arguments.
//
// An input is the arguments after "design", each ended by a NUL byte. Besides
// the absence of crashes, escaping exceptions and sanitizer findings it
// checks what the parser promises: a request it lets run holds a kind of
// --kind's names (a three-port kind's arms read as a lowpass), a response of
// the response table and a termination that exist, and values within the form's
// ranges (the upper band edge not below the lower one), each the number the
// form's grammar reads from the option's text (never an octal or hexadecimal
// reading); quality factors from 0.001 to 1e9 or infinite for an ideal
// element (never NaN), unless the design check is still to judge a Q of 0; a
// source resistance above 0 for a one-sided design the design check lets
// pass; a sweep, when given, that can be swept; mask frequencies within
// those the analysis takes (1 Hz to 1 THz); and no empty output path. Every
// other outcome carries a message. A path option's value is its path, "--q=1"
// too (the command refuses a path that begins with "-").
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/frequency_sweep.hpp"
#include "base/number_grammar.hpp"
#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "design/design_request.hpp"
#include "fuzz_check.hpp"
#include "model/parameter_table.hpp"

namespace filtr {
namespace {

// More arguments add nothing the parser has not seen in fewer.
constexpr std::size_t kMostArguments = 64;

struct Range {
  Real DesignParameters::*field;
  Real lowest;
  Real highest;
};

// The ranges of the parameter form, both ends accepted.
constexpr std::array kFormRanges = {
    Range{.field = &DesignParameters::cutoffMHz, .lowest = 0, .highest = 5000},
    Range{.field = &DesignParameters::lowerEdgeMHz, .lowest = 0, .highest = 5000},
    Range{.field = &DesignParameters::upperEdgeMHz, .lowest = 0, .highest = 5000},
    Range{.field = &DesignParameters::rippleDb, .lowest = 0, .highest = 10},
    Range{.field = &DesignParameters::loadOhms, .lowest = 0, .highest = 10000},
    Range{.field = &DesignParameters::sourceOhms, .lowest = 0, .highest = 100000},
    Range{.field = &DesignParameters::resonatorQ, .lowest = 0, .highest = 500},
};

// The arguments of an input, "design" first, as views into `text`: the input
// copied whole, whose NUL bytes (and the string's own) end them.
std::vector<std::string_view> FuzzedArguments(const std::string& text) {
  std::vector<std::string_view> arguments{"design"};
  std::string_view input = text;
  while (!input.empty() && arguments.size() <= kMostArguments) {
    const std::size_t end = input.find('\0');
    arguments.push_back(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  return arguments;
}

// The analysis' range, or infinity for an ideal element; false for NaN.
bool IsQualityFactor(Real q) {
  return std::isinf(q) ? q > 0 : q >= 1e-3 && q <= 1e9;
}

// The options that take a path, whose value may be any text, "--q=1" too:
// the parser takes it as the path (the command then refuses a path that
// begins with "-").
bool TakesAPath(std::string_view argument) {
  for (const char* option : {"--report", "--schematic", "--csv", "--touchstone", "--spice",
                             "--kicad", "--bom", "--plot", "--parts"}) {
    if (argument == option)
      return true;
  }
  return false;
}

// The text of the last "--name VALUE" or "--name=VALUE" among the arguments,
// leaving out the values of the options that take a path.
std::optional<std::string_view> LastValueOf(const std::vector<std::string_view>& arguments,
                                            std::string_view name) {
  // Whether the argument begins with "--name".
  const auto names = [name](std::string_view argument) {
    return argument.starts_with("--") && argument.substr(2).starts_with(name);
  };
  std::optional<std::string_view> value;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (TakesAPath(arguments[i - 1]) || !names(argument))
      continue;
    const std::string_view rest = argument.substr(2 + name.size());
    if (rest.empty() && i + 1 < arguments.size())
      value = arguments[i + 1];
    else if (rest.starts_with('='))
      value = rest.substr(1);
  }
  return value;
}

// Every entered value that ran is the number the grammar reads from the
// option's text: "010" is 10, never 8.
void CheckEnteredNumbers(const std::vector<std::string_view>& arguments, const DesignState& state) {
  for (const ParameterRow& row : kParameterTable) {
    const auto text = LastValueOf(arguments, row.name);
    if (!text)
      continue;
    const std::optional<Real> number = ParseReal(*text);
    FuzzCheck(number && *number == ValueOf(row, state.parameters),
              "an entered value is the number the form's grammar reads from its text");
  }
}

void CheckParameters(const DesignState& state) {
  const DesignParameters& p = state.parameters;
  FuzzCheck(p.sectionCount >= kMinSections && p.sectionCount <= kMaxSections,
            "the number of sections lies within the form's range");
  for (const Range& range : kFormRanges) {
    const Real value = p.*range.field;
    FuzzCheck(std::isfinite(value) && value >= range.lowest && value <= range.highest,
              "every entered value is finite and lies within the form's range");
  }
  FuzzCheck(!HasBandEdges(state.filterKind) || p.upperEdgeMHz >= p.lowerEdgeMHz,
            "the upper band edge is not below the lower one");
}

void CheckRequest(const std::vector<std::string_view>& arguments, const ParseOutcome& outcome) {
  const DesignRequest& request = outcome.request;
  const OutputChoices& outputs = outcome.outputs;
  const DesignState& state = request.state;
  const auto named = [](const auto& table, auto value) {
    return std::any_of(table.begin(), table.end(),
                       [&](const auto& entry) { return entry.value == value; });
  };
  FuzzCheck(named(kKindNames, state.filterKind), "the filter kind is one of --kind's");
  FuzzCheck(!request.threePort || (named(kThreePortKindNames, *request.threePort) &&
                                   state.filterKind == FilterKind::LowPass),
            "a three-port kind is one of --kind's, its arms read as a lowpass");
  FuzzCheck(named(kResponseNames, state.responseKind), "the response is one of the table's");
  FuzzCheck(
      state.termination == Termination::OneSided || state.termination == Termination::TwoSided,
      "the termination is one of the two");
  CheckParameters(state);
  CheckEnteredNumbers(arguments, state);
  // Without --ql the inductors have the form's Q, which may be 0: the design
  // check refuses that design before it is analysed.
  FuzzCheck(IsQualityFactor(request.quality.inductorQ) ||
                (request.quality.inductorQ == 0 && state.parameters.resonatorQ == 0),
            "the inductor Q is within the analysis' range, or the form's 0 left to the design "
            "check");
  FuzzCheck(IsQualityFactor(request.quality.capacitorQ),
            "the capacitor Q is within the analysis' range");
  FuzzCheck(state.termination != Termination::OneSided || state.parameters.sourceOhms > 0 ||
                state.filterKind == FilterKind::BandPassQuasiPolynomial,
            "a one-sided design has a source resistance, unless the design check refuses it");
  if (request.build.tolerance && request.build.tolerance->mask) {
    const ResponseMask& mask = *request.build.tolerance->mask;
    const auto taken = [](Real hertz) {
      return hertz >= kLeastSweepMHz * kHertzPerMHz && hertz <= kMostSweepMHz * kHertzPerMHz;
    };
    FuzzCheck(
        taken(mask.stopbandHertz) && (!mask.passbandEdgeHertz || taken(*mask.passbandEdgeHertz)),
        "the mask's frequencies lie within those the analysis takes");
  }
  if (request.sweep) {
    const SweepPlan& sweep = *request.sweep;
    FuzzCheck(!CheckSweep(sweep) && std::isfinite(sweep.stopMHz),
              "a sweep that is given can be swept");
  }
  for (const auto* path :
       {&outputs.csvPath, &outputs.touchstonePath, &outputs.spicePath, &outputs.reportPath,
        &outputs.schematicPath, &outputs.kicadPath, &outputs.bomPath, &outputs.plotPath}) {
    FuzzCheck(!*path || !(*path)->empty(), "an output path is never empty");
  }
}

}  // namespace
}  // namespace filtr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> arguments = filtr::FuzzedArguments(text);
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const std::string_view argument : arguments)
    argv.push_back(argument.data());
  const filtr::ParseOutcome outcome =
      filtr::ParseDesignRequest(static_cast<int>(argv.size()), argv.data());
  if (outcome.status == filtr::ParseStatus::Run)
    filtr::CheckRequest(arguments, outcome);
  else
    filtr::FuzzCheck(!outcome.message.empty(), "help, version and usage errors carry a message");
  return 0;
}
