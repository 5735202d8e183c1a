// The files of a batch design. Two of them the interactive program makes
// too: the report, written by the results file exactly as a design cycle
// writes "filtr.txt" but at the chosen path, and the schematic drawing of the
// graphics screen as a PNG picture. Every file is written whole or not at
// all: the previous file stays until the new one is complete
// (base/replacement_file.hpp). A text output whose path is "-"
// (kStandardOutputPath) goes to standard output instead.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/os_status.hpp"
#include "design/built_ladder.hpp"
#include "design/design_run.hpp"
#include "design/three_port_run.hpp"
#include "graphics/png_writer.hpp"
#include "model/design_state.hpp"

namespace filtr {

// Open, body and finish of the results file; `state` after its synthesis.
// The system's error that stopped it, for a message that names the path and
// the reason (the results file's runtime error names "filtr.txt", which the
// path may not be).
OsStatus WriteReportAt(const DesignState& state, const std::filesystem::path& path);

// The drawing of the state's kind on a cleared 640 × 480 screen.
OsStatus WriteSchematicPng(const DesignState& state, const std::filesystem::path& path);

// The drawing of the ladders the outputs show (design/built_ladder.hpp): the
// designed ones as the state's drawing; standard-part ladders as any
// ladder's drawing, the subtitle saying which values they have.
OsStatus WriteSchematicPng(const DesignRun& run, LadderChoice choice,
                           const std::filesystem::path& path);

// The bytes on standard output (std::cout), flushed at once; the error
// number of the failed write (EIO when the system gave none).
// A three-port design's arms as built, drawn one above the other as any
// ladder's drawing draws two variants, each from the common port's generator.
OsStatus WriteThreePortSchematicPng(const ThreePortRun& run, const std::filesystem::path& path);

OsStatus WriteStandardOutput(std::string_view bytes);

// The text as the file at `path`, or on standard output for "-".
OsStatus WriteTextOutput(const std::filesystem::path& path, std::string_view text);

}  // namespace filtr
