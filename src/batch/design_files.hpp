// The two outputs of a batch design that the interactive program makes too:
// the report, written by the results file exactly as a design cycle writes
// "filtr.txt" but at the chosen path, and the schematic drawing of the
// graphics screen as a PNG picture.
#pragma once

#include <filesystem>

#include "graphics/png_writer.hpp"
#include "model/design_state.hpp"
#include "report/io_status.hpp"

namespace filtr {

// Open, body and finish of the results file; `state` after its synthesis.
IoStatus WriteReportAt(const DesignState& state, const std::filesystem::path& path);

// The drawing of the state's kind on a cleared 640 × 480 screen.
PngStatus WriteSchematicPng(const DesignState& state, const std::filesystem::path& path);

}  // namespace filtr
