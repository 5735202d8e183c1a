// `filtr design [options]`: one design without the dialogue.
//
// Prints the summary (or, with --json, every result as JSON) on standard
// output and writes the files the options ask for; a text output named "-"
// takes standard output instead of the summary. Messages go to standard
// error. The exit code is 0 on success, 2 for a usage error or a design that
// CheckDesign refuses (the message names the option or the value), and 1
// when an output cannot be written, a file or standard output (the message
// names it and why). A file is written whole or not at all, and a
// termination signal while it is written leaves no temporary behind.
#pragma once

namespace filtr {

inline constexpr int kDesignOk = 0;
inline constexpr int kDesignOutputFailed = 1;
inline constexpr int kDesignUsageError = 2;

// argv as main() has it, with argv[1] == "design".
int RunDesignCommand(int argc, char** argv);

// `filtr analyse LADDER.json [options]`: a ladder of one's own values
// (design/ladder_file.hpp) analysed with the options of `filtr design`, as
// that command analyses its designed ladder, with the same outputs and exit
// codes; argv as main() has it, with argv[1] == "analyse".
int RunAnalyseCommand(int argc, char** argv);

// `filtr fit MEASURED.s2p [options]`: the measurement of a built filter
// fitted to the ladder the options of `filtr design` describe (the one to
// build of --variant, or the designed one with --ladder designed), with
// --floor DB of its own; prints the fit (design/fit_run.hpp), or with --json
// its JSON. The other outputs are `filtr design`'s and refused here.
int RunFitCommand(int argc, char** argv);

}  // namespace filtr
