#include "batch/design_files.hpp"

#include "graphics/embedded_images.hpp"
#include "graphics/font_registry.hpp"
#include "graphics/framebuffer.hpp"
#include "graphics/framebuffer_painter.hpp"
#include "report/posix_file_system.hpp"
#include "report/results_file.hpp"
#include "schematics/schematic_drawings.hpp"

namespace filtr {

namespace {

// The operating system's files, with the results file put at a chosen path
// in place of the name it asks for.
class FixedPathFileSystem final : public FileSystem {
 public:
  explicit FixedPathFileSystem(std::filesystem::path path) : path_(std::move(path)) {}

  OsStatus Create(std::string_view, std::unique_ptr<WritableFile>& file) override {
    return DefaultFileSystem().Create(path_.string(), file);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace

IoStatus WriteReportAt(const DesignState& state, const std::filesystem::path& path) {
  FixedPathFileSystem files(path);
  ResultsFile report(files);
  if (const IoStatus status = report.Open(); !status.ok())
    return status;
  if (const IoStatus status = report.WriteBody(state); !status.ok())
    return status;
  return report.Finish(state);
}

PngStatus WriteSchematicPng(const DesignState& state, const std::filesystem::path& path) {
  FontRegistry fonts;
  fonts.RegisterFont(SysvFontImage());
  fonts.RegisterFont(RgotFontImage());
  Framebuffer frame;
  FramebufferPainter painter(frame, fonts);
  DrawSchematic(state, painter);
  return WritePng(frame, path);
}

}  // namespace filtr
