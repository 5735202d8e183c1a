#include "design/design_request.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "analysis/toroid_cores.hpp"
#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/number_grammar.hpp"
#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "design/coil_request.hpp"
#include "model/parameter_table.hpp"
#include "synthesis/general_synthesis.hpp"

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
    {ParameterId::SectionCount, "number of sections n, or auto: the least n that meets --stopband"},
    {ParameterId::Cutoff, "cutoff frequency in MHz (lowpass, highpass)"},
    {ParameterId::LowerEdge, "lower band edge in MHz (bandpass and bandstop kinds)"},
    {ParameterId::UpperEdge,
     "upper band edge in MHz, not below --lower (bandpass and bandstop kinds)"},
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
constexpr std::array<const char*, 2> kTouchstoneVersionNames = {"1.1", "2.0"};
constexpr std::array<const char*, 2> kLadderNames = {"built", "designed"};

// What the command line collects before it becomes a request.
struct Collected {
  DesignRequest request;
  OutputChoices outputs;
  std::string kind{kKindNames.front().name};
  std::string response{kResponseNames.front().name};
  std::string termination{kTerminationNames.back().name};
  std::string cutoffAt{kCutoffAtNames.front().name};
  std::string variant = kVariantNames.front();
  std::string touchstoneVersion = kTouchstoneVersionNames.front();
  std::string ladder = kLadderNames.front();
  int sections = DesignParameters{}.sectionCount;
  OrderChoice order = OrderChoice::Entered;
  std::optional<OptionValue> stopband;
  std::optional<Real> inductorQ;
  std::string qLaw{kQLawNames.front().name};
  std::string partsFile;
  std::optional<OptionValue> sweep;
  bool logarithmic = false;
  bool json = false;
  std::string language;
  std::string csv, touchstone, spice, kicad, bom, report, schematic;
  std::string series;
  std::string inductors;
  std::vector<std::string> calibrations;
  std::optional<Real> power, vswr, harmonicDbc;
  std::optional<Real> tolerance;
  std::optional<Real> inductorTolerance;
  std::optional<int> trials;
  std::string seed;
  std::optional<OptionValue> mask;
  std::string plot;
  bool plotDelay = false;
  bool sensitivity = false;
  std::optional<Real> targetYield;
  std::string fix;
  bool optimise = false;
  bool refine = false;
  std::set<std::string> given;  // the options on the command line
};

// Six significant digits, as the form's messages write a range.
std::string Number(Real value) {
  return SignificantText(value, 6);
}

// What an option given "" or "--option=" says.
constexpr const char* kEmptyValue = "the value is empty";

// How an option that takes numbers reads its value: why it refuses it (empty
// when it takes it) and where it keeps it. Every number of the command line
// is read by the form's grammar (decimal digits, blanks at both ends
// ignored), never by CLI11's own conversion, which takes octal and
// hexadecimal: the option takes its text, and the reader its fields.
struct ValueReader {
  std::function<std::string(const OptionValue&)> problem;
  std::function<void(const OptionValue&)> store;
};

// The options of a design: CLI11's, for the help and the command line, and
// the reader of each that takes numbers, for a caller that has the numbers.
struct Grammar {
  CLI::App app{kDescription, kCommandName};
  std::map<std::string, ValueReader, std::less<>> readers;
  // The names of the options that take a value, as an argument spells them
  // ("--cutoff"), so that a parse need not ask CLI11, which looks an option up
  // by trying every one in turn.
  std::set<std::string, std::less<>> valueOptions;
  // The help text, made when first asked for: the options' texts and
  // defaults are the grammar's, the same for every parse.
  std::string help;
};

// An option of numbers; `ranges` is what its help says it takes.
CLI::Option* AddValueOption(Grammar& g, const std::string& name, const std::string& help,
                            const std::string& ranges, ValueReader reader) {
  CLI::Option* option =
      g.app
          .add_option_function<std::string>(
              name,
              [store = reader.store](const std::string& text) { store(OptionValueOfText(text)); },
              help)
          ->check(CLI::Validator(
              [problem = reader.problem](std::string& text) {
                return problem(OptionValueOfText(text));
              },
              ranges));
  g.readers.emplace(name, std::move(reader));
  return option;
}

// The number of a value of one field.
std::optional<Real> SingleNumber(const OptionValue& value) {
  return value.fields.size() == 1 ? value.fields.front().number : std::nullopt;
}

// Why the value is no number from lowest to highest (both accepted), of the
// type; empty when it is one. The message names the range as the form has it
// ("Value 21 not in range 2 to 20").
std::string RangeProblem(const OptionValue& given, Real lowest, Real highest, ParameterType type) {
  if (given.text.empty())
    return kEmptyValue;
  const std::optional<Real> value = SingleNumber(given);
  if (!value)
    return Concat("Value ", given.text, " is not a number");
  if (!(*value >= lowest && *value <= highest))
    return Concat("Value ", given.text, " not in range ", Number(lowest), " to ", Number(highest));
  if (type == ParameterType::Integer && !given.fields.front().whole)
    return Concat("Value ", given.text, " is not a whole number in decimal digits");
  return {};
}

std::string RangeText(Real lowest, Real highest) {
  return Concat("[", Number(lowest), " to ", Number(highest), "]");
}

// `lowestText`, when given, is what the help says of the lowest value: the
// design refuses a zero that the range takes ("above 0").
CLI::Option* AddNumberOption(Grammar& g, const std::string& name, const std::string& help,
                             Real lowest, Real highest, std::function<void(Real)> store,
                             ParameterType type = ParameterType::Real,
                             std::string_view lowestText = {}) {
  const std::string ranges = lowestText.empty()
                                 ? RangeText(lowest, highest)
                                 : Concat("[", lowestText, " to ", Number(highest), "]");
  return AddValueOption(g, name, help, ranges,
                        {.problem =
                             [=](const OptionValue& value) {
                               return RangeProblem(value, lowest, highest, type);
                             },
                         .store = [store = std::move(store)](
                                      const OptionValue& value) { store(*SingleNumber(value)); }})
      ->type_name(type == ParameterType::Integer ? "INT" : "FLOAT");
}

// An option of fields between colons, read once the design's other values
// are known.
CLI::Option* AddFieldsOption(Grammar& g, const std::string& name, const std::string& help,
                             std::optional<OptionValue>& kept) {
  return AddValueOption(g, name, help, "",
                        {.problem =
                             [](const OptionValue& value) {
                               return value.text.empty() ? std::string(kEmptyValue) : std::string();
                             },
                         .store = [&kept](const OptionValue& value) { kept = value; }});
}

// The word --sections takes for the least n that meets --stopband.
constexpr std::string_view kAutoOrder = "auto";

bool IsAutoOrder(const std::string& text) {
  return WithoutBlanks(text) == kAutoOrder;
}

// --sections: a whole number of the row's range, or auto.
CLI::Option* AddSectionsOption(Grammar& g, const ParameterRow& row, Collected& c) {
  return AddValueOption(g, Concat("--", row.name), HelpOf(row.id),
                        Concat("[", Number(row.lowest), " to ", Number(row.highest), " or auto]"),
                        {.problem =
                             [&row](const OptionValue& value) {
                               return IsAutoOrder(value.text)
                                          ? std::string()
                                          : RangeProblem(value, row.lowest, row.highest, row.type);
                             },
                         .store =
                             [&c](const OptionValue& value) {
                               c.order = IsAutoOrder(value.text) ? OrderChoice::Least
                                                                 : OrderChoice::Entered;
                               if (c.order == OrderChoice::Entered)
                                 c.sections = static_cast<int>(*SingleNumber(value));
                             }})
      ->type_name("INT|auto")
      ->default_str(ShortestText(DefaultOf(row)));
}

// The quality factors the analysis takes (part_options.hpp).
constexpr Real kLeastAnalysisQ = kLeastPartQ;
constexpr Real kMostAnalysisQ = kMostPartQ;
constexpr std::string_view kIdealQText = "inf";

// A quality factor of the analysis: "inf" for an ideal element, blanks at
// both ends ignored as around a number; nothing when the text is neither.
std::optional<Real> QualityOf(std::string_view text) {
  if (WithoutBlanks(text) == kIdealQText)
    return kIdealQ;
  const std::optional<Real> value = ParseReal(text);
  if (!value || !(*value >= kLeastAnalysisQ && *value <= kMostAnalysisQ))
    return std::nullopt;
  return value;
}

std::optional<Real> PartMHzOf(std::string_view text) {
  const std::optional<Real> mhz = ParseReal(text);
  if (!mhz || !(*mhz >= kLeastPartMHz && *mhz <= kMostPartMHz))
    return std::nullopt;
  return mhz;
}

// Q[@MHZ]: the Q and the frequency it is taken at, in Hz.
struct QualityAt {
  Real q = kIdealQ;
  std::optional<Real> hertz;
};

std::optional<QualityAt> QualityAtOfText(std::string_view text) {
  const std::size_t at = text.find('@');
  const std::optional<Real> q = QualityOf(text.substr(0, at));
  if (!q)
    return std::nullopt;
  if (at == std::string_view::npos)
    return QualityAt{.q = *q, .hertz = std::nullopt};
  const std::optional<Real> mhz = PartMHzOf(text.substr(at + 1));
  if (!mhz)
    return std::nullopt;
  return QualityAt{.q = *q, .hertz = *mhz * kHertzPerMHz};
}

// A Q given as a number is the Q alone; "inf" and Q@MHZ are texts.
std::optional<QualityAt> QualityAtOf(const OptionValue& value) {
  const std::optional<Real> q = SingleNumber(value);
  if (!q)
    return QualityAtOfText(value.text);
  if (!(*q >= kLeastAnalysisQ && *q <= kMostAnalysisQ))
    return std::nullopt;
  return QualityAt{.q = *q, .hertz = std::nullopt};
}

std::string QualityRange() {
  return Concat(Number(kLeastAnalysisQ), " to ", Number(kMostAnalysisQ), " (inf: ideal)");
}

std::string PartMHzRange() {
  return Concat(Number(kLeastPartMHz), " to ", Number(kMostPartMHz), " MHz");
}

std::string QualityProblem(const OptionValue& value) {
  const std::string_view text = value.text;
  if (text.empty())
    return kEmptyValue;
  if (QualityAtOf(value))
    return {};
  const std::size_t at = text.find('@');
  if (!QualityOf(text.substr(0, at)))
    return Concat("Value ", text.substr(0, at), " not in range ", QualityRange());
  return Concat("Value ", text, ": the frequency after @ is not in range ", PartMHzRange());
}

CLI::Option* AddQualityOption(Grammar& g, const std::string& name, const std::string& help,
                              std::function<void(QualityAt)> store) {
  return AddValueOption(g, name, help, Concat("[", QualityRange(), "][@", PartMHzRange(), "]"),
                        {.problem = &QualityProblem,
                         .store = [store = std::move(store)](
                                      const OptionValue& value) { store(*QualityAtOf(value)); }})
      ->type_name("Q[@MHZ]");
}

CLI::Option* AddPartMHzOption(Grammar& g, const std::string& name, const std::string& help,
                              Real& hertz) {
  return AddNumberOption(g, name, help, kLeastPartMHz, kMostPartMHz,
                         [&hertz](Real mhz) { hertz = mhz * kHertzPerMHz; })
      ->type_name("MHZ");
}

// The ranges of the values only the batch asks for.
constexpr Real kLeastAttenuationDb = 1;
constexpr Real kMostAttenuationDb = 200;
constexpr Real kLeastPhaseErrorDegrees = 0.01;
constexpr Real kMostPhaseErrorDegrees = 5;

void AddResponseOptions(Grammar& g, Collected& c) {
  CLI::App& app = g.app;
  ResponseParameters& r = c.request.state.response;
  AddNumberOption(g, "--attenuation", "least stopband attenuation in dB (elliptic)",
                  kLeastAttenuationDb, kMostAttenuationDb, [&r](Real db) { r.attenuationDb = db; })
      ->default_str(ShortestText(ResponseParameters{}.attenuationDb));
  AddNumberOption(g, "--phase-error",
                  "equiripple phase error in degrees (linear-phase; 0.05 and 0.5 are usual)",
                  kLeastPhaseErrorDegrees, kMostPhaseErrorDegrees,
                  [&r](Real degrees) { r.phaseErrorDegrees = degrees; })
      ->default_str(ShortestText(ResponseParameters{}.phaseErrorDegrees));
  AddFieldsOption(g, "--stopband",
                  "judge the design against ATTEN:MHZ, the least attenuation in dB from a "
                  "frequency in MHz on into the stopband, and list the least n of each response "
                  "for it (needed by --sections auto; an elliptic design without --attenuation "
                  "begins its stopband at MHZ with the most attenuation its n has there)",
                  c.stopband)
      ->type_name("ATTEN:MHZ");
  app.add_option("--cutoff-at", c.cutoffAt,
                 "where --cutoff (or --lower and --upper) lies: ripple, the ripple edge of a "
                 "chebyshev or elliptic response; 3db, the 3.01 dB point (the other responses')")
      ->check(CLI::IsMember(NamesOf(kCutoffAtNames)))
      ->capture_default_str();
}

void AddDesignOptions(Grammar& g, Collected& c) {
  CLI::App& app = g.app;
  DesignState& s = c.request.state;
  std::vector<std::string> kinds = NamesOf(kKindNames);
  for (const std::string& name : NamesOf(kThreePortKindNames))
    kinds.push_back(name);
  app.add_option("--kind", c.kind, "filter kind")
      ->check(CLI::IsMember(kinds))
      ->capture_default_str();
  app.add_option("--response", c.response, "response")
      ->check(CLI::IsMember(NamesOf(kResponseNames)))
      ->capture_default_str();
  app.add_option("--termination", c.termination,
                 "one-sided: the load of a current source with the source resistance; "
                 "two-sided: between equal terminations")
      ->check(CLI::IsMember(NamesOf(kTerminationNames)))
      ->capture_default_str();
  AddResponseOptions(g, c);
  for (const ParameterRow& row : kParameterTable) {
    if (row.id == ParameterId::SectionCount) {
      AddSectionsOption(g, row, c);
      continue;
    }
    // Every entered value of zero the range takes is refused by the design
    // check or the analysis: the help gives the range a design takes.
    AddNumberOption(
        g, Concat("--", row.name), HelpOf(row.id), row.lowest, row.highest,
        [&s, field = row.real](Real value) { s.parameters.*field = value; }, row.type,
        row.lowest == 0 ? "above 0" : "")
        ->default_str(ShortestText(DefaultOf(row)));
  }
}

void AddAnalysisOptions(Grammar& g, Collected& c) {
  CLI::App& app = g.app;
  PartOptions& parts = c.request.parts;
  AddQualityOption(g, "--ql",
                   "inductor Q of the analysis (inf: ideal), at MHZ for --q-law constant-r or "
                   "sqrt-f [default: --q, at the cutoff or band centre]",
                   [&c, &parts](QualityAt q) {
                     c.inductorQ = q.q;
                     parts.inductorQHertz = q.hertz;
                   });
  AddQualityOption(g, "--qc", "capacitor Q of the analysis (inf: ideal), at MHZ as --ql",
                   [&c, &parts](QualityAt q) {
                     c.request.quality.capacitorQ = q.q;
                     parts.capacitorQHertz = q.hertz;
                   })
      ->default_str(std::string(kIdealQText));
  app.add_option("--q-law", c.qLaw,
                 "how the parts' Q goes with frequency: constant; constant-r, the series "
                 "resistance of the Q at MHZ (an inductor's Q grows as f, a capacitor's falls "
                 "as 1/f); sqrt-f, that resistance growing as the square root of f (skin effect)")
      ->check(CLI::IsMember(NamesOf(kQLawNames)))
      ->capture_default_str();
  AddPartMHzOption(g, "--inductor-srf",
                   "self-resonance of every inductor in MHz (its self-capacitance)",
                   parts.inductorSelfResonanceHertz);
  AddPartMHzOption(g, "--capacitor-srf",
                   "self-resonance of every capacitor in MHz (its lead inductance)",
                   parts.capacitorSelfResonanceHertz);
  app.add_option("--parts", c.partsFile,
                 "the parts' own models, element by element, from a JSON file (Q, law, "
                 "self-resonance, or a measured Touchstone .s2p of the part)")
      ->type_name("FILE.json");
  AddFieldsOption(g, "--sweep",
                  "sweep START:STOP:POINTS in MHz for --csv, --touchstone and --spice "
                  "[default: the passband and its skirts, 401 points]",
                  c.sweep);
  app.add_flag("--log", c.logarithmic, "space the sweep's points logarithmically");
}

void AddOutputOptions(Grammar& g, Collected& c) {
  CLI::App& app = g.app;
  app.add_flag("--json", c.json, "print every result as one JSON document instead of the summary");
  app.add_option("--lang", c.language,
                 "language of the summary [default: ru when the locale's language is Russian, "
                 "else en]")
      ->check(CLI::IsMember(
          std::vector<std::string>{std::string(kEnglishName), std::string(kRussianName)}));
  app.add_option("--report", c.report,
                 "write the code page 866 report to FILE (-: standard output)")
      ->type_name("FILE");
  app.add_option("--schematic", c.schematic, "write the schematic drawing to FILE.png")
      ->type_name("FILE");
  app.add_option("--csv", c.csv, "write the sweep of every variant to FILE (-: standard output)")
      ->type_name("FILE");
  app.add_option("--touchstone", c.touchstone,
                 "write the two-port to FILE.s2p (Touchstone, --touchstone-version; -: standard "
                 "output)")
      ->type_name("FILE");
  app.add_option("--touchstone-version", c.touchstoneVersion,
                 "1.1: both ports referred to the load resistance (the S-parameters "
                 "renormalised where the source differs), which every reader takes; 2.0: each "
                 "port referred to its own termination")
      ->check(CLI::IsMember(
          std::vector<std::string>(kTouchstoneVersionNames.begin(), kTouchstoneVersionNames.end())))
      ->capture_default_str();
  app.add_option("--ladder", c.ladder,
                 "the ladder the drawing, the plot, the sweep files, the Touchstone file, the "
                 "netlist and the KiCad sheet show: built, the one to build (with --series the "
                 "standard-part ladder: optimised, solved or snapped); designed, the synthesis' "
                 "values")
      ->check(CLI::IsMember(std::vector<std::string>(kLadderNames.begin(), kLadderNames.end())))
      ->capture_default_str();
  app.add_option("--variant", c.variant,
                 "the variant --touchstone and --kicad write and --plot draws")
      ->check(CLI::IsMember(std::vector<std::string>(kVariantNames.begin(), kVariantNames.end())))
      ->capture_default_str();
  app.add_option("--spice", c.spice,
                 "write a SPICE netlist with a test bench to FILE (-: standard output)")
      ->type_name("FILE");
  app.add_option("--kicad", c.kicad,
                 "write the --variant ladder as a KiCad 6 schematic to FILE.kicad_sch, with the "
                 "--series values when given (-: standard output)")
      ->type_name("FILE");
  app.add_option("--bom", c.bom,
                 "write the bill of materials of the --variant ladder to FILE as CSV: its parts "
                 "grouped, their values, series, tolerances and windings (-: standard output)")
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
// The resonator inductances --resonator-nh takes, in nH.
constexpr Real kLeastResonatorNh = 0.1;
constexpr Real kMostResonatorNh = 1e6;
// The powers --power takes, from a microwatt to ten megawatts, the
// standing-wave ratios of --vswr and the harmonic levels of --harmonic-dbc.
constexpr Real kLeastPowerWatts = 1e-6;
constexpr Real kMostPowerWatts = 1e7;
constexpr Real kMostVswr = 100;
constexpr Real kLeastHarmonicDbc = -300;

void AddBuildOptions(Grammar& g, Collected& c) {
  CLI::App& app = g.app;
  app.add_option("--series", c.series,
                 "snap every L and C to the nearest value of an IEC 60063 series and "
                 "analyse the snapped ladder too")
      ->check(CLI::IsMember(SeriesNames()));
  AddNumberOption(g, "--tolerance",
                  "analyse ladders with every element drawn uniformly within +-PERCENT "
                  "(of the --series values when given)",
                  0, 100, [&c](Real percent) { c.tolerance = percent; })
      ->type_name("PERCENT");
  AddNumberOption(g, "--inductor-tolerance",
                  "with --tolerance: the inductors within +-PERCENT instead (without it, "
                  "inductors wound on a toroid are drawn within their core's AL spread)",
                  0, 100, [&c](Real percent) { c.inductorTolerance = percent; })
      ->type_name("PERCENT");
  AddNumberOption(
      g, "--trials", "number of ladders the tolerance analysis draws", 1, kMostTrials,
      [&c](Real count) { c.trials = static_cast<int>(count); }, ParameterType::Integer)
      ->default_str(std::to_string(kDefaultTrials));
  app.add_option("--seed", c.seed, "seed of the tolerance analysis' draws")
      ->type_name("UINT64")
      ->default_str(std::to_string(kDefaultSeed));
  AddFieldsOption(g, "--mask",
                  "yield against LOSS:ATTEN:MHZ[:PASSMHZ], the most passband loss and the "
                  "least attenuation at a frequency, in dB and MHz; PASSMHZ: the passband edge "
                  "the loss is judged to (default: the designed edge)",
                  c.mask)
      ->type_name("LOSS:ATTEN:MHZ[:PASSMHZ]");
  app.add_option("--plot", c.plot,
                 "draw |S21| and |S11| of the --variant ladder to FILE.png; - draws it on "
                 "the terminal after the summary")
      ->type_name("FILE");
  app.add_flag("--plot-delay", c.plotDelay, "add the group delay to the --plot picture");
  app.add_option("--fix", c.fix,
                 "with --series: the parts kept at standard values (capacitors, inductors or "
                 "all); the others are solved so that the response comes back to the ideal one")
      ->check(CLI::IsMember(std::vector<std::string>{"capacitors", "inductors", "all"}));
  app.add_flag("--optimise", c.optimise,
               "with --series: search the standard values just below and above every fixed "
               "part for the least deviation from the ideal response");
  app.add_option("--inductors", c.inductors,
                 "wind every inductor of the ladder to build on a toroid, toroid:CORE (T50-2, "
                 "FT37-61, ...): the turns, the wire and the copper's Q, and the values the "
                 "whole turns give analysed as the ladder to build; or as an air-core coil on "
                 "a form of that diameter, air:DIAMETER_MM: turns, pitch, length and wire; or "
                 "auto: each on the iron powder core whose mix suits the frequency, the "
                 "smallest that carries it (at --power, its current and flux too), else on an "
                 "air-core form")
      ->type_name("toroid:CORE|air:MM|auto");
  app.add_option("--calibrate", c.calibrations,
                 "with --inductors: take the core's AL from a test winding you measured, "
                 "CORE:TURNS:NH (T50-2:20:2080: 20 turns measured 2080 nH); with auto, of any "
                 "core, as often as there are cores")
      ->type_name("CORE:TURNS:NH");
  AddNumberOption(g, "--power",
                  "rate every part of the ladder to build for a source of WATTS available "
                  "power (a transmitter's): each element's peak voltage and RMS current, worst "
                  "over the passband, the capacitors' voltage rating, the wire and the core's "
                  "flux density",
                  kLeastPowerWatts, kMostPowerWatts, [&c](Real watts) { c.power = watts; })
      ->type_name("WATTS");
  AddNumberOption(g, "--vswr",
                  "with --power: into a load of this standing-wave ratio at its worst phase", 1,
                  kMostVswr, [&c](Real vswr) { c.vswr = vswr; })
      ->type_name("SWR");
  AddNumberOption(g, "--harmonic-dbc",
                  "with --power: the same source this many dB below the carrier (-30) at the "
                  "stopband points and a lowpass' harmonics",
                  kLeastHarmonicDbc, 0, [&c](Real dbc) { c.harmonicDbc = dbc; })
      ->type_name("DBC");
  AddNumberOption(g, "--resonator-nh",
                  "coupled-bandpass: realise the design with resonators of this inductance in "
                  "nH, so that the capacitors fall where they can be bought",
                  kLeastResonatorNh, kMostResonatorNh,
                  [&c](Real nh) { c.request.resonatorHenries = nh / kNanoPerUnit; })
      ->type_name("NH");
  app.add_flag("--refine", c.refine,
               "coupled-bandpass: also adjust the ladder's values so that its lossless response "
               "meets the band edges and the ripple exactly, beside the designed ladder");
  AddNumberOption(g, "--target-yield",
                  "with --tolerance and --mask: which parts need a tighter tolerance (10, 5, 2, "
                  "1 %) for the yield to reach PERCENT, cheapest first",
                  0, 100, [&c](Real percent) { c.targetYield = percent; })
      ->type_name("PERCENT");
  app.add_flag("--sensitivity", c.sensitivity,
               "the change of every response figure for +1 % of each element in turn (of the "
               "--series values when given)");
}

// Decimal digits only, within 64 bits, blanks at both ends ignored as around
// any number: a sign or an overflow is refused rather than wrapped or clamped
// into some other seed.
bool ReadSeed(const std::string& text, std::uint64_t& seed) {
  const std::string_view digits = WithoutBlanks(text);
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, seed);
  return error == std::errc() && stop == end;
}

// The numbers of a value whose every field is a finite number; none
// otherwise.
std::optional<std::vector<Real>> NumbersOf(const OptionValue& value) {
  std::vector<Real> numbers;
  for (const OptionField& field : value.fields) {
    if (!field.number || !std::isfinite(*field.number))
      return std::nullopt;
    numbers.push_back(*field.number);
  }
  return numbers;
}

// LOSS:ATTEN:MHZ, all three finite, the loss and the attenuation not
// negative and the frequency above 0.
std::optional<std::string> ReadMask(const OptionValue& given, ToleranceSpec& trialPlan) {
  const std::string& text = given.text;
  // LOSS, ATTEN and MHZ, and the passband edge PASSMHZ when given.
  std::optional<std::vector<Real>> numbers = NumbersOf(given);
  if (!numbers || (numbers->size() != 3 && numbers->size() != 4))
    return Concat("--mask: expected LOSS:ATTEN:MHZ[:PASSMHZ] in dB, dB and MHz, got ", text);
  const std::size_t count = numbers->size();
  numbers->resize(4);
  const std::vector<Real>& values = *numbers;
  if (values[0] < 0 || values[1] < 0 || !(values[2] > 0) || (count == 4 && !(values[3] > 0)))
    return Concat(
        "--mask: the loss and attenuation must not be negative and the frequencies "
        "must be above 0, got ",
        text);
  const auto outside = [](Real mhz) { return mhz < kLeastSweepMHz || mhz > kMostSweepMHz; };
  if (outside(values[2]) || (count == 4 && outside(values[3])))
    return Concat("--mask: ", SweepRangeProblem(), ", got ", text);
  trialPlan.mask = ResponseMask{.maxPassbandLossDb = values[0],
                                .minStopbandDb = values[1],
                                .stopbandHertz = values[2] * kHertzPerMHz};
  if (count == 4)
    trialPlan.mask->passbandEdgeHertz = values[3] * kHertzPerMHz;
  return std::nullopt;
}

std::vector<std::string_view> ColonFieldsOf(std::string_view text);

// --calibrate CORE:TURNS:NH of the core of --inductors (any core of the
// table with --inductors auto: `core` empty).
std::optional<std::string> ReadCalibration(const std::string& text,
                                           std::optional<ToroidCore>& core) {
  const std::vector<std::string_view> fields = ColonFieldsOf(text);
  const std::optional<ToroidCore> named =
      fields.size() == 3 ? ToroidCoreNamed(fields[0]) : std::nullopt;
  const std::optional<long long> turns =
      fields.size() == 3 ? ParseInteger(fields[1]) : std::nullopt;
  const std::optional<Real> nh = fields.size() == 3 ? ParseReal(fields[2]) : std::nullopt;
  if (!named || !turns || *turns < 1 || *turns > 10000 || !nh || !(*nh > 0) || !std::isfinite(*nh))
    return Concat(
        "--calibrate: expected CORE:TURNS:NH, a core of the table, 1 to 10000 turns "
        "and the inductance they measured in nH above 0, got ",
        text);
  if (core && named->Name() != core->Name())
    return Concat("--calibrate: ", named->Name(), " is not the core of --inductors (", core->Name(),
                  ")");
  core = Calibrated(core.value_or(*named), {.turns = static_cast<int>(*turns), .nanohenries = *nh});
  return std::nullopt;
}

// --inductors toroid:CORE, air:MM or auto, and its --calibrate.
std::optional<std::string> ReadInductors(const std::string& text,
                                         const std::vector<std::string>& calibrations,
                                         BuildOptions& build) {
  if (text.empty()) {
    if (!calibrations.empty())
      return std::string("--calibrate: it needs --inductors toroid:CORE or auto");
    return std::nullopt;
  }
  const CoilRequestOutcome read = ReadCoilRequest(text, "--inductors");
  if (read.problem)
    return read.problem;
  if (read.coil.airFormMm && !calibrations.empty())
    return std::string("--calibrate: it is for a toroid's core, not an air-core coil");
  CoilRequest& coil = build.inductors.emplace(read.coil);
  for (const std::string& calibration : calibrations) {
    std::optional<ToroidCore> core = coil.toroid;
    if (auto problem = ReadCalibration(calibration, core))
      return problem;
    if (coil.toroid)
      coil.toroid = core;
    else
      build.calibratedCores.push_back(*core);
  }
  return std::nullopt;
}

// The options that give the inductors a model: with any of them an air
// coil keeps it.
constexpr std::array kInductorModelOptions = {"--q", "--ql", "--q-law", "--inductor-srf",
                                              "--parts"};

// The standard values, the tolerance analysis and the plot.
std::optional<std::string> CompleteBuild(Collected& c) {
  DesignRequest& r = c.request;
  r.build.series = SeriesNamed(c.series);
  r.build.sensitivity = c.sensitivity ? SensitivityRequest::PerElement : SensitivityRequest::None;
  // The turns of --inductors are fixed parts too: --fix inductors solves the
  // capacitors against them, with or without a series.
  const bool woundFixed = c.fix == "inductors" && !c.inductors.empty() && !c.optimise;
  if ((!c.fix.empty() || c.optimise) && !r.build.series && !woundFixed)
    return "--fix and --optimise: they need --series E6|E12|E24|E48|E96|E192 (or, for --fix "
           "inductors, --inductors)";
  if (!c.fix.empty()) {
    r.build.fixed = c.fix == "capacitors"  ? FixedParts::Capacitors
                    : c.fix == "inductors" ? FixedParts::Inductors
                                           : FixedParts::All;
  }
  r.build.search = c.optimise ? StandardSearch::Neighbours : StandardSearch::Nearest;
  if (auto problem = ReadInductors(c.inductors, c.calibrations, r.build))
    return problem;
  // An air coil's own estimate unless the options model the inductors.
  r.build.coilModels = std::none_of(kInductorModelOptions.begin(), kInductorModelOptions.end(),
                                    [&](const char* option) { return c.given.contains(option); });
  if ((c.vswr || c.harmonicDbc) && !c.power)
    return "--vswr and --harmonic-dbc: they need --power WATTS";
  if (c.power) {
    r.build.power = PowerSpec{
        .availableWatts = *c.power, .vswr = c.vswr.value_or(1), .harmonicDbc = c.harmonicDbc};
  }
  if (c.targetYield && (!c.tolerance || !c.mask))
    return "--target-yield: it needs --tolerance PERCENT and --mask LOSS:ATTEN:MHZ";
  r.build.targetYieldPercent = c.targetYield;
  if (!c.tolerance && (c.trials || !c.seed.empty() || c.mask || c.inductorTolerance))
    return "--trials, --seed, --mask and --inductor-tolerance: they need --tolerance PERCENT";
  if (c.tolerance) {
    ToleranceSpec trialPlan{
        .percent = *c.tolerance, .trials = c.trials.value_or(kDefaultTrials), .seed = kDefaultSeed};
    trialPlan.inductorPercent = c.inductorTolerance;
    if (!c.seed.empty() && !ReadSeed(c.seed, trialPlan.seed))
      return Concat("--seed: Value ", c.seed, " is not a whole number from 0 to ",
                    std::to_string(std::numeric_limits<std::uint64_t>::max()));
    if (c.mask) {
      if (auto problem = ReadMask(*c.mask, trialPlan))
        return problem;
    }
    r.build.tolerance = trialPlan;
  }
  c.outputs.plotPath = PathOf(c.plot);
  c.outputs.plotDelay = c.plotDelay;
  if (c.plotDelay && !c.outputs.plotPath)
    return "--plot-delay: it needs --plot FILE";
  if (c.plot == kPlotToTerminal && c.json)
    return "--plot -: the terminal plot goes with the text summary, not with --json";
  return std::nullopt;
}

// The fields of a text between its colons: "1:2:" has three, the last empty.
std::vector<std::string_view> ColonFieldsOf(std::string_view text) {
  std::vector<std::string_view> fields;
  for (std::size_t colon = text.find(':'); colon != std::string_view::npos;
       colon = text.find(':')) {
    fields.push_back(text.substr(0, colon));
    text.remove_prefix(colon + 1);
  }
  fields.push_back(text);
  return fields;
}

// START:STOP:POINTS when given; the default sweep depends on the design and
// is chosen once the design has been checked.
std::optional<std::string> ReadSweep(Collected& c) {
  if (!c.sweep)
    return std::nullopt;
  SweepPlan plan{.scale = c.logarithmic ? SweepScale::Logarithmic : SweepScale::Linear};
  const std::vector<OptionField>& fields = c.sweep->fields;
  // The count checked before it becomes an int: one beyond int would wrap
  // into range.
  const auto isCount = [](const OptionField& f) {
    return f.whole && f.number && *f.number >= 0 && *f.number <= kMaxSweepPoints;
  };
  if (fields.size() != 3 || !fields[0].number || !fields[1].number || !isCount(fields[2]))
    return Concat("--sweep: expected START:STOP:POINTS with frequencies in MHz, got ",
                  c.sweep->text);
  plan.startMHz = fields[0].number.value_or(0);
  plan.stopMHz = fields[1].number.value_or(0);
  plan.points = static_cast<int>(fields[2].number.value_or(0));
  if (const auto refusal = CheckSweep(plan))
    return Concat("--sweep: ", *refusal);
  c.request.sweep = plan;
  return std::nullopt;
}

// The upper band edge below the lower one: the message names whichever edge
// is the default rather than an entered value.
std::string BandEdgeConflict(const Collected& c) {
  const DesignParameters& p = c.request.state.parameters;
  if (!c.given.contains("--upper")) {
    return Concat("--lower: the default --upper ", Number(p.upperEdgeMHz), " is below --lower ",
                  Number(p.lowerEdgeMHz), "; give --upper too");
  }
  const char* lower = c.given.contains("--lower") ? " (--lower)" : " (the default --lower)";
  return Concat("--upper: Value ", Number(p.upperEdgeMHz), " not in range ", Number(p.lowerEdgeMHz),
                lower, " to ", Number(kHighestMHz));
}

// The analysis, the exports and the simulation drive a one-sided design
// through its source resistance, whose S-parameters 0 ohm would leave 0/0.
// (The design check refuses 0 ohm for the coupled-resonator kind already, in
// the dialogue's words; the dialogue takes it for the others, whose report
// holds for a current source.)
std::optional<std::string> CheckSource(const DesignState& s) {
  if (s.termination != Termination::OneSided || s.parameters.sourceOhms != 0 ||
      s.filterKind == FilterKind::BandPassQuasiPolynomial)
    return std::nullopt;
  return "--source: Value 0 is not above 0: the analysis drives a one-sided design through its "
         "source resistance";
}

// The combinations of response, kind and termination the general synthesis
// does not design.
std::optional<std::string> CheckResponseChoice(const Collected& c) {
  const DesignState& s = c.request.state;
  const ResponseRow& row = ResponseRowOf(s.responseKind);
  if (UsesGeneralSynthesis(s) && s.termination == Termination::OneSided) {
    return Concat("--termination: a one-sided design is made for a butterworth or chebyshev ",
                  "lowpass, highpass or bandpass at its own edge; this one is designed ",
                  "two-sided");
  }
  if (row.zeros == ResponseZeros::Finite && s.filterKind == FilterKind::BandPassQuasiPolynomial) {
    return Concat("--kind: coupled-bandpass is designed for the all-pole responses, not ",
                  row.name);
  }
  if (row.reads == ResponseReads::RippleAndAttenuation &&
      !(s.response.attenuationDb > s.parameters.rippleDb)) {
    return Concat("--attenuation: Value ", Number(s.response.attenuationDb),
                  " is not above the ripple ", Number(s.parameters.rippleDb));
  }
  if (c.given.contains("--cutoff-at") && s.response.cutoffAt == CutoffAt::ResponseEdge &&
      row.cutoff == NativeCutoff::HalfPower) {
    return Concat("--cutoff-at: ", row.name,
                  " has no ripple edge; its cutoff is its 3.01 dB point (3db)");
  }
  return std::nullopt;
}

// Where the stopband of the state's kind lies, for the message of a
// --stopband frequency outside it.
std::string StopbandOfKind(const DesignState& s) {
  const DesignParameters& p = s.parameters;
  switch (s.filterKind) {
    case FilterKind::LowPass:
      return Concat("above ", Number(p.cutoffMHz), " MHz");
    case FilterKind::HighPass:
      return Concat("below ", Number(p.cutoffMHz), " MHz");
    case FilterKind::BandStop:
      return Concat("between ", Number(p.lowerEdgeMHz), " and ", Number(p.upperEdgeMHz), " MHz");
    case FilterKind::BandPassPolynomial:
    case FilterKind::BandPassQuasiPolynomial:
      break;
  }
  return Concat("below ", Number(p.lowerEdgeMHz), " MHz and above ", Number(p.upperEdgeMHz),
                " MHz");
}

// ATTEN:MHZ: the attenuation within the range of --attenuation and above the
// ripple, the frequency above 0 and at most the form's highest.
std::optional<std::string> ReadStopband(const OptionValue& given, const DesignParameters& p,
                                        StopbandMask& mask) {
  const std::string& text = given.text;
  const std::vector<OptionField>& fields = given.fields;
  const std::optional<Real> db = fields.size() == 2 ? fields[0].number : std::nullopt;
  const std::optional<Real> mhz = fields.size() == 2 ? fields[1].number : std::nullopt;
  if (!db || !mhz)
    return Concat("--stopband: expected ATTEN:MHZ in dB and MHz, got ", text);
  if (!(*db >= kLeastAttenuationDb && *db <= kMostAttenuationDb))
    return Concat("--stopband: the attenuation must be from ", Number(kLeastAttenuationDb), " to ",
                  Number(kMostAttenuationDb), " dB, got ", text);
  if (!(*mhz > 0 && *mhz <= kHighestMHz))
    return Concat("--stopband: the frequency must be above 0 and at most ", Number(kHighestMHz),
                  " MHz, got ", text);
  if (!(*db > p.rippleDb))
    return Concat("--stopband: the attenuation ", Number(*db), " dB is not above the ripple ",
                  Number(p.rippleDb), " dB");
  mask = {.attenuationDb = *db, .stopbandMHz = *mhz};
  return std::nullopt;
}

// The mask of --stopband, with the attenuation of an elliptic design that
// does not give its own; before the response's checks.
std::optional<std::string> CompleteStopband(Collected& c) {
  DesignRequest& r = c.request;
  if (!c.stopband) {
    if (c.order == OrderChoice::Least)
      return "--sections auto: it needs --stopband ATTEN:MHZ";
    return std::nullopt;
  }
  StopbandRequest stopband;
  stopband.choice = c.order;
  if (auto problem = ReadStopband(*c.stopband, r.state.parameters, stopband.mask))
    return problem;
  if (r.state.responseKind == ResponseKind::Elliptic && !c.given.contains("--attenuation"))
    r.state.response.attenuationDb = stopband.mask.attenuationDb;
  r.stopband = stopband;
  return std::nullopt;
}

// The least n of every response for the mask, and the design's n: the least
// of its response with --sections auto.
std::optional<std::string> ChooseOrder(DesignRequest& r, const std::set<std::string>& given) {
  if (!r.stopband)
    return std::nullopt;
  StopbandRequest& stopband = *r.stopband;
  const StopbandMask& mask = stopband.mask;
  const Real omega = PrototypeOmegaOf(r.state, mask.stopbandMHz);
  if (!(omega > 1))
    return Concat("--stopband: ", Number(mask.stopbandMHz), " MHz is not in the stopband, ",
                  StopbandOfKind(r.state));
  stopband.table = OrderTable(r.state, omega, mask.attenuationDb);
  if (stopband.choice == OrderChoice::Least) {
    const auto own =
        std::find_if(stopband.table.begin(), stopband.table.end(),
                     [&r](const OrderNeed& need) { return need.response == r.state.responseKind; });
    const std::optional<int> least = own == stopband.table.end() ? std::nullopt : own->sections;
    if (!least)
      return Concat("--sections auto: no n from ", std::to_string(kMinSections), " to ",
                    std::to_string(kMaxSections), " gives ",
                    NameOf(kResponseNames, r.state.responseKind), " ", Number(mask.attenuationDb),
                    " dB at ", Number(mask.stopbandMHz), " MHz");
    r.state.parameters.sectionCount = static_cast<std::int16_t>(*least);
  }
  // An elliptic design without its own --attenuation begins its stopband at
  // the mask's frequency, with the most attenuation its n has from there.
  if (r.state.responseKind == ResponseKind::Elliptic && !given.contains("--attenuation")) {
    if (const std::optional<Real> attenuation = EllipticAttenuationAtEdge(r.state, omega))
      r.state.response.attenuationDb = *attenuation;
  }
  stopband.verdict = VerdictOf(r.state, omega, mask.attenuationDb);
  return std::nullopt;
}

// The first option given an empty value ("" or --option=), which no option
// takes.
std::optional<std::string> EmptyValue(const CLI::App& app) {
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& result : option->results()) {
      if (result.empty())
        return Concat(option->get_name(), ": ", kEmptyValue);
    }
  }
  return std::nullopt;
}

// The choice of a design that does not read the values of a row: its kind,
// its response (named after its inventor) or its termination.
std::string DesignNotReading(ReadWhen when, const DesignState& s) {
  std::string name;
  switch (when) {
    case ReadWhen::LowOrHighPass:
    case ReadWhen::BandPass:
      name = NameOf(kKindNames, s.filterKind);
      break;
    case ReadWhen::Chebyshev:
      name = NameOf(kResponseNames, s.responseKind);
      name.front() = static_cast<char>(name.front() - 'a' + 'A');
      break;
    case ReadWhen::OneSided:
      name = NameOf(kTerminationNames, s.termination);
      break;
    case ReadWhen::Always:
      break;
  }
  return name;
}

// A warning for each entered value that the design does not read.
std::vector<std::string> UnreadValues(const Collected& c) {
  std::vector<std::string> warnings;
  for (const ParameterRow& row : kParameterTable) {
    const std::string option = Concat("--", row.name);
    if (c.given.contains(option) && !IsRead(row, c.request.state)) {
      const bool kind =
          row.readWhen == ReadWhen::LowOrHighPass || row.readWhen == ReadWhen::BandPass;
      warnings.push_back(Concat(
          "warning: ", option, " is not used by a ",
          kind && c.request.threePort ? c.kind : DesignNotReading(row.readWhen, c.request.state),
          " design"));
    }
  }
  const ResponseRow& row = ResponseRowOf(c.request.state.responseKind);
  const std::string design = DesignNotReading(ReadWhen::Chebyshev, c.request.state);
  if (c.given.contains("--attenuation") && row.reads != ResponseReads::RippleAndAttenuation)
    warnings.push_back(Concat("warning: --attenuation is not used by a ", design, " design"));
  if (c.given.contains("--phase-error") && row.reads != ResponseReads::PhaseError)
    warnings.push_back(Concat("warning: --phase-error is not used by a ", design, " design"));
  const PartOptions& parts = c.request.parts;
  if (parts.law == QLaw::Constant && (parts.inductorQHertz || parts.capacitorQHertz))
    warnings.push_back("warning: @MHZ of --ql and --qc is not used by --q-law constant");
  return warnings;
}

// The options a three-port design does not take, refused by name.
std::optional<std::string> CheckThreePort(const Collected& c) {
  for (const std::string& option : c.given) {
    if (std::find(std::begin(kThreePortOptions), std::end(kThreePortOptions), option) ==
        std::end(kThreePortOptions))
      return Concat(
          option, ": a three-port design (--kind ", c.kind,
          ") takes --response, --sections, --ripple, --cutoff (the crossover), "
          "--load, the part models (--q, --ql, --qc, --q-law, --inductor-srf, "
          "--capacitor-srf), --sweep, --log, --power and --harmonic-dbc (an "
          "absorptive filter's), --series, --inductors toroid:CORE and --calibrate, --tolerance "
          "with --trials, --seed and --mask, and "
          "the outputs --json, --csv, --touchstone, --spice, --plot, --kicad, --schematic, --bom");
  }
  if (c.request.threePort == ThreePortKind::Diplexer && c.given.contains("--harmonic-dbc"))
    return std::string(
        "--harmonic-dbc: a diplexer's parts are rated at the power over its whole band, which "
        "holds every harmonic");
  return std::nullopt;
}

// The kind, or the three-port kind and the kind its parameters are read as.
std::optional<std::string> CompleteKind(Collected& c) {
  DesignRequest& r = c.request;
  const auto three = std::find_if(kThreePortKindNames.begin(), kThreePortKindNames.end(),
                                  [&](const auto& entry) { return entry.name == c.kind; });
  if (three == kThreePortKindNames.end()) {
    r.state.filterKind = ValueOf(kKindNames, c.kind);
    return std::nullopt;
  }
  r.threePort = three->value;
  if (three->value == ThreePortKind::BandDiplexer)
    return SynthesizeDiplexer({.kind = ThreePortKind::BandDiplexer,
                               .response = ResponseKind::Butterworth,
                               .n = 2,
                               .rippleDb = 0,
                               .crossoverHertz = 1,
                               .ohms = 1})
        .refusal;
  r.state.filterKind = three->value == ThreePortKind::BandDiplexer ? FilterKind::BandPassPolynomial
                                                                   : FilterKind::LowPass;
  return CheckThreePort(c);
}

// The rules that join two options, and the request's final form.
std::optional<std::string> Complete(Collected& c) {
  DesignRequest& r = c.request;
  DesignParameters& p = r.state.parameters;
  p.sectionCount = static_cast<std::int16_t>(c.sections);
  if (auto problem = CompleteKind(c))
    return problem;
  r.state.responseKind = ValueOf(kResponseNames, c.response);
  r.state.termination = ValueOf(kTerminationNames, c.termination);
  OutputChoices& o = c.outputs;
  o.variant = c.variant == kVariantNames.back() ? Variant::Two : Variant::One;
  r.sweepScale = c.logarithmic ? SweepScale::Logarithmic : SweepScale::Linear;
  if (HasBandEdges(r.state.filterKind) && p.upperEdgeMHz < p.lowerEdgeMHz)
    return BandEdgeConflict(c);
  r.state.response.cutoffAt = ValueOf(kCutoffAtNames, c.cutoffAt);
  if (auto problem = CheckSource(r.state))
    return problem;
  if (auto problem = CompleteStopband(c))
    return problem;
  if (auto problem = CheckResponseChoice(c))
    return problem;
  if (auto problem = ChooseOrder(r, c.given))
    return problem;
  if (static_cast<int>(o.variant) > VariantCount(r.state.filterKind))
    return "--variant: Value 2 not in range 1 to 1: this kind has one ladder";
  r.quality.inductorQ = c.inductorQ.value_or(p.resonatorQ);
  r.parts.law = ValueOf(kQLawNames, c.qLaw);
  r.parts.partsFile = PathOf(c.partsFile);
  // A Q of 0 is the design check's to refuse, as the dialogue's.
  if (!c.inductorQ && p.resonatorQ > 0 && p.resonatorQ < kLeastAnalysisQ) {
    return Concat("--q: Value ", Number(p.resonatorQ), " is below ", Number(kLeastAnalysisQ),
                  ", the least inductor Q of the analysis, which takes --q unless --ql is given");
  }
  o.format = c.json ? SummaryFormat::Json : SummaryFormat::Text;
  o.language = LanguageNamed(c.language).value_or(LanguageOfEnvironment());
  r.language = o.language;
  o.csvPath = PathOf(c.csv);
  o.touchstonePath = PathOf(c.touchstone);
  o.ladder = c.ladder == kLadderNames.back() ? LadderChoice::Designed : LadderChoice::ToBuild;
  o.touchstoneVersion = c.touchstoneVersion == kTouchstoneVersionNames.back()
                            ? TouchstoneVersion::V2
                            : TouchstoneVersion::V1;
  o.spicePath = PathOf(c.spice);
  o.kicadPath = PathOf(c.kicad);
  o.bomPath = PathOf(c.bom);
  o.reportPath = PathOf(c.report);
  o.schematicPath = PathOf(c.schematic);
  if (auto problem = CompleteBuild(c))
    return problem;
  if (r.resonatorHenries &&
      (r.state.filterKind != FilterKind::BandPassQuasiPolynomial ||
       r.state.termination != Termination::TwoSided || UsesGeneralSynthesis(r.state)))
    return "--resonator-nh: it needs --kind coupled-bandpass, two-sided, with a Butterworth or "
           "Chebyshev response";
  if (r.resonatorHenries && c.refine)
    return "--resonator-nh and --refine: the refinement is of the designed ladder; give one";
  if (c.refine && !CanRefine(r.state))
    return "--refine: it needs --kind coupled-bandpass with a Butterworth or Chebyshev response "
           "whose band edges are its response edges";
  r.refine = c.refine ? RefinementRequest::Refine : RefinementRequest::None;
  return ReadSweep(c);
}

}  // namespace

std::string_view VersionLine() {
  return kVersionLine;
}

namespace {

// The grammar's options, reading into `c`.
void DefineOptions(Grammar& g, Collected& c) {
  g.app.set_version_flag("--version", kVersionLine);
  g.app.get_formatter()->column_width(36);
  AddDesignOptions(g, c);
  AddAnalysisOptions(g, c);
  AddOutputOptions(g, c);
  AddBuildOptions(g, c);
  for (const CLI::Option* option : g.app.get_options()) {
    if (option->get_items_expected_max() == 0)
      continue;
    for (const std::string& name : option->get_lnames())
      g.valueOptions.insert(Concat("--", name));
    for (const std::string& name : option->get_snames())
      g.valueOptions.insert(Concat("-", name));
  }
}

// A parse that ends before the request is read: help, the version or a
// usage error.
struct Stopped {
  ParseStatus status;
  std::string message;
};

ParseOutcome OutcomeOf(Stopped stopped) {
  ParseOutcome outcome;
  outcome.status = stopped.status;
  outcome.message = std::move(stopped.message);
  return outcome;
}

ParseOutcome UsageError(std::string message) {
  return OutcomeOf({.status = ParseStatus::UsageError, .message = std::move(message)});
}

// CLI11's reading of the arguments after the program's name, given last
// first as CLI11 reads them.
std::optional<Stopped> Parse(Grammar& g, std::vector<std::string> reversed) {
  try {
    g.app.parse(std::move(reversed));
  } catch (const CLI::CallForHelp&) {
    if (g.help.empty())
      g.help = g.app.help();
    return Stopped{.status = ParseStatus::Help, .message = g.help};
  } catch (const CLI::CallForVersion&) {
    return Stopped{.status = ParseStatus::Version, .message = Concat(kVersionLine, "\n")};
  } catch (const CLI::ParseError& error) {
    return Stopped{.status = ParseStatus::UsageError, .message = error.what()};
  }
  return std::nullopt;
}

// The request of the options read, with the rules that join them.
ParseOutcome Finished(const CLI::App& app, Collected& c) {
  if (const auto empty = EmptyValue(app))
    return UsageError(*empty);
  for (const CLI::Option* option : app.get_options()) {
    if (option->count() > 0)
      c.given.insert(option->get_name());
  }
  if (const auto problem = Complete(c))
    return UsageError(*problem);
  return ParseOutcome{.status = ParseStatus::Run,
                      .message = {},
                      .request = c.request,
                      .outputs = c.outputs,
                      .warnings = UnreadValues(c),
                      .given = {c.given.begin(), c.given.end()}};
}

}  // namespace

namespace {

// The grammar and what it collects, defined once a thread: defining its
// options costs many times what a parse does. Each parse begins from the
// grammar cleared and the collection at its defaults, made anew in its own
// place: the options hold references into it, which then refer to the new
// one (a request is large, and made once rather than made and moved).
class ThreadGrammar {
 public:
  ThreadGrammar() { DefineOptions(g_, c_); }

  // The grammar ready for a parse.
  Grammar& Fresh() {
    g_.app.clear();
    std::destroy_at(&c_);
    std::construct_at(&c_);
    return g_;
  }
  Collected& collected() { return c_; }

 private:
  Grammar g_;
  Collected c_;
};

ThreadGrammar& GrammarOfThread() {
  thread_local ThreadGrammar grammar;
  return grammar;
}

}  // namespace

namespace {

// Whether an argument names one of the grammar's options that takes a value,
// so that the argument after it is that value whatever its text.
bool TakesTheNextArgument(const Grammar& g, std::string_view argument) {
  return argument.find('=') == std::string_view::npos && g.valueOptions.contains(argument);
}

// The arguments after the program's name as CLI11 should read them, last
// first as it takes them. CLI11 reads "--name=" as "--name" alone and takes
// the next argument for its value ("--upper= --q 5" set the upper edge to
// "--q"); here it is the empty value it spells, which the grammar refuses as
// empty.
std::vector<std::string> EmptyValuesSpelledOut(const Grammar& g, int argc,
                                               const char* const* argv) {
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc) + 1);
  bool isValue = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    optionsEnded = optionsEnded || (!isValue && argument == "--");
    const bool spelledEmpty = !isValue && !optionsEnded && argument.size() > 3 &&
                              argument.starts_with("--") && argument.back() == '=' &&
                              argument.find('=') == argument.size() - 1;
    if (spelledEmpty) {
      arguments.emplace_back(argument.substr(0, argument.size() - 1));
      arguments.emplace_back();
    } else {
      arguments.emplace_back(argument);
    }
    isValue = !isValue && TakesTheNextArgument(g, argument);
  }
  std::reverse(arguments.begin(), arguments.end());
  return arguments;
}

}  // namespace

ParseOutcome ParseDesignRequest(int argc, const char* const* argv) {
  ThreadGrammar& grammar = GrammarOfThread();
  Grammar& g = grammar.Fresh();
  Collected& c = grammar.collected();
  if (std::optional<Stopped> stopped = Parse(g, EmptyValuesSpelledOut(g, argc, argv)))
    return OutcomeOf(std::move(*stopped));
  return Finished(g.app, c);
}

OptionField OptionFieldOfText(std::string_view text) {
  return {.number = ParseReal(text), .whole = ParseInteger(text).has_value()};
}

OptionValue OptionValueOfText(std::string text) {
  OptionValue value;
  for (const std::string_view field : ColonFieldsOf(text))
    value.fields.push_back(OptionFieldOfText(field));
  value.text = std::move(text);
  return value;
}

// "--name=text", so that a text that begins with "-" stays the option's
// value; an empty text as an argument of its own, which the grammar refuses
// as empty ("--name=" would be a missing value).
std::vector<std::string> ArgumentsOf(const std::vector<GivenOption>& options) {
  std::vector<std::string> arguments;
  for (const GivenOption& option : options) {
    if (!option.value)
      arguments.push_back(option.name);
    else if (option.value->text.empty())
      arguments.insert(arguments.end(), {option.name, ""});
    else
      arguments.push_back(Concat(option.name, "=", option.value->text));
  }
  return arguments;
}

// The options of names, paths and flags go through CLI11 as the command
// line's; those of numbers to their readers with the numbers as given.
ParseOutcome ReadDesignRequest(const std::vector<GivenOption>& options) {
  ThreadGrammar& grammar = GrammarOfThread();
  Grammar& g = grammar.Fresh();
  Collected& c = grammar.collected();
  std::vector<GivenOption> texts;
  std::vector<std::pair<const ValueReader*, const GivenOption*>> numbers;
  for (const GivenOption& option : options) {
    if (option.name == "--help" || option.name == "--version")
      return UsageError("--help and --version are no options of a design");
    const auto reader = g.readers.find(option.name);
    if (reader != g.readers.end() && option.value)
      numbers.emplace_back(&reader->second, &option);
    else
      texts.push_back(option);
  }
  std::vector<std::string> arguments = ArgumentsOf(texts);
  std::reverse(arguments.begin(), arguments.end());
  if (std::optional<Stopped> stopped = Parse(g, std::move(arguments)))
    return OutcomeOf(std::move(*stopped));
  for (const auto& [reader, option] : numbers) {
    if (const std::string problem = reader->problem(*option->value); !problem.empty())
      return UsageError(Concat(option->name, ": ", problem));
    reader->store(*option->value);
    c.given.insert(option->name);
  }
  return Finished(g.app, c);
}

}  // namespace filtr
