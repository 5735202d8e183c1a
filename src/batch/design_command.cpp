#include "batch/design_command.hpp"

#include <cstring>
#include <iostream>
#include <vector>

#include "analysis/design_analysis.hpp"
#include "base/concat.hpp"
#include "base/pending_removals.hpp"
#include "batch/checked_synthesis.hpp"
#include "batch/choice_names.hpp"
#include "batch/design_files.hpp"
#include "batch/design_json.hpp"
#include "batch/design_plot.hpp"
#include "batch/design_request.hpp"
#include "batch/design_summary.hpp"
#include "batch/kicad_schematic.hpp"
#include "batch/prepared_analysis.hpp"
#include "batch/spice_netlist.hpp"
#include "batch/sweep_files.hpp"
#include "report/ladder_report.hpp"
#include "synthesis/general_synthesis.hpp"

namespace filtr {

namespace {

constexpr const char* kMessagePrefix = "filtr design: ";
constexpr const char* kHelpHint = "Run 'filtr design --help' for the options.";

int Refuse(const std::string& message) {
  std::cerr << kMessagePrefix << message << "\n" << kHelpHint << "\n";
  return kDesignUsageError;
}

// Messages name standard output, not its "-".
std::string OutputName(const std::filesystem::path& path) {
  return IsStandardOutput(path) ? std::string("standard output") : path.string();
}

int OutputFailed(const std::filesystem::path& path, const std::string& reason) {
  std::cerr << kMessagePrefix << "cannot write " << OutputName(path) << ": " << reason << "\n";
  return kDesignOutputFailed;
}

int OutputFailed(const std::filesystem::path& path, OsStatus status) {
  return OutputFailed(path, std::strerror(status.errorNumber()));
}

// The name a netlist on standard output gives its results, as if it were
// "filtr.cir".
constexpr const char* kStandardOutputNetlistName = "filtr.cir";

// Whether a text output takes standard output, in place of the summary.
bool DataOnStandardOutput(const DesignRequest& r) {
  for (const auto* path :
       {&r.reportPath, &r.csvPath, &r.touchstonePath, &r.spicePath, &r.kicadPath}) {
    if (*path && IsStandardOutput(**path))
      return true;
  }
  return false;
}

// The files of the analysis: the sweep, the two-port and the netlist.
int WriteAnalysisFiles(const DesignRequest& r, const DesignState& state,
                       const DesignAnalysis& analysis, const SweepPlan& plan) {
  std::vector<VariantSweep> sweeps;
  if (r.csvPath || r.touchstonePath) {
    for (const VariantAnalysis& v : analysis.variants()) {
      VariantSweep& sweep = sweeps.emplace_back(
          VariantSweep{.variant = v.variant, .network = &v.network, .table = ResponseTable(plan)});
      sweep.table.Compute(LadderResponse(v.network, analysis.models().For(v.variant)));
    }
  }
  if (r.csvPath) {
    if (const OsStatus status = WriteTextOutput(*r.csvPath, SweepCsv(sweeps)); !status.ok())
      return OutputFailed(*r.csvPath, status);
  }
  if (r.touchstonePath) {
    const VariantSweep& sweep = sweeps[static_cast<int>(r.touchstoneVariant) - 1];
    const OsStatus status =
        WriteTextOutput(*r.touchstonePath, TouchstoneText(state, analysis, sweep));
    if (!status.ok())
      return OutputFailed(*r.touchstonePath, status);
  }
  if (r.spicePath) {
    const std::string name = IsStandardOutput(*r.spicePath) ? kStandardOutputNetlistName
                                                            : r.spicePath->filename().string();
    const std::string netlist = SpiceNetlist(state, analysis, plan, SpiceResultsName(name));
    if (const OsStatus status = WriteTextOutput(*r.spicePath, netlist); !status.ok())
      return OutputFailed(*r.spicePath, status);
  }
  return kDesignOk;
}

// The --variant ladder as it would be built, as a KiCad schematic.
int WriteKicadFile(const DesignRequest& r, const DesignState& state, const DesignAnalysis& analysis,
                   const BuildAnalysis& build) {
  if (!r.kicadPath)
    return kDesignOk;
  const auto index = static_cast<std::size_t>(r.touchstoneVariant) - 1;
  const ExportedLadder ladder = LadderToBuild(analysis.variants()[index], build.variants()[index]);
  if (const OsStatus status = WriteTextOutput(*r.kicadPath, KicadSchematic(state, ladder));
      !status.ok())
    return OutputFailed(*r.kicadPath, status);
  return kDesignOk;
}

// The report and the drawing, as the interactive program makes them.
int WriteDesignFiles(const DesignRequest& r, const DesignState& state) {
  if (r.reportPath && UsesGeneralSynthesis(state)) {
    if (const OsStatus status = WriteTextOutput(*r.reportPath, LadderReportText(state));
        !status.ok())
      return OutputFailed(*r.reportPath, status);
  } else if (r.reportPath) {
    const IoStatus status = WriteReportAt(state, *r.reportPath);
    if (!status.ok())
      return OutputFailed(*r.reportPath, RuntimeErrorLine(status));
  }
  if (r.schematicPath && WriteSchematicPng(state, *r.schematicPath) != PngStatus::Ok)
    return OutputFailed(*r.schematicPath, "the PNG picture could not be written");
  return kDesignOk;
}

int Run(const DesignRequest& r) {
  DesignState state = r.state;
  if (const auto refusal = CheckAndSynthesize(state))
    return Refuse(*refusal);
  const PreparedAnalysis prepared = PrepareAnalysis(r, state);
  if (prepared.refusal)
    return Refuse(*prepared.refusal);
  if (prepared.warning)
    std::cerr << kMessagePrefix << *prepared.warning << "\n";
  const SweepPlan& plan = prepared.plan;
  const DesignAnalysis analysis(state, prepared.models, r.refine);
  const BuildAnalysis build(state, analysis, r.build);
  const PlotRequest plot{
      .variant = r.touchstoneVariant, .plan = plan, .delay = r.plotDelay, .language = r.language};
  const bool terminalPlot = r.plotPath && *r.plotPath == kPlotToTerminal;
  if (!DataOnStandardOutput(r)) {
    std::string shown = r.format == SummaryFormat::Json
                            ? DesignJson(state, analysis, build, r.stopband)
                            : DesignSummary(state, analysis, build, r.language, r.stopband);
    if (terminalPlot)
      shown.append("\n").append(DesignPlotText(state, analysis, build, plot));
    if (const OsStatus status = WriteStandardOutput(shown); !status.ok())
      return OutputFailed(kStandardOutputPath, status);
  }
  if (const int code = WriteDesignFiles(r, state); code != kDesignOk)
    return code;
  if (r.plotPath && !terminalPlot &&
      WriteDesignPlotPng(state, analysis, build, plot, *r.plotPath) != PngStatus::Ok)
    return OutputFailed(*r.plotPath, "the PNG picture could not be written");
  if (const int code = WriteAnalysisFiles(r, state, analysis, plan); code != kDesignOk)
    return code;
  return WriteKicadFile(r, state, analysis, build);
}

}  // namespace

int RunDesignCommand(int argc, char** argv) {
  const ParseOutcome outcome = ParseDesignRequest(argc - 1, argv + 1);
  switch (outcome.status) {
    case ParseStatus::Help:
    case ParseStatus::Version:
      if (const OsStatus status = WriteStandardOutput(outcome.message); !status.ok())
        return OutputFailed(kStandardOutputPath, status);
      return kDesignOk;
    case ParseStatus::UsageError:
      return Refuse(outcome.message);
    case ParseStatus::Run:
      break;
  }
  for (const std::string& warning : outcome.warnings)
    std::cerr << kMessagePrefix << warning << "\n";
  // A file half written when a signal ends the command is not left behind.
  const RemovalOnSignals removal;
  return Run(outcome.request);
}

}  // namespace filtr
