// The design loop: design cycles until the user declines another, then the
// end of the program.
//
// A cycle runs its steps in a fixed order: the background and title, the
// three selection menus, the parameter form, the design check, the prototype
// values, the graphics set-up, the report file, the branch of the chosen
// filter kind (element values, report body, schematic until a key), the loss
// estimate and the end of the report, the notice when graphics did not start,
// and the question whether to compute again. Only DesignParameters carries
// over from one cycle to the next.
//
// The loop never exits the process itself: it returns the exit code, so every
// resource (the terminal above all) is given back by its owner. A fatal
// failure ends the loop at once with its code: the graphics driver cannot be
// registered (1), a font cannot be registered (0), the report file fails
// (its input/output error code, after the run-time error line), the window
// is lost under the schematic (1, once the report is complete, after a line
// that says so and where the results are). When the
// keys end (the terminal has gone) before the form is done, the design was
// never entered: the cycle ends without a report, with the exit code of a
// hang-up (kExitTerminalGone).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "graphics/graphics_library.hpp"
#include "model/design_state.hpp"
#include "report/results_file.hpp"
#include "terminal/key.hpp"
#include "terminal/terminal_channel.hpp"
#include "textui/text_kit.hpp"

namespace filtr {

// The images registered with the graphics library in every cycle.
struct GraphicsImages {
  std::span<const std::uint8_t> driver;
  std::span<const std::uint8_t> sysvFont;
  std::span<const std::uint8_t> rgotFont;
};

// A key source that hands out the keys of whichever source is current, so
// that the kit's KeyWait reads the graphics screen's keys while it is shown.
// It remembers when it has handed out the end of the keys (Kind::Closed).
class SwitchableKeySource final : public KeySource {
 public:
  explicit SwitchableKeySource(KeySource& source) : current_(&source) {}
  void SwitchTo(KeySource& source) { current_ = &source; }
  std::optional<Key> ReadKey(std::optional<std::chrono::milliseconds> timeout) override {
    std::optional<Key> key = current_->ReadKey(timeout);
    if (key && key->kind == Key::Kind::Closed)
      closed_ = true;
    return key;
  }
  bool Closed() const { return closed_; }

 private:
  KeySource* current_;
  bool closed_ = false;
};

// The exit code when the terminal goes away during the menus or the form:
// the shell's code of a process ended by SIGHUP.
inline constexpr int kExitTerminalGone = 128 + 1;

struct DesignLoopPorts {
  TextKit& kit;
  // What the kit reads its keys from, and the terminal's own keys behind it.
  SwitchableKeySource& kitKeys;
  KeySource& terminalKeys;
  // The terminal for graphics in the terminal itself; nullptr when none.
  TerminalChannel* terminal;
  GraphicsLibrary& graphics;
  GraphicsImages images;
  ResultsFile& report;
  // Keeps a console line (code page 866) to be shown again once the text
  // screen is gone, so the user still reads it after the program ends.
  std::function<void(std::string_view)> keepAfterExit;
};

// Runs design cycles on `state` and returns the program's exit code.
int RunDesignLoop(DesignLoopPorts& ports, DesignState& state);

}  // namespace filtr
