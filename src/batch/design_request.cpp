#include "batch/design_request.hpp"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/units.hpp"
#include "batch/choice_names.hpp"
#include "model/parameter_table.hpp"

namespace filtr {

namespace {

constexpr const char* kCommandName = "filtr design";
// The project version, from the build.
constexpr const char* kVersionLine = "filtr " FILTR_VERSION;
constexpr const char* kDescription =
    "Designs one LC ladder filter without the dialogue: prints its element values and "
    "frequency response, and writes the report, the schematic, the sweep, a Touchstone "
    "file and a SPICE netlist on request.";

// The help of each entered value's option.
struct ParameterHelp {
  ParameterId id;
  const char* help;
};

constexpr ParameterHelp kParameterHelp[] = {
    {ParameterId::SectionCount, "number of sections n"},
    {ParameterId::Cutoff, "cutoff frequency in MHz (lowpass, highpass)"},
    {ParameterId::LowerEdge, "lower band edge in MHz (bandpass kinds)"},
    {ParameterId::UpperEdge, "upper band edge in MHz, not below --lower (bandpass kinds)"},
    {ParameterId::Ripple, "passband ripple in dB (Chebyshev)"},
    {ParameterId::Load, "load resistance in ohms"},
    {ParameterId::Source, "source resistance in ohms (one-sided)"},
    {ParameterId::Quality, "quality factor of the resonators, for the loss estimate"},
};

std::string HelpOf(ParameterId id) {
  for (const ParameterHelp& row : kParameterHelp) {
    if (row.id == id)
      return row.help;
  }
  return {};
}

// The names of a choice table, for the option's check and help.
template <typename Choice, std::size_t N>
std::vector<std::string> NamesOf(const std::array<ChoiceName<Choice>, N>& table) {
  std::vector<std::string> names;
  for (const auto& entry : table)
    names.emplace_back(entry.name);
  return names;
}

// The value of a name that the option's check has accepted.
template <typename Choice, std::size_t N>
Choice ValueOf(const std::array<ChoiceName<Choice>, N>& table, const std::string& name) {
  for (const auto& entry : table) {
    if (entry.name == name)
      return entry.value;
  }
  return table.front().value;
}

constexpr std::array<const char*, 2> kVariantNames = {"1", "2"};

// What the command line collects before it becomes a request.
struct Collected {
  DesignRequest request;
  std::string kind{kKindNames.front().name};
  std::string response{kResponseNames.front().name};
  std::string termination{kTerminationNames.back().name};
  std::string variant = kVariantNames.front();
  int sections = DesignParameters{}.sectionCount;
  std::optional<Real> inductorQ;
  std::string sweep;
  bool logarithmic = false;
  bool json = false;
  std::string csv, touchstone, spice, report, schematic;
  std::string series;
  std::optional<Real> tolerance;
  std::optional<int> trials;
  std::string seed;
  std::string mask;
  std::string plot;
  bool plotDelay = false;
};

// Six significant digits, as the form's messages write a range.
std::string Number(Real value) {
  return SignificantText(value, 6);
}

// A number from lowest to highest, both accepted; the message names the range
// as the form has it ("Value 21 not in range 2 to 20").
CLI::Validator RangeOf(Real lowest, Real highest) {
  const std::string range = Concat(Number(lowest), " to ", Number(highest));
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        Real value = 0;
        if (!CLI::detail::lexical_cast(text, value))
          return Concat("Value ", text, " is not a number");
        if (!(value >= lowest && value <= highest))
          return Concat("Value ", text, " not in range ", range);
        return {};
      },
      Concat("[", range, "]"));
}

// A quality factor: above 0, or inf for an ideal element.
CLI::Validator QualityFactor() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        Real value = 0;
        if (!CLI::detail::lexical_cast(text, value) || !(value > 0))
          return Concat("Value ", text, " is not above 0 (inf: ideal)");
        return {};
      },
      "above 0, or inf");
}

void AddDesignOptions(CLI::App& app, Collected& c) {
  DesignState& s = c.request.state;
  app.add_option("--kind", c.kind, "filter kind")
      ->check(CLI::IsMember(NamesOf(kKindNames)))
      ->capture_default_str();
  app.add_option("--response", c.response, "response")
      ->check(CLI::IsMember(NamesOf(kResponseNames)))
      ->capture_default_str();
  app.add_option("--termination", c.termination,
                 "one-sided: the load of a current source with the source resistance; "
                 "two-sided: between equal terminations")
      ->check(CLI::IsMember(NamesOf(kTerminationNames)))
      ->capture_default_str();
  for (const ParameterRow& row : kParameterTable) {
    const std::string option = Concat("--", row.name);
    CLI::Option* added = row.type == ParameterType::Integer
                             ? app.add_option(option, c.sections, HelpOf(row.id))
                             : app.add_option(option, s.parameters.*row.real, HelpOf(row.id));
    added->check(RangeOf(row.lowest, row.highest))->capture_default_str();
  }
}

void AddAnalysisOptions(CLI::App& app, Collected& c) {
  app.add_option("--ql", c.inductorQ, "inductor Q of the analysis (inf: ideal) [default: --q]")
      ->check(QualityFactor());
  app.add_option("--qc", c.request.quality.capacitorQ, "capacitor Q of the analysis (inf: ideal)")
      ->check(QualityFactor())
      ->default_str("inf");
  app.add_option("--sweep", c.sweep,
                 "sweep START:STOP:POINTS in MHz for --csv, --touchstone and --spice "
                 "[default: the passband and its skirts, 401 points]");
  app.add_flag("--log", c.logarithmic, "space the sweep's points logarithmically");
}

void AddOutputOptions(CLI::App& app, Collected& c) {
  app.add_flag("--json", c.json, "print every result as one JSON document instead of the summary");
  app.add_option("--report", c.report, "write the code page 866 report to FILE")->type_name("FILE");
  app.add_option("--schematic", c.schematic, "write the schematic drawing to FILE.png")
      ->type_name("FILE");
  app.add_option("--csv", c.csv, "write the sweep of every variant to FILE")->type_name("FILE");
  app.add_option("--touchstone", c.touchstone, "write the two-port to FILE.s2p (Touchstone 1.1)")
      ->type_name("FILE");
  app.add_option("--variant", c.variant, "the variant --touchstone writes and --plot draws")
      ->check(CLI::IsMember(std::vector<std::string>(kVariantNames.begin(), kVariantNames.end())))
      ->capture_default_str();
  app.add_option("--spice", c.spice, "write a SPICE netlist with a test bench to FILE")
      ->type_name("FILE");
}

std::optional<std::filesystem::path> PathOf(const std::string& text) {
  if (text.empty())
    return std::nullopt;
  return std::filesystem::path(text);
}

std::vector<std::string> SeriesNames() {
  std::vector<std::string> names;
  for (const StandardSeries series :
       {StandardSeries::E6, StandardSeries::E12, StandardSeries::E24, StandardSeries::E48,
        StandardSeries::E96, StandardSeries::E192})
    names.emplace_back(SeriesName(series));
  return names;
}

constexpr int kMostTrials = 1'000'000;

void AddBuildOptions(CLI::App& app, Collected& c) {
  app.add_option("--series", c.series,
                 "snap every L and C to the nearest value of an IEC 60063 series and "
                 "analyse the snapped ladder too")
      ->check(CLI::IsMember(SeriesNames()));
  app.add_option("--tolerance", c.tolerance,
                 "analyse ladders with every element drawn uniformly within +-PERCENT "
                 "(of the --series values when given)")
      ->type_name("PERCENT")
      ->check(RangeOf(0, 100));
  app.add_option("--trials", c.trials, "number of ladders the tolerance analysis draws")
      ->check(RangeOf(1, kMostTrials))
      ->default_str(std::to_string(kDefaultTrials));
  app.add_option("--seed", c.seed, "seed of the tolerance analysis' draws")
      ->type_name("UINT64")
      ->default_str(std::to_string(kDefaultSeed));
  app.add_option("--mask", c.mask,
                 "yield against LOSS:ATTEN:MHZ[:PASSMHZ], the most passband loss and the "
                 "least attenuation at a frequency, in dB and MHz; PASSMHZ: the passband edge "
                 "the loss is judged to (default: the designed edge)")
      ->type_name("LOSS:ATTEN:MHZ[:PASSMHZ]");
  app.add_option("--plot", c.plot,
                 "draw |S21| and |S11| of the --variant ladder to FILE.png; - draws it on "
                 "the terminal after the summary")
      ->type_name("FILE");
  app.add_flag("--plot-delay", c.plotDelay, "add the group delay to the --plot picture");
}

// Decimal digits only, within 64 bits: a sign or an overflow is refused
// rather than wrapped or clamped into some other seed.
bool ReadSeed(const std::string& text, std::uint64_t& seed) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seed);
  return error == std::errc() && stop == end;
}

// LOSS:ATTEN:MHZ, all three finite, the loss and the attenuation not
// negative and the frequency above 0.
std::optional<std::string> ReadMask(const std::string& text, ToleranceSpec& trialPlan) {
  // LOSS, ATTEN and MHZ, and the passband edge PASSMHZ when given.
  std::array<Real, 4> values{};
  std::size_t count = 0;
  bool complete = false;  // the text ended right after a number
  const char* next = text.c_str();
  while (count < values.size() && !complete) {
    char* end = nullptr;
    values[count] = std::strtod(next, &end);
    if (end == next || (*end != ':' && *end != '\0') || !std::isfinite(values[count]))
      break;
    ++count;
    complete = *end == '\0';
    next = end + 1;
  }
  if ((count != 3 && count != 4) || !complete)
    return Concat("--mask: expected LOSS:ATTEN:MHZ[:PASSMHZ] in dB, dB and MHz, got ", text);
  if (values[0] < 0 || values[1] < 0 || !(values[2] > 0) || (count == 4 && !(values[3] > 0)))
    return Concat(
        "--mask: the loss and attenuation must not be negative and the frequencies "
        "must be above 0, got ",
        text);
  trialPlan.mask = ResponseMask{.maxPassbandLossDb = values[0],
                                .minStopbandDb = values[1],
                                .stopbandHertz = values[2] * kHertzPerMHz};
  if (count == 4)
    trialPlan.mask->passbandEdgeHertz = values[3] * kHertzPerMHz;
  return std::nullopt;
}

// The standard values, the tolerance analysis and the plot.
std::optional<std::string> CompleteBuild(Collected& c) {
  DesignRequest& r = c.request;
  r.build.series = SeriesNamed(c.series);
  if (!c.tolerance && (c.trials || !c.seed.empty() || !c.mask.empty()))
    return "--trials, --seed and --mask: they need --tolerance PERCENT";
  if (c.tolerance) {
    ToleranceSpec trialPlan{
        .percent = *c.tolerance, .trials = c.trials.value_or(kDefaultTrials), .seed = kDefaultSeed};
    if (!c.seed.empty() && !ReadSeed(c.seed, trialPlan.seed))
      return Concat("--seed: Value ", c.seed, " is not a whole number from 0 to ",
                    std::to_string(std::numeric_limits<std::uint64_t>::max()));
    if (!c.mask.empty()) {
      if (auto problem = ReadMask(c.mask, trialPlan))
        return problem;
    }
    r.build.tolerance = trialPlan;
  }
  r.plotPath = PathOf(c.plot);
  r.plotDelay = c.plotDelay ? DelayAxis::Shown : DelayAxis::Hidden;
  if (c.plotDelay && !r.plotPath)
    return "--plot-delay: it needs --plot FILE";
  if (c.plot == kPlotToTerminal && c.json)
    return "--plot -: the terminal plot goes with the text summary, not with --json";
  return std::nullopt;
}

// START:STOP:POINTS when given; the default sweep depends on the design and
// is chosen once the design has been checked.
std::optional<std::string> ReadSweep(Collected& c) {
  if (c.sweep.empty())
    return std::nullopt;
  SweepPlan plan{.scale = c.logarithmic ? SweepScale::Logarithmic : SweepScale::Linear};
  const char* text = c.sweep.c_str();
  char* end = nullptr;
  plan.startMHz = std::strtod(text, &end);
  const bool firstColon = *end == ':';
  plan.stopMHz = firstColon ? std::strtod(end + 1, &end) : 0;
  const bool secondColon = firstColon && *end == ':';
  const long points = secondColon ? std::strtol(end + 1, &end, 10) : 0;
  // Checked before it becomes an int: a count beyond int would wrap into range.
  if (!secondColon || *end != '\0' || points < 0 || points > kMaxSweepPoints)
    return Concat("--sweep: expected START:STOP:POINTS with frequencies in MHz, got ", c.sweep);
  plan.points = static_cast<int>(points);
  if (const auto refusal = CheckSweep(plan))
    return Concat("--sweep: ", *refusal);
  c.request.sweep = plan;
  return std::nullopt;
}

// The rules that join two options, and the request's final form.
std::optional<std::string> Complete(Collected& c) {
  DesignRequest& r = c.request;
  DesignParameters& p = r.state.parameters;
  p.sectionCount = static_cast<std::int16_t>(c.sections);
  r.state.filterKind = ValueOf(kKindNames, c.kind);
  r.state.responseKind = ValueOf(kResponseNames, c.response);
  r.state.termination = ValueOf(kTerminationNames, c.termination);
  r.touchstoneVariant = c.variant == kVariantNames.back() ? Variant::Two : Variant::One;
  r.sweepScale = c.logarithmic ? SweepScale::Logarithmic : SweepScale::Linear;
  if (IsBandPass(r.state.filterKind) && p.upperEdgeMHz < p.lowerEdgeMHz) {
    return Concat("--upper: Value ", Number(p.upperEdgeMHz), " not in range ",
                  Number(p.lowerEdgeMHz), " (--lower) to ", Number(kHighestMHz));
  }
  if (static_cast<int>(r.touchstoneVariant) > VariantCount(r.state.filterKind))
    return "--variant: Value 2 not in range 1 to 1: this kind has one ladder";
  r.quality.inductorQ = c.inductorQ.value_or(p.resonatorQ);
  r.format = c.json ? SummaryFormat::Json : SummaryFormat::Text;
  r.csvPath = PathOf(c.csv);
  r.touchstonePath = PathOf(c.touchstone);
  r.spicePath = PathOf(c.spice);
  r.reportPath = PathOf(c.report);
  r.schematicPath = PathOf(c.schematic);
  if (auto problem = CompleteBuild(c))
    return problem;
  return ReadSweep(c);
}

}  // namespace

ParseOutcome ParseDesignRequest(int argc, const char* const* argv) {
  CLI::App app(kDescription, kCommandName);
  app.set_version_flag("--version", kVersionLine);
  app.get_formatter()->column_width(36);
  Collected c;
  AddDesignOptions(app, c);
  AddAnalysisOptions(app, c);
  AddOutputOptions(app, c);
  AddBuildOptions(app, c);
  ParseOutcome outcome;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    outcome.status = ParseStatus::Help;
    outcome.message = app.help();
    return outcome;
  } catch (const CLI::CallForVersion&) {
    outcome.status = ParseStatus::Version;
    outcome.message = std::string(kVersionLine) + "\n";
    return outcome;
  } catch (const CLI::ParseError& error) {
    outcome.message = error.what();
    return outcome;
  }
  if (const auto problem = Complete(c)) {
    outcome.message = *problem;
    return outcome;
  }
  outcome.status = ParseStatus::Run;
  outcome.request = c.request;
  return outcome;
}

}  // namespace filtr
