#include "driver/design_loop.hpp"

#include <optional>
#include <string>

#include "dialogue/parameter_form.hpp"
#include "dialogue/selection_menus.hpp"
#include "driver/driver_texts.hpp"
#include "graphics/graph_status.hpp"
#include "graphics/graphics_key_source.hpp"
#include "model/refusal_texts.hpp"
#include "schematics/schematic_drawings.hpp"
#include "synthesis/design_check.hpp"
#include "synthesis/loss_estimate.hpp"
#include "synthesis/prototype.hpp"
#include "synthesis/synthesis.hpp"
#include "textui/yes_no_question.hpp"

namespace filtr {

namespace {

constexpr int kExitNormal = 0;
constexpr int kExitDriverRegistration = 1;
constexpr int kExitFontRegistration = 0;
// The window lost under the schematic ends the program as a graphics driver
// that cannot be registered does.
constexpr int kExitGraphicsLost = kExitDriverRegistration;

constexpr unsigned char kLightShade = 0xB0;  // "░"
constexpr Attribute kBackgroundAttribute = 0x07;
constexpr Attribute kTitleAttribute = 0x1E;  // yellow on blue
constexpr int kHelpRow = 24;
constexpr int kQuestionRow = 13;
constexpr int kQuestionColumn = 30;
constexpr Attribute kQuestionAttribute = 0x0F;  // white on black
constexpr int kClosingNoticeRow = 22;
constexpr Attribute kClosingNoticeAttribute = 0x0A;  // light green on black

// How a step of a cycle ended: go on, or end the program with a code.
struct Outcome {
  std::optional<int> exitCode;
  static Outcome Continue() { return {}; }
  static Outcome Exit(int code) { return {code}; }
  bool ends() const { return exitCode.has_value(); }
};

class DesignCycle {
 public:
  DesignCycle(DesignLoopPorts& ports, DesignState& state) : p_(ports), kit_(ports.kit), s_(state) {}

  Outcome Run() {
    DrawBackground();
    if (RunDialogue() == Keyboard::Gone)
      return Outcome::Exit(kExitTerminalGone);
    if (const auto refusal = CheckDesign(s_)) {
      ConsoleLine(RefusalText(*refusal));
      return Outcome::Continue();
    }
    ComputePrototypeValues(s_);
    if (const Outcome setUp = SetUpGraphics(); setUp.ends())
      return setUp;
    if (const Outcome report = WriteReport(); report.ends())
      return report;
    if (s_.graphStatus != 0) {
      ConsoleLine(std::string(texts::kGraphicsError.view()) +
                  std::string(GraphErrorMsg(s_.graphStatus)));
      ConsoleLine(texts::kResultsInFile);
    }
    return Outcome::Continue();
  }

 private:
  // Light shade over the whole screen and the centred title.
  void DrawBackground() {
    kit_.ScreenSetWindow(1, 1, kScreenColumns, kScreenRows);
    kit_.settings.screenFillChar = kLightShade;
    kit_.settings.screenTextAttribute = kBackgroundAttribute;
    kit_.ScreenClear();
    kit_.ScreenWriteCentred(texts::kScreenTitle, 1, kTitleAttribute);
  }

  enum class Keyboard : std::uint8_t { Present, Gone };

  // The three menus and the form; they stay on the screen together until
  // the form is done, and are removed in the order they were shown.
  Keyboard RunDialogue() {
    Menu kindMenu = BuildFilterKindMenu();
    const std::optional<std::int32_t> kind = RunUntilDesignKind(kindMenu);
    if (!kind)
      return Keyboard::Gone;
    s_.filterKind = static_cast<FilterKind>(*kind);
    Menu responseMenu = BuildResponseMenu();
    s_.responseKind = static_cast<ResponseKind>(MenuRun(kit_, responseMenu).key);
    Menu terminationMenu = BuildTerminationMenu();
    s_.termination = static_cast<Termination>(MenuRun(kit_, terminationMenu).key);

    kit_.ScreenPlaceCursor(1, kHelpRow);
    kit_.settings.screenFillChar = kLightShade;
    kit_.ScreenClearToRowEnd();
    RunParameterForm(kit_, s_);
    // Keys that ran out on the way chose nothing: the menus and fields took
    // the end of the keys for their last key and kept what they showed.
    if (p_.kitKeys.Closed())
      return Keyboard::Gone;

    MenuRemove(kit_, kindMenu, MenuHoming::Keep);
    MenuRemove(kit_, responseMenu, MenuHoming::Keep);
    MenuRemove(kit_, terminationMenu, MenuHoming::Keep);
    kit_.WindowRemoveTop();
    kit_.settings.screenTextAttribute = KitSettings::startupAttribute;
    return Keyboard::Present;
  }

  // Esc on the bandpass heading names no design: the menu, still on the
  // screen, runs again until it yields a kind that has one. When the keys
  // have run out for good there is none to choose.
  std::optional<std::int32_t> RunUntilDesignKind(Menu& menu) {
    while (true) {
      const MenuChoice choice = MenuRun(kit_, menu);
      if (choice.lastKey.kind == Key::Kind::Closed)
        return std::nullopt;
      if (IsDesignKind(static_cast<FilterKind>(choice.key)))
        return choice.key;
    }
  }

  Outcome SetUpGraphics() {
    GraphicsLibrary& g = p_.graphics;
    if (g.RegisterBGIdriver(p_.images.driver) < 0) {
      return ConsoleExit(texts::kDriverRegistrationError, g.GraphResult(), kExitDriverRegistration);
    }
    if (g.InstallUserFont("SYSV") != g.RegisterBGIfont(p_.images.sysvFont) ||
        g.InstallUserFont("RGOT") != g.RegisterBGIfont(p_.images.rgotFont)) {
      return ConsoleExit(texts::kFontRegistrationError, g.GraphResult(), kExitFontRegistration);
    }
    int driver = kDetectDriver;
    int mode = 0;
    g.InitGraph(driver, mode, "", p_.terminal);
    s_.graphStatus = static_cast<std::int16_t>(g.GraphResult());
    return Outcome::Continue();
  }

  // The report around the kind's branch; the schematic is shown between its
  // body and its end, when graphics started. A window lost under the
  // schematic still gets its report completed before the program ends.
  Outcome WriteReport() {
    ResultsFile& report = p_.report;
    if (const IoStatus st = report.Open(); !st.ok())
      return RuntimeErrorStop(st);
    ScaleForKind(s_);
    if (const IoStatus st = report.WriteBody(s_); !st.ok())
      return RuntimeErrorStop(st);
    const DisplayState shown = s_.graphStatus == 0 ? ShowSchematic() : DisplayState::Open;
    EstimateLoss(s_);
    if (const IoStatus st = report.Finish(s_); !st.ok())
      return RuntimeErrorStop(st);
    if (shown == DisplayState::Lost) {
      EchoedLine(texts::kGraphicsLost);
      EchoedLine(texts::kResultsInFile);
      return Outcome::Exit(kExitGraphicsLost);
    }
    return Outcome::Continue();
  }

  // Until a key, or until the display is lost; which of them ended it.
  DisplayState ShowSchematic() {
    DrawSchematic(s_, p_.graphics);
    GraphicsKeySource graphicsKeys(p_.graphics, p_.terminalKeys);
    p_.kitKeys.SwitchTo(graphicsKeys);
    kit_.KeyWait();
    p_.kitKeys.SwitchTo(p_.terminalKeys);
    const DisplayState state = p_.graphics.OpenDisplayState();
    p_.graphics.CloseGraph();
    return state;
  }

  Outcome RuntimeErrorStop(const IoStatus& status) {
    EchoedLine(RuntimeErrorLine(status));
    return Outcome::Exit(status.code());
  }

  Outcome ConsoleExit(std::string_view what, int result, int exitCode) {
    EchoedLine(std::string(what) + std::string(GraphErrorMsg(result)));
    return Outcome::Exit(exitCode);
  }

  void ConsoleLine(std::string_view line) { kit_.WriteLine(line); }

  // A line that ends the program: shown on the text screen and kept to be
  // shown again after it.
  void EchoedLine(std::string_view line) {
    ConsoleLine(line);
    if (p_.keepAfterExit)
      p_.keepAfterExit(line);
  }

  DesignLoopPorts& p_;
  TextKit& kit_;
  DesignState& s_;
};

bool AskAgain(TextKit& kit) {
  return AskYesNo(kit, texts::kAskAgain, kQuestionRow, kQuestionColumn, kQuestionAttribute, 'N') ==
         Answer::Yes;
}

void EndOfProgram(DesignLoopPorts& ports) {
  TextKit& kit = ports.kit;
  kit.settings.screenTextAttribute = KitSettings::startupAttribute;
  kit.ScreenClear();
  kit.ScreenWriteCentred(texts::kClosingNotice, kClosingNoticeRow, kClosingNoticeAttribute);
  kit.Present();
  if (ports.keepAfterExit)
    ports.keepAfterExit(texts::kClosingNotice);
}

}  // namespace

int RunDesignLoop(DesignLoopPorts& ports, DesignState& state) {
  do {
    const Outcome outcome = DesignCycle(ports, state).Run();
    if (outcome.ends())
      return *outcome.exitCode;
  } while (AskAgain(ports.kit));
  EndOfProgram(ports);
  return kExitNormal;
}

}  // namespace filtr
