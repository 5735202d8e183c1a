#include "cli/design_files.hpp"

#include <cerrno>
#include <iostream>

#include "analysis/standard_series.hpp"
#include "base/concat.hpp"
#include "base/cp866.hpp"
#include "base/number_format.hpp"
#include "base/replacement_file.hpp"
#include "base/units.hpp"
#include "design/design_request.hpp"
#include "graphics/embedded_images.hpp"
#include "graphics/font_registry.hpp"
#include "graphics/framebuffer.hpp"
#include "graphics/framebuffer_painter.hpp"
#include "outputs/part_text.hpp"
#include "report/ladder_report.hpp"
#include "report/posix_file_system.hpp"
#include "report/results_file.hpp"
#include "schematics/ladder_drawing.hpp"
#include "schematics/schematic_drawings.hpp"
#include "synthesis/design_ladder.hpp"
#include "synthesis/general_synthesis.hpp"

namespace filtr {

namespace {

// Standard output as the results file's file: each line reaches it at once.
class StandardOutputFile final : public WritableFile {
 public:
  OsStatus Write(std::string_view bytes) override { return WriteStandardOutput(bytes); }
  OsStatus Flush() override { return OsStatus::Ok(); }
  OsStatus Close() override { return OsStatus::Ok(); }
};

// A file that keeps the first error of its calls, which the results file
// turns into a runtime error code of its own.
class ErrorKeepingFile final : public WritableFile {
 public:
  ErrorKeepingFile(std::unique_ptr<WritableFile> file, OsStatus& error)
      : file_(std::move(file)), error_(error) {}
  OsStatus Write(std::string_view bytes) override { return Kept(file_->Write(bytes)); }
  OsStatus Flush() override { return Kept(file_->Flush()); }
  OsStatus Close() override { return Kept(file_->Close()); }

 private:
  OsStatus Kept(OsStatus status) {
    if (!status.ok() && error_.ok())
      error_ = status;
    return status;
  }
  std::unique_ptr<WritableFile> file_;
  OsStatus& error_;
};

// The operating system's files, with the results file put at a chosen path
// in place of the name it asks for, and the system's first error kept.
class FixedPathFileSystem final : public FileSystem {
 public:
  explicit FixedPathFileSystem(std::filesystem::path path) : path_(std::move(path)) {}

  OsStatus Create(std::string_view, std::unique_ptr<WritableFile>& file) override {
    std::unique_ptr<WritableFile> opened;
    if (IsStandardOutput(path_)) {
      opened = std::make_unique<StandardOutputFile>();
    } else if (const OsStatus status = DefaultFileSystem().Create(path_.string(), opened);
               !status.ok()) {
      error_ = status;
      return status;
    }
    file = std::make_unique<ErrorKeepingFile>(std::move(opened), error_);
    return OsStatus::Ok();
  }

  // The first error of the system's calls, or Ok.
  OsStatus error() const { return error_; }

 private:
  std::filesystem::path path_;
  OsStatus error_ = OsStatus::Ok();
};

}  // namespace

OsStatus WriteReportAt(const DesignState& state, const std::filesystem::path& path) {
  FixedPathFileSystem files(path);
  ResultsFile report(files);
  IoStatus status = report.Open();
  if (status.ok())
    status = report.WriteBody(state);
  if (status.ok())
    status = report.Finish(state);
  if (status.ok())
    return OsStatus::Ok();
  return files.error().ok() ? OsStatus::Error(EIO) : files.error();
}

namespace {

// A drawing on a cleared screen, as a PNG.
template <typename Draw>
OsStatus DrawnPng(const std::filesystem::path& path, Draw draw) {
  FontRegistry fonts;
  fonts.RegisterFont(SysvFontImage());
  fonts.RegisterFont(RgotFontImage());
  Framebuffer frame;
  FramebufferPainter painter(frame, fonts);
  draw(painter);
  return WritePng(frame, path);
}

}  // namespace

OsStatus WriteSchematicPng(const DesignState& state, const std::filesystem::path& path) {
  return DrawnPng(path, [&state](FramebufferPainter& painter) {
    if (!UsesGeneralSynthesis(state)) {
      DrawSchematic(state, painter);
      return;
    }
    std::array<LadderNetwork, 2> variants{};
    const int count = VariantCount(state.filterKind);
    for (int v = 0; v < count; ++v)
      variants[v] = LadderNetworkOf(state, static_cast<Variant>(v + 1));
    const std::vector<std::string> header = LadderReportLines(state, kRussianLadderWording);
    // The header's cutoff line under the short title.
    const LadderCaption caption{.title = LadderTitle(state, kRussianLadderWording),
                                .subtitle = header.size() > 2 ? header[2] : std::string(),
                                .labels = {}};
    DrawLadder(std::span(variants).first(count), caption, painter);
  });
}

OsStatus WriteSchematicPng(const DesignRun& run, LadderChoice choice,
                           const std::filesystem::path& path) {
  const ExportedLadder first = ChosenLadder(run, Variant::One, choice);
  if (first.values == LadderValues::Designed && !run.analysis.ownLadders())
    return WriteSchematicPng(run.state, path);
  // Any other ladder in any ladder's drawing: standard parts, or a ladder of
  // its own values.
  std::vector<LadderNetwork> variants;
  for (const VariantAnalysis& v : run.analysis.variants())
    variants.push_back(*ChosenLadder(run, v.variant, choice).network);
  const LadderCaption caption{.title = LadderTitle(run.state, kRussianLadderWording),
                              .subtitle = LadderValuesText(texts::kRussianSummary, first),
                              .labels = {}};
  return DrawnPng(path,
                  [&](FramebufferPainter& painter) { DrawLadder(variants, caption, painter); });
}

namespace {

// The three-port drawing's texts, code page 866.
constexpr Cp866String kDiplexerTitle{"Диплексер"};
constexpr Cp866String kAbsorptiveTitle{"Поглощающий фильтр"};
constexpr Cp866String kArmsFromCommon{"Оба плеча от общего порта (генератор), раздел "};
constexpr Cp866String kMegahertz{" МГц"};
constexpr Cp866String kSeriesOf{", ряд "};
constexpr Cp866String kLowpassArm{"Нижние частоты"};
constexpr Cp866String kHighpassArm{"Верхние частоты"};
constexpr Cp866String kIntoTermination{" (в нагрузку)"};

}  // namespace

OsStatus WriteThreePortSchematicPng(const ThreePortRun& run, const std::filesystem::path& path) {
  const std::vector<LadderNetwork> arms = {run.built.low, run.built.high};
  const bool absorptive = IsAbsorptive(run.parameters.kind);
  const bool throughLow = ThroughArm(run.parameters.kind) == DiplexerArm::Low;
  std::string subtitle =
      Concat(kArmsFromCommon.view(),
             SignificantText(run.parameters.crossoverHertz / kHertzPerMHz, 6), kMegahertz.view());
  if (run.series)
    AppendAll(subtitle, kSeriesOf.view(), SeriesName(*run.series));
  const LadderCaption caption{
      .title = std::string(absorptive ? kAbsorptiveTitle.view() : kDiplexerTitle.view()),
      .subtitle = std::move(subtitle),
      .labels = {Concat(kLowpassArm.view(),
                        absorptive && !throughLow ? kIntoTermination.view() : std::string_view()),
                 Concat(kHighpassArm.view(),
                        absorptive && throughLow ? kIntoTermination.view() : std::string_view())}};
  return DrawnPng(path, [&](FramebufferPainter& painter) { DrawLadder(arms, caption, painter); });
}

OsStatus WriteStandardOutput(std::string_view bytes) {
  errno = 0;
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::cout.flush();
  if (std::cout)
    return OsStatus::Ok();
  return OsStatus::Error(errno != 0 ? errno : EIO);
}

OsStatus WriteTextOutput(const std::filesystem::path& path, std::string_view text) {
  if (IsStandardOutput(path))
    return WriteStandardOutput(text);
  return WriteWholeFile(path.string(), text);
}

}  // namespace filtr
