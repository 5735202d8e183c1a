// filtr: designs passive LC ladder filters.
//
// Without arguments it is the interactive program on the user's terminal;
// "filtr design [options]" computes one design in batch. main only wires the
// layers together and hands the exit code back, so the terminal is restored
// by its owner on the way out.
#include <cstdio>
#include <memory>
#include <string_view>

#include "base/cp866.hpp"
#include "batch/design_command.hpp"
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
  if (RequireTerminal() != TerminalCheck::Ready) {
    std::fputs((Utf8FromCp866(texts::kNotATerminal) + '\n').c_str(), stderr);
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

int main(int argc, char** argv) {
  if (argc == 1)
    return RunInteractive();
  if (std::string_view(argv[1]) == "design")
    return filtr::RunDesignCommand(argc, argv);
  std::fprintf(stderr,
               "filtr: unknown command '%s'\n"
               "usage: filtr                    the interactive design dialogue\n"
               "       filtr design [options]   one design in batch (filtr design --help)\n",
               argv[1]);
  return 2;
}
