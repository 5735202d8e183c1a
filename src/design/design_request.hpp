// One design as the command line asks for it: the design's choices and
// entered values, the quality factors of the analysis, the sweep, and the
// outputs to write. The Python module reads its keywords with the same
// grammar, so that the names, ranges, defaults and messages are one.
//
// ParseDesignRequest reads the arguments of `filtr design`;
// ReadDesignRequest the same options as a caller gives them who has their
// values as numbers already (the Python module), by the same grammar. Every option and
// its default are those of the interactive form, with the form's ranges (both
// ends accepted); a value outside them, an unknown option or a malformed
// sweep is a usage error whose message names the option and what it allows.
// --trials, --seed and --mask belong to --tolerance, and the terminal plot
// to the text summary: given without them they are usage errors too.
//
// Every number, the fields of --sweep and --mask too, is read by the form's
// grammar (base/number_grammar.hpp): decimal only ("010" is 10; 0x10 and
// 0x1p3 are no numbers), blanks at both ends ignored. An empty value is a
// usage error for every option. The analysis takes quality factors from
// 0.001 to 1e9 or inf (the inductors' from --q unless --ql is given), and
// frequencies that Hz holds (CheckSweep); a one-sided design needs a source
// resistance above 0. An upper band edge below the lower one names the edge
// that is a default. An entered value that the design does not read (the
// table's IsRead) is no error but a warning of the outcome.
//
// --refine refines the coupled-resonator ladder (analysis/coupled_refinement.hpp);
// with another kind, or a response of the general synthesis, it is a usage error.
//
// --stopband ATTEN:MHZ is a stopband the design is judged against (at least
// ATTEN dB from MHZ on, MHZ in the kind's stopband); --sections auto needs
// it and takes the least n that meets it (synthesis/order_selection.hpp). An
// elliptic design without --attenuation has ATTEN as its attenuation to
// choose n by, then begins its stopband at MHZ with the most attenuation that
// n has there (EllipticAttenuationAtEdge). The
// request holds the mask with the least n of every response.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/build_analysis.hpp"
#include "analysis/coupled_refinement.hpp"
#include "analysis/frequency_sweep.hpp"
#include "analysis/quality_factors.hpp"
#include "design/part_options.hpp"
#include "design/summary_language.hpp"
#include "model/design_state.hpp"
#include "model/ladder_network.hpp"
#include "synthesis/diplexer.hpp"
#include "synthesis/ladder_variant.hpp"
#include "synthesis/order_selection.hpp"

namespace filtr {

enum class SummaryFormat { Text, Json };

// Touchstone 1.1 refers both ports to one resistance; 2.0 gives each port
// its own (outputs/sweep_files.hpp).
enum class TouchstoneVersion : std::uint8_t { V1, V2 };

// Which ladder of a variant the outputs show (--ladder): the one to build
// (design/built_ladder.hpp) or the designed one.
enum class LadderChoice : std::uint8_t { ToBuild, Designed };

// What one design is: the choices and entered values, the part models of its
// analysis, the sweep, the standard values and the analyses as built. The
// Python module and the command both run it (design/design_run.hpp).
struct DesignRequest {
  DesignState state;  // choices and parameters; not yet synthesised
  QualityFactors quality;
  PartOptions parts;               // the parts' models beyond their Q
  std::optional<SweepPlan> sweep;  // none: the design's default sweep
  SweepScale sweepScale = SweepScale::Linear;
  BuildOptions build;                                  // standard values and tolerance analysis
  std::optional<StopbandRequest> stopband;             // --stopband
  RefinementRequest refine = RefinementRequest::None;  // --refine
  // The language of the design check's refusals: --lang, else the locale's.
  SummaryLanguage language = SummaryLanguage::English;
  // A ladder of one's own values (`filtr analyse`, design/ladder_file.hpp),
  // analysed in place of the designed variants and judged against the
  // response the design asks for.
  std::optional<LadderNetwork> ladder;
  // --resonator-nh: a coupled-resonator bandpass realised with resonators of
  // this inductance (synthesis/coupled_resonator_form.hpp).
  std::optional<Real> resonatorHenries;
  // --kind diplexer and the absorptive kinds (synthesis/diplexer.hpp): the
  // state's kind is then the lowpass whose cutoff is the crossover (a
  // bandpass for the band diplexer), and the options are those
  // kThreePortOptions lists.
  std::optional<ThreePortKind> threePort;
};

// The options a three-port design takes.
// clang-format off
inline constexpr std::string_view kThreePortOptions[] = {
    "--kind", "--response", "--sections", "--ripple", "--cutoff", "--load", "--q", "--ql", "--qc",
    "--q-law", "--inductor-srf", "--capacitor-srf", "--sweep", "--log", "--csv", "--touchstone",
    "--touchstone-version", "--spice", "--json", "--lang", "--power", "--harmonic-dbc", "--plot",
    "--series", "--tolerance", "--trials", "--seed", "--mask", "--kicad", "--schematic",
    "--inductors", "--calibrate", "--bom"};
// clang-format on

// What the command line asks to be shown and written of the design: read by
// the same grammar, written by the command (cli/output_options.hpp checks the
// paths).
struct OutputChoices {
  SummaryFormat format = SummaryFormat::Text;
  SummaryLanguage language = SummaryLanguage::English;  // --lang, else the locale's
  Variant variant = Variant::One;                       // of --touchstone, --kicad and --plot
  LadderChoice ladder = LadderChoice::ToBuild;          // --ladder
  std::optional<std::filesystem::path> csvPath;
  std::optional<std::filesystem::path> touchstonePath;
  TouchstoneVersion touchstoneVersion = TouchstoneVersion::V1;  // --touchstone-version
  std::optional<std::filesystem::path> spicePath;
  std::optional<std::filesystem::path> kicadPath;  // the --variant ladder
  std::optional<std::filesystem::path> bomPath;    // the --variant ladder's parts
  std::optional<std::filesystem::path> reportPath;
  std::optional<std::filesystem::path> schematicPath;
  std::optional<std::filesystem::path> plotPath;  // kPlotToTerminal: standard output
  bool plotDelay = false;                         // --plot-delay
};

// The --plot path that draws the plot on the terminal instead of a file.
inline constexpr const char* kPlotToTerminal = "-";

// The path of a text output (--report, --csv, --touchstone, --spice, --kicad, --bom) that
// writes it to standard output, in place of the summary.
inline constexpr const char* kStandardOutputPath = "-";

inline bool IsStandardOutput(const std::filesystem::path& path) {
  return path == kStandardOutputPath;
}

enum class ParseStatus {
  Run,         // `request` holds the design
  Help,        // `message` is the help text, for standard output
  Version,     // `message` is the version line, for standard output
  UsageError,  // `message` says what is wrong, for standard error
};

struct ParseOutcome {
  ParseStatus status = ParseStatus::UsageError;
  std::string message;
  DesignRequest request;
  OutputChoices outputs;
  // With Run: a line for standard error for each entered value the design
  // does not read ("warning: --ripple is not used by a Butterworth design").
  std::vector<std::string> warnings;
  // With Run: the options given ("--cutoff"), in the grammar's order.
  std::vector<std::string> given;
};

// The arguments after the program name, the first of them "design".
ParseOutcome ParseDesignRequest(int argc, const char* const* argv);

// One field of an option's value: its number when it is one of the grammar's
// (finite), and whether it is a whole number (given as an integer, or decimal
// digits alone).
struct OptionField {
  std::optional<Real> number;
  bool whole = false;
};

// An option's value: its text, as the messages quote it and as an option of
// names or paths takes it, and its fields between colons as numbers. The
// fields of a caller that has the numbers are those numbers.
struct OptionValue {
  std::string text;
  std::vector<OptionField> fields;
};

// The value of a text as the command line gives it: its fields read by the
// number grammar.
OptionValue OptionValueOfText(std::string text);
OptionField OptionFieldOfText(std::string_view text);

struct GivenOption {
  std::string name;                  // "--cutoff"
  std::optional<OptionValue> value;  // none: a flag
};

// The arguments of `filtr design` that give the options ("--name=text").
std::vector<std::string> ArgumentsOf(const std::vector<GivenOption>& options);

// The options in the order given, each at most once, read as
// ParseDesignRequest reads them (its messages too); --help and --version are
// usage errors here.
ParseOutcome ReadDesignRequest(const std::vector<GivenOption>& options);

// The line --version prints, without its line break: "filtr 0.1.0".
std::string_view VersionLine();

}  // namespace filtr
