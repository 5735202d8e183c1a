// filtr: designs passive LC ladder filters.
//
// Without arguments it is the interactive program on the user's terminal;
// "filtr design [options]" computes one design in batch; "filtr --help" (or -h)
// prints the commands and "filtr --version" the version, on standard output.
// Any other command is a usage error (exit code 2). main only wires the
// layers together and hands the exit code back, so the terminal is restored
// by its owner on the way out.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "base/cp866.hpp"
#include "cli/design_command.hpp"
#include "design/design_request.hpp"
#include "driver/design_loop.hpp"
#include "driver/driver_texts.hpp"
#include "graphics/embedded_images.hpp"
#include "model/design_state.hpp"
#include "report/results_file.hpp"
#include "terminal/terminal_session.hpp"
#include "textui/sleeper.hpp"
#include "textui/text_kit.hpp"

namespace {

// The exit code when the dialogue has no terminal to run on.
constexpr int kNotATerminalExitCode = 2;

int RunInteractive() {
  using namespace filtr;
  // Why the dialogue cannot run here: one line on standard error, exit code 2.
  const auto refusal = [](TerminalCheck check) -> std::string_view {
    switch (check) {
      case TerminalCheck::Ready:
        break;
      case TerminalCheck::NotATerminal:
        return texts::kNotATerminal;
      case TerminalCheck::NotUtf8Locale:
        return texts::kUtf8Required;
      case TerminalCheck::NoTerminalType:
        return texts::kNoTerminalType;
      case TerminalCheck::UnknownTerminalType:
        return texts::kUnknownTerminalType;
      case TerminalCheck::DumbTerminal:
        return texts::kDumbTerminal;
    }
    return {};
  };
  if (const TerminalCheck check = RequireTerminal(); check != TerminalCheck::Ready) {
    std::fputs((Utf8FromCp866(refusal(check)) + '\n').c_str(), stderr);
    return kNotATerminalExitCode;
  }
  const std::unique_ptr<TerminalSession> session = TerminalSession::Start();
  if (!session) {
    std::fputs("filtr: the terminal cannot be set up for the dialogue\n", stderr);
    return kNotATerminalExitCode;
  }
  SwitchableKeySource kitKeys(*session);
  TextKit kit(kitKeys, *session, SystemSleeper());
  GraphicsLibrary graphics;
  ResultsFile report;
  DesignState state;
  DesignLoopPorts ports{
      .kit = kit,
      .kitKeys = kitKeys,
      .terminalKeys = *session,
      .terminal = session.get(),
      .graphics = graphics,
      .images = {.driver = EgaVgaDriverImage(),
                 .sysvFont = SysvFontImage(),
                 .rgotFont = RgotFontImage()},
      .report = report,
      .keepAfterExit = [&](std::string_view line) { session->PrintAfterRestore(line); },
  };
  return RunDesignLoop(ports, state);
}

}  // namespace

namespace {

// The commands: for --help on standard output, after an unknown command on
// standard error.
constexpr const char* kUsage =
    "usage: filtr                    the interactive design dialogue\n"
    "       filtr design [options]   one design in batch (filtr design --help)\n"
    "       filtr analyse LADDER.json [options]\n"
    "                                a ladder of one's own values (filtr analyse --help)\n"
    "       filtr fit MEASURED.s2p [options]\n"
    "                                a built filter's measurement fitted (filtr fit --help)\n";
constexpr int kUsageExitCode = 2;
constexpr int kOutputFailedExitCode = 1;

// The text on standard output, all of it, or a message and exit code 1.
int PrintOut(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0)
    return 0;
  std::fputs("filtr: cannot write standard output\n", stderr);
  return kOutputFailedExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1)
    return RunInteractive();
  const std::string_view command = argv[1];
  if (command == "design")
    return filtr::RunDesignCommand(argc, argv);
  if (command == "analyse" || command == "analyze")
    return filtr::RunAnalyseCommand(argc, argv);
  if (command == "fit")
    return filtr::RunFitCommand(argc, argv);
  if (command == "--help" || command == "-h")
    return PrintOut(kUsage);
  if (command == "--version")
    return PrintOut(std::string(filtr::VersionLine()) + "\n");
  std::fprintf(stderr, "filtr: unknown command '%s'\n%s", argv[1], kUsage);
  return kUsageExitCode;
}
