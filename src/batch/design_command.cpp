#include "batch/design_command.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "analysis/design_analysis.hpp"
#include "base/cp866.hpp"
#include "batch/design_files.hpp"
#include "batch/design_json.hpp"
#include "batch/design_plot.hpp"
#include "batch/design_request.hpp"
#include "batch/design_summary.hpp"
#include "batch/spice_netlist.hpp"
#include "batch/sweep_files.hpp"
#include "dialogue/refusal_texts.hpp"
#include "synthesis/design_check.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {

namespace {

constexpr const char* kMessagePrefix = "filtr design: ";
constexpr const char* kHelpHint = "Run 'filtr design --help' for the options.";

int Refuse(const std::string& message) {
  std::cerr << kMessagePrefix << message << "\n" << kHelpHint << "\n";
  return kDesignUsageError;
}

int OutputFailed(const std::filesystem::path& path, const std::string& reason) {
  std::cerr << kMessagePrefix << "cannot write " << path.string() << ": " << reason << "\n";
  return kDesignOutputFailed;
}

// Writes the whole text; why not, when it cannot.
std::optional<std::string> WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file)
    file << text;
  if (file)
    file.close();
  if (!file)
    return std::strerror(errno);
  return std::nullopt;
}

// The files of the analysis: the sweep, the two-port and the netlist.
int WriteAnalysisFiles(const DesignRequest& r, const DesignState& state,
                       const DesignAnalysis& analysis, const SweepPlan& plan) {
  std::vector<VariantSweep> sweeps;
  if (r.csvPath || r.touchstonePath) {
    for (const VariantAnalysis& v : analysis.variants()) {
      VariantSweep& sweep = sweeps.emplace_back(
          VariantSweep{.variant = v.variant, .network = &v.network, .table = ResponseTable(plan)});
      sweep.table.Compute(LadderResponse(v.network, analysis.quality()));
    }
  }
  if (r.csvPath) {
    if (const auto failure = WriteText(*r.csvPath, SweepCsv(sweeps)))
      return OutputFailed(*r.csvPath, *failure);
  }
  if (r.touchstonePath) {
    const VariantSweep& sweep = sweeps[static_cast<int>(r.touchstoneVariant) - 1];
    if (const auto failure = WriteText(*r.touchstonePath, TouchstoneText(state, analysis, sweep)))
      return OutputFailed(*r.touchstonePath, *failure);
  }
  if (r.spicePath) {
    const std::string netlist =
        SpiceNetlist(state, analysis, plan, SpiceResultsName(r.spicePath->filename().string()));
    if (const auto failure = WriteText(*r.spicePath, netlist))
      return OutputFailed(*r.spicePath, *failure);
  }
  return kDesignOk;
}

// The report and the drawing, as the interactive program makes them.
int WriteDesignFiles(const DesignRequest& r, const DesignState& state) {
  if (r.reportPath) {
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
  if (const auto refusal = CheckDesign(state))
    return Refuse(Utf8FromCp866(RefusalText(*refusal)));
  Synthesize(state);
  const DesignAnalysis analysis(state, r.quality);
  const BuildAnalysis build(state, analysis, r.build);
  SweepPlan plan = r.sweep.value_or(DefaultSweep(state));
  plan.scale = r.sweepScale;
  const PlotRequest plot{.variant = r.touchstoneVariant, .plan = plan, .delay = r.plotDelay};
  const bool terminalPlot = r.plotPath && *r.plotPath == kPlotToTerminal;
  std::cout << (r.format == SummaryFormat::Json ? DesignJson(state, analysis, build)
                                                : DesignSummary(state, analysis, build));
  if (terminalPlot)
    std::cout << "\n" << DesignPlotText(state, analysis, build, plot);
  std::cout.flush();
  if (const int code = WriteDesignFiles(r, state); code != kDesignOk)
    return code;
  if (r.plotPath && !terminalPlot &&
      WriteDesignPlotPng(state, analysis, build, plot, *r.plotPath) != PngStatus::Ok)
    return OutputFailed(*r.plotPath, "the PNG picture could not be written");
  return WriteAnalysisFiles(r, state, analysis, plan);
}

}  // namespace

int RunDesignCommand(int argc, char** argv) {
  const ParseOutcome outcome = ParseDesignRequest(argc - 1, argv + 1);
  switch (outcome.status) {
    case ParseStatus::Help:
    case ParseStatus::Version:
      std::cout << outcome.message;
      return kDesignOk;
    case ParseStatus::UsageError:
      return Refuse(outcome.message);
    case ParseStatus::Run:
      break;
  }
  return Run(outcome.request);
}

}  // namespace filtr
