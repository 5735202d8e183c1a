#include "cli/design_command.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/concat.hpp"
#include "base/number_grammar.hpp"
#include "base/pending_removals.hpp"
#include "base/printable_text.hpp"
#include "cli/design_files.hpp"
#include "cli/design_plot.hpp"
#include "cli/output_options.hpp"
#include "cli/progress_bar.hpp"
#include "design/design_request.hpp"
#include "design/design_run.hpp"
#include "design/fit_run.hpp"
#include "design/ladder_file.hpp"
#include "design/three_port_run.hpp"
#include "outputs/bill_of_materials.hpp"
#include "outputs/design_json.hpp"
#include "outputs/design_summary.hpp"
#include "outputs/fit_summary.hpp"
#include "outputs/kicad_schematic.hpp"
#include "outputs/spice_netlist.hpp"
#include "outputs/sweep_files.hpp"
#include "outputs/three_port_summary.hpp"
#include "report/ladder_report.hpp"
#include "synthesis/general_synthesis.hpp"

namespace filtr {

namespace {

// How a command's messages begin, and where they point for help.
struct Voice {
  std::string_view prefix;
  std::string_view hint;
};

constexpr Voice kDesignVoice{"filtr design: ", "Run 'filtr design --help' for the options."};
constexpr Voice kAnalyseVoice{"filtr analyse: ", "Run 'filtr analyse --help' for the options."};

// A line on standard error. Its text may hold a path or a name from the
// input, so it reaches the terminal printable (no control character or
// escape sequence of the input's).
void Say(const Voice& v, std::string_view text) {
  std::cerr << v.prefix << PrintableText(text) << "\n";
}

int Refuse(const Voice& v, const std::string& message) {
  Say(v, message);
  std::cerr << v.hint << "\n";
  return kDesignUsageError;
}

// Messages name standard output, not its "-".
std::string OutputName(const std::filesystem::path& path) {
  return IsStandardOutput(path) ? std::string("standard output") : path.string();
}

int OutputFailed(const Voice& v, const std::filesystem::path& path, const std::string& reason) {
  Say(v, Concat("cannot write ", OutputName(path), ": ", reason));
  return kDesignOutputFailed;
}

int OutputFailed(const Voice& v, const std::filesystem::path& path, OsStatus status) {
  return OutputFailed(v, path, std::strerror(status.errorNumber()));
}

// The name a netlist on standard output gives its results, as if it were
// "filtr.cir".
constexpr const char* kStandardOutputNetlistName = "filtr.cir";

// Whether a text output takes standard output, in place of the summary.
bool DataOnStandardOutput(const OutputChoices& o) {
  for (const auto* path :
       {&o.reportPath, &o.csvPath, &o.touchstonePath, &o.spicePath, &o.kicadPath, &o.bomPath}) {
    if (*path && IsStandardOutput(**path))
      return true;
  }
  return false;
}

// The sweeps of the CSV and the Touchstone file, computed once for both
// before anything is printed or written, so that a point beyond what the
// analysis holds refuses the run with every file kept; none without those
// files.
struct Sweeps {
  std::vector<VariantSweep> sweeps;
  std::optional<std::string> unheld;
};

Sweeps SweepsFor(const OutputChoices& o, const DesignRun& run) {
  Sweeps s;
  if (o.csvPath || o.touchstonePath) {
    s.sweeps = SweepsOf(run, o.ladder);
    s.unheld = UnheldSweep(s.sweeps);
  }
  return s;
}

// The files of the analysis: the sweep, the two-port and the netlist.
int WriteAnalysisFiles(const Voice& v, const OutputChoices& o, const DesignRun& run,
                       std::span<const VariantSweep> sweeps) {
  if (o.csvPath || o.touchstonePath) {
    if (o.csvPath) {
      if (const OsStatus status = WriteTextOutput(*o.csvPath, SweepCsv(sweeps)); !status.ok())
        return OutputFailed(v, *o.csvPath, status);
    }
    if (o.touchstonePath) {
      const VariantSweep& sweep = sweeps[static_cast<std::size_t>(o.variant) - 1];
      const OsStatus status = WriteTextOutput(
          *o.touchstonePath, TouchstoneText(run.state, run.analysis, sweep, o.touchstoneVersion));
      if (!status.ok())
        return OutputFailed(v, *o.touchstonePath, status);
    }
  }
  if (o.spicePath) {
    const std::string name = IsStandardOutput(*o.spicePath) ? kStandardOutputNetlistName
                                                            : o.spicePath->filename().string();
    const std::string netlist = SpiceNetlist(run, o.ladder, SpiceResultsName(name));
    if (const OsStatus status = WriteTextOutput(*o.spicePath, netlist); !status.ok())
      return OutputFailed(v, *o.spicePath, status);
  }
  return kDesignOk;
}

// The --variant ladder's bill of materials.
int WriteBomFile(const Voice& v, const OutputChoices& o, const DesignRun& run) {
  if (!o.bomPath)
    return kDesignOk;
  const std::string bom = BillOfMaterials(run, o.variant, o.ladder);
  if (const OsStatus status = WriteTextOutput(*o.bomPath, bom); !status.ok())
    return OutputFailed(v, *o.bomPath, status);
  return kDesignOk;
}

// The --variant ladder as it would be built, as a KiCad schematic.
int WriteKicadFile(const Voice& v, const OutputChoices& o, const DesignRun& run) {
  if (!o.kicadPath)
    return kDesignOk;
  const ExportedLadder ladder = ChosenLadder(run, o.variant, o.ladder);
  const std::vector<KicadField> fields = o.ladder == LadderChoice::ToBuild
                                             ? PartFieldsOf(run.BuildOf(o.variant))
                                             : std::vector<KicadField>();
  if (const OsStatus status =
          WriteTextOutput(*o.kicadPath, KicadSchematic(run.state, ladder, fields));
      !status.ok())
    return OutputFailed(v, *o.kicadPath, status);
  return kDesignOk;
}

// The report and the drawing, as the interactive program makes them.
int WriteDesignFiles(const Voice& v, const OutputChoices& o, const DesignRun& run) {
  const DesignState& state = run.state;
  if (o.reportPath && UsesGeneralSynthesis(state)) {
    if (const OsStatus status = WriteTextOutput(*o.reportPath, LadderReportText(state));
        !status.ok())
      return OutputFailed(v, *o.reportPath, status);
  } else if (o.reportPath) {
    if (const OsStatus status = WriteReportAt(state, *o.reportPath); !status.ok())
      return OutputFailed(v, *o.reportPath, status);
  }
  if (o.schematicPath) {
    if (const OsStatus status = WriteSchematicPng(run, o.ladder, *o.schematicPath); !status.ok())
      return OutputFailed(v, *o.schematicPath, status);
  }
  return kDesignOk;
}

// Why a three-port design's sweep cannot be written, or nothing: a point
// beyond what the analysis holds.
std::optional<std::string> UnheldThreePort(const ThreePortRun& run) {
  for (std::size_t i = 0; i < run.sweep.size(); ++i) {
    const ThreePortS& s = run.sweep[i];
    for (const Complex value : {s.s11, s.s21, s.s31, s.s22, s.s33, s.s32}) {
      if (!std::isfinite(value.real()) || !std::isfinite(value.imag()) || value == Complex(0))
        return UnheldResponseProblem(run.hertz[i]);
    }
  }
  return std::nullopt;
}

// A three-port design: its summary or JSON, and its files.
int RunThreePortDesign(const Voice& v, const DesignRequest& request, const OutputChoices& o) {
  const ThreePortRunOutcome outcome = RunThreePort(request);
  if (outcome.refusal)
    return Refuse(v, *outcome.refusal);
  const ThreePortRun& run = *outcome.run;
  if (const auto problem = UnheldThreePort(run))
    return Refuse(v, Concat("--sweep: ", *problem));
  const bool terminalPlot = o.plotPath && *o.plotPath == kPlotToTerminal;
  if (!DataOnStandardOutput(o)) {
    std::string shown =
        o.format == SummaryFormat::Json ? ThreePortJson(run) : ThreePortSummary(run, o.language);
    if (terminalPlot)
      shown.append("\n").append(ThreePortPlotText(run, o.language));
    if (const OsStatus status = WriteStandardOutput(shown); !status.ok())
      return OutputFailed(v, kStandardOutputPath, status);
  }
  if (o.plotPath && !terminalPlot) {
    if (const OsStatus status = WriteThreePortPlotPng(run, o.language, *o.plotPath); !status.ok())
      return OutputFailed(v, *o.plotPath, status);
  }
  if (o.csvPath) {
    if (const OsStatus status = WriteTextOutput(*o.csvPath, ThreePortCsv(run)); !status.ok())
      return OutputFailed(v, *o.csvPath, status);
  }
  if (o.touchstonePath) {
    if (const OsStatus status =
            WriteTextOutput(*o.touchstonePath, ThreePortTouchstone(run, o.touchstoneVersion));
        !status.ok())
      return OutputFailed(v, *o.touchstonePath, status);
  }
  if (o.spicePath) {
    const std::string name = IsStandardOutput(*o.spicePath) ? kStandardOutputNetlistName
                                                            : o.spicePath->filename().string();
    if (const OsStatus status =
            WriteTextOutput(*o.spicePath, ThreePortNetlist(run, SpiceResultsName(name)));
        !status.ok())
      return OutputFailed(v, *o.spicePath, status);
  }
  if (o.kicadPath) {
    if (const OsStatus status = WriteTextOutput(*o.kicadPath, ThreePortKicadSchematic(run));
        !status.ok())
      return OutputFailed(v, *o.kicadPath, status);
  }
  if (o.schematicPath) {
    if (const OsStatus status = WriteThreePortSchematicPng(run, *o.schematicPath); !status.ok())
      return OutputFailed(v, *o.schematicPath, status);
  }
  if (o.bomPath) {
    if (const OsStatus status = WriteTextOutput(*o.bomPath, ThreePortBillOfMaterials(run));
        !status.ok())
      return OutputFailed(v, *o.bomPath, status);
  }
  return kDesignOk;
}

// `read` the files the command itself read (the ladder file), beside those
// of the run.
int Run(const Voice& v, const DesignRequest& request, const OutputChoices& o,
        std::vector<InputFile> read = {}) {
  if (request.threePort && !request.ladder)
    return RunThreePortDesign(v, request, o);
  ProgressBar bar(v.prefix);
  std::optional<ProgressShown> progress;
  if (StandardErrorIsATerminal())
    progress.emplace(bar);
  const DesignRunOutcome outcome = RunDesign(request);
  progress.reset();
  if (outcome.refusal)
    return Refuse(v, *outcome.refusal);
  const DesignRun& run = *outcome.run;
  read.insert(read.end(), run.inputs.begin(), run.inputs.end());
  if (const auto problem = CheckOutputsAgainstInputs(o, read))
    return Refuse(v, *problem);
  const Sweeps sweeps = SweepsFor(o, run);
  if (sweeps.unheld)
    return Refuse(v, Concat("--sweep: ", *sweeps.unheld));
  for (const std::string& warning : run.warnings)
    Say(v, warning);
  const PlotRequest plot{.variant = o.variant,
                         .plan = run.plan,
                         .delay = o.plotDelay ? DelayAxis::Shown : DelayAxis::Hidden,
                         .language = o.language,
                         .ladder = o.ladder};
  const bool terminalPlot = o.plotPath && *o.plotPath == kPlotToTerminal;
  if (!DataOnStandardOutput(o)) {
    const std::optional<StopbandRequest>& stopband = request.stopband;
    std::string shown =
        o.format == SummaryFormat::Json
            ? DesignJson(run.state, run.analysis, run.build, stopband)
            : DesignSummary(run.state, run.analysis, run.build, o.language, stopband);
    if (terminalPlot)
      shown.append("\n").append(DesignPlotText(run, plot));
    if (const OsStatus status = WriteStandardOutput(shown); !status.ok())
      return OutputFailed(v, kStandardOutputPath, status);
  }
  if (const int code = WriteDesignFiles(v, o, run); code != kDesignOk)
    return code;
  if (o.plotPath && !terminalPlot) {
    if (const OsStatus status = WriteDesignPlotPng(run, plot, *o.plotPath); !status.ok())
      return OutputFailed(v, *o.plotPath, status);
  }
  if (const int code = WriteAnalysisFiles(v, o, run, sweeps.sweeps); code != kDesignOk)
    return code;
  if (const int code = WriteKicadFile(v, o, run); code != kDesignOk)
    return code;
  return WriteBomFile(v, o, run);
}

}  // namespace

int RunDesignCommand(int argc, char** argv) {
  const Voice& v = kDesignVoice;
  const ParseOutcome outcome = ParseDesignRequest(argc - 1, argv + 1);
  switch (outcome.status) {
    case ParseStatus::Help:
    case ParseStatus::Version:
      if (const OsStatus status = WriteStandardOutput(outcome.message); !status.ok())
        return OutputFailed(v, kStandardOutputPath, status);
      return kDesignOk;
    case ParseStatus::UsageError:
      return Refuse(v, outcome.message);
    case ParseStatus::Run:
      break;
  }
  if (const auto problem = CheckOutputPaths(outcome.outputs))
    return Refuse(v, *problem);
  for (const std::string& warning : outcome.warnings)
    Say(v, warning);
  // A file half written when a signal ends the command is not left behind.
  const RemovalOnSignals removal;
  return Run(v, outcome.request, outcome.outputs);
}

namespace {

constexpr const char* kAnalyseHelp =
    "Analyses a ladder of one's own values without a synthesis.\n"
    "Usage: filtr analyse LADDER.json [OPTIONS]\n\n"
    "LADDER.json is a variant as `filtr design --json` writes it (loadOhms, sourceOhms,\n"
    "branches from the load end with placement, armsJoined and elements in nanohenries\n"
    "or picofarads), or that whole document, whose --variant it takes and whose design\n"
    "it is judged against unless the options say otherwise. The options are those of\n"
    "`filtr design` (filtr design --help): the design the figures and the self-check\n"
    "judge the ladder against, the part models and --parts, --sweep, --csv, --touchstone,\n"
    "--spice, --kicad, --bom, --plot, --schematic, --series, --fix, --optimise, --tolerance,\n"
    "--mask, --sensitivity, --inductors, --power and --json; --report and --refine are the\n"
    "designed ladder's.\n";

// The options `rest`, as `filtr design` reads them; `first` before them
// (the document's design, which they override).
ParseOutcome ParseOptions(const std::vector<std::string>& first,
                          const std::vector<std::string>& rest) {
  std::vector<const char*> arguments{"design"};
  for (const std::string& a : first)
    arguments.push_back(a.c_str());
  for (const std::string& a : rest)
    arguments.push_back(a.c_str());
  return ParseDesignRequest(static_cast<int>(arguments.size()), arguments.data());
}

// The options `rest` over the design of the ladder file's document, and the
// file's ladder as the request's; else why not, the outcome's message.
std::optional<std::string> ParseOverLadderFile(const std::filesystem::path& file,
                                               const std::vector<std::string>& rest,
                                               std::string_view help, ParseOutcome& outcome) {
  outcome = ParseOptions({}, rest);
  if (outcome.status != ParseStatus::Run)
    return outcome.status == ParseStatus::UsageError
               ? outcome.message
               : Concat("--help and --version: give them alone (", help, ")");
  const LadderFileOutcome read = ReadLadderFile(file, outcome.outputs.variant);
  if (!read.file)
    return read.problem;
  // The document's design, where the options do not give their own.
  std::vector<GivenOption> defaults;
  for (const GivenOption& option : read.file->design) {
    if (std::find(outcome.given.begin(), outcome.given.end(), option.name) == outcome.given.end())
      defaults.push_back(option);
  }
  if (!defaults.empty()) {
    outcome = ParseOptions(ArgumentsOf(defaults), rest);
    if (outcome.status != ParseStatus::Run)
      return outcome.message;
  }
  outcome.request.ladder = read.file->network;
  outcome.outputs.variant = Variant::One;
  return std::nullopt;
}

// The options a ladder of its own values cannot take.
std::optional<std::string> NotForOwnLadder(const ParseOutcome& outcome) {
  if (outcome.outputs.reportPath)
    return "--report: the report is the designed ladder's (filtr design --report)";
  if (outcome.request.refine == RefinementRequest::Refine)
    return "--refine: it refines the designed coupled-resonator ladder (filtr design --refine)";
  return std::nullopt;
}

}  // namespace

int RunAnalyseCommand(int argc, char** argv) {
  const Voice& v = kAnalyseVoice;
  if (argc >= 3 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)) {
    if (const OsStatus status = WriteStandardOutput(kAnalyseHelp); !status.ok())
      return OutputFailed(v, kStandardOutputPath, status);
    return kDesignOk;
  }
  if (argc < 3 || argv[2][0] == '-' || argv[2][0] == '\0')
    return Refuse(v, "expected the ladder file first: filtr analyse LADDER.json [OPTIONS]");
  const std::filesystem::path file = argv[2];
  ParseOutcome outcome;
  if (auto problem =
          ParseOverLadderFile(file, {argv + 3, argv + argc}, "filtr analyse --help", outcome))
    return Refuse(v, *problem);
  if (const auto problem = NotForOwnLadder(outcome))
    return Refuse(v, *problem);
  if (const auto problem = CheckOutputPaths(outcome.outputs))
    return Refuse(v, *problem);
  for (const std::string& warning : outcome.warnings)
    Say(v, warning);
  const RemovalOnSignals removal;
  return Run(v, outcome.request, outcome.outputs, {{.what = "the ladder file", .path = file}});
}

namespace {

constexpr Voice kFitVoice{"filtr fit: ", "Run 'filtr fit --help' for the options."};

constexpr const char* kFitHelp =
    "Fits a built filter's measurement to the ladder it was built as.\n"
    "Usage: filtr fit MEASURED.s2p [LADDER.json] [OPTIONS]\n\n"
    "MEASURED.s2p is the two-port Touchstone file of the built filter, port 1 at its\n"
    "source end. The ladder it was built as is LADDER.json's, a ladder of one's own\n"
    "values as `filtr analyse` reads it (filtr analyse --help), or the design's. The\n"
    "options are those of `filtr design` (filtr design --help): the design and its\n"
    "ladder to build (--series, --fix, --optimise, --inductors) or, with --ladder\n"
    "designed, the designed ladder, of --variant; --ql and --qc the Qs the fit starts\n"
    "from; --tolerance the parts' tolerance (else a wound inductor's AL spread, else\n"
    "5 %); --json, --lang and --plot FILE.png (measured, nominal and fitted |S21| and\n"
    "|S11|; - the terminal). Of its own:\n"
    "  --floor DB   |S21| below which S21 is left out of the fit (default -70, a home\n"
    "               VNA's floor; -300 to 0)\n"
    "  --fit-q kinds|each|none\n"
    "               the Qs fitted with the values: the inductors' and the capacitors'\n"
    "               (default), each part's own, or none (the analysis' stay)\n"
    "  --fit-strays the strays the measurement shows, fewest first: a capacitance\n"
    "               across an inductor, an inductance in series with a capacitor\n";

constexpr Real kLeastFloorDb = -300;

// The value of `--name VALUE` or `--name=VALUE` at argv[i] (moving past it),
// or nothing when argv[i] is another argument, or lacks its value (then
// `problem` says so).
std::optional<std::string_view> ValueOf(std::string_view name, int argc, char** argv, int& i,
                                        std::optional<std::string>& problem) {
  const std::string_view a = argv[i];
  if (a == name) {
    if (i + 1 >= argc) {
      problem = Concat(name, ": it needs a value");
      return std::nullopt;
    }
    return argv[++i];
  }
  if (a.starts_with(name) && a.size() > name.size() && a[name.size()] == '=')
    return a.substr(name.size() + 1);
  return std::nullopt;
}

// --floor DB and --fit-q out of the arguments after the file, into `fit`;
// the others, for the design's grammar.
std::optional<std::string> TakeFitOptions(int first, int argc, char** argv,
                                          std::vector<std::string>& rest, FitSettings& fit) {
  std::optional<std::string> problem;
  for (int i = first; i < argc; ++i) {
    if (const auto value = ValueOf("--floor", argc, argv, i, problem)) {
      const std::optional<Real> db = ParseReal(*value);
      if (!db || !(*db >= kLeastFloorDb && *db <= 0))
        return Concat("--floor: Value ", *value, " not in range -300 to 0");
      fit.floorDb = *db;
    } else if (const auto q = ValueOf("--fit-q", argc, argv, i, problem)) {
      if (*q != "kinds" && *q != "each" && *q != "none")
        return Concat("--fit-q: ", *q, " is not one of kinds, each, none");
      fit.q = *q == "each" ? FittedQs::Each : *q == "none" ? FittedQs::None : FittedQs::Kinds;
    } else if (std::string_view(argv[i]) == "--fit-strays") {
      fit.strays = true;
    } else if (problem) {
      return problem;
    } else {
      rest.emplace_back(argv[i]);
    }
  }
  return std::nullopt;
}

// The outputs of `filtr design` that the fit does not write.
std::optional<std::string> NotForFit(const OutputChoices& o) {
  const bool files = o.csvPath || o.touchstonePath || o.spicePath || o.kicadPath || o.bomPath ||
                     o.reportPath || o.schematicPath;
  if (files)
    return std::string(
        "the fit prints its table or --json and draws --plot; the ladder's files are filtr "
        "design's");
  if (o.plotPath && *o.plotPath == kPlotToTerminal && o.format == SummaryFormat::Json)
    return std::string("--plot -: the terminal plot goes with the fit's table, not with --json");
  if (o.plotDelay)
    return std::string("--plot-delay: a measurement's plot has no delay");
  return std::nullopt;
}

}  // namespace

int RunFitCommand(int argc, char** argv) {
  const Voice& v = kFitVoice;
  if (argc >= 3 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)) {
    if (const OsStatus status = WriteStandardOutput(kFitHelp); !status.ok())
      return OutputFailed(v, kStandardOutputPath, status);
    return kDesignOk;
  }
  if (argc < 3 || argv[2][0] == '-' || argv[2][0] == '\0')
    return Refuse(v, "expected the measurement first: filtr fit MEASURED.s2p [OPTIONS]");
  const std::filesystem::path measured = argv[2];
  // A ladder file of one's own values after the measurement, else the design's.
  std::optional<std::filesystem::path> ladderFile;
  if (argc >= 4 && argv[3][0] != '-' && argv[3][0] != '\0')
    ladderFile = argv[3];
  FitSettings fitOptions;
  std::vector<std::string> rest;
  if (auto problem = TakeFitOptions(ladderFile ? 4 : 3, argc, argv, rest, fitOptions))
    return Refuse(v, *problem);
  ParseOutcome outcome;
  if (ladderFile) {
    if (auto problem = ParseOverLadderFile(*ladderFile, rest, "filtr fit --help", outcome))
      return Refuse(v, *problem);
    if (const auto problem = NotForOwnLadder(outcome))
      return Refuse(v, *problem);
  } else {
    outcome = ParseOptions({}, rest);
    if (outcome.status != ParseStatus::Run)
      return Refuse(v, outcome.status == ParseStatus::UsageError
                           ? outcome.message
                           : "--help and --version: give them alone (filtr fit --help)");
  }
  if (auto problem = NotForFit(outcome.outputs))
    return Refuse(v, *problem);
  if (const auto problem = CheckOutputPaths(outcome.outputs))
    return Refuse(v, *problem);
  for (const std::string& warning : outcome.warnings)
    Say(v, warning);
  FitRunOutcome fitted = RunFit(outcome.request, outcome.outputs.variant, outcome.outputs.ladder,
                                measured, fitOptions);
  if (fitted.refusal)
    return Refuse(v, *fitted.refusal);
  for (const std::string& warning : fitted.fit->run.warnings)
    Say(v, warning);
  if (ladderFile)
    fitted.fit->run.inputs.push_back({.what = "the ladder file", .path = *ladderFile});
  const OutputChoices& o = outcome.outputs;
  if (const auto problem = CheckOutputsAgainstInputs(o, fitted.fit->run.inputs))
    return Refuse(v, *problem);
  const bool terminalPlot = o.plotPath && *o.plotPath == kPlotToTerminal;
  std::string shown =
      o.format == SummaryFormat::Json ? FitJson(*fitted.fit) : FitSummary(*fitted.fit, o.language);
  if (terminalPlot)
    shown.append("\n").append(FitPlotText(*fitted.fit, o.language));
  if (const OsStatus status = WriteStandardOutput(shown); !status.ok())
    return OutputFailed(v, kStandardOutputPath, status);
  if (o.plotPath && !terminalPlot) {
    const RemovalOnSignals removal;
    if (const OsStatus status = WriteFitPlotPng(*fitted.fit, o.language, *o.plotPath); !status.ok())
      return OutputFailed(v, *o.plotPath, status);
  }
  return kDesignOk;
}

}  // namespace filtr
