// A small program on the text-mode kit, built only for the end-to-end tests:
// the shaded background and title, the filter-kind menu with its submenu,
// a framed window with one field, and the yes/no question, on the real
// terminal. "No" ends normally with a line printed after the restore; "yes"
// leaves through std::exit(3), as the run-time error stop does. With
// --pid-file PATH it writes its process id there first, so a test can
// signal it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogue/dialogue_texts.hpp"
#include "driver/driver_texts.hpp"
#include "model/design_names.hpp"
#include "terminal/terminal_session.hpp"
#include "textui/field_editor.hpp"
#include "textui/menu.hpp"
#include "textui/text_kit.hpp"
#include "textui/yes_no_question.hpp"

namespace {

using namespace filtr;

constexpr MenuAttributes kMenuColours{
    .frame = 0x1F,
    .header = 0x6E,
    .item = 0x1B,
    .highlighted = 0x78,
    .selectLetter = 0x0B,
    .help = 0x0B,
    .disabled = 0x1B,
    .shadow = 0x0B,
};

MenuLevelSpec Level(int left, int top, std::string_view header) {
  return {.left = left,
          .top = top,
          .helpRow = 24,
          .frame = kDoubleSingleFrame,
          .attributes = kMenuColours,
          .header = header};
}

Menu FilterKindMenu() {
  Menu menu = MenuCreate();
  MenuAddLevel(menu, Level(5, 2, texts::kFilterMenuHeader));
  MenuSetEffects(menu, Explode::On, Shadow::On, Sound::On);
  MenuAddItem(menu, texts::kLowPassItem, 1, 0, 1, texts::kLowPassHelp);
  MenuAddItem(menu, texts::kHighPassItem, 2, 0, 2, texts::kHighPassHelp);
  MenuAddItem(menu, texts::kBandPassItem, 3, 0, 3, texts::kBandPassHelp);
  MenuAddLevel(menu, Level(22, 2, ""));
  MenuSetEffects(menu, Explode::On, Shadow::On, Sound::On);
  MenuAddItem(menu, texts::kPolynomialItem, 1, 0, 4, texts::kPolynomialHelp);
  MenuAddItem(menu, texts::kQuasiPolynomialItem, 2, 0, 5, texts::kQuasiPolynomialHelp);
  MenuEndLevel(menu);
  MenuEndLevel(menu);
  MenuHomeAll(menu);
  MenuSetEffectDelay(menu, std::chrono::milliseconds(10));
  return menu;
}

void WritePid(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--pid-file") == 0) {
    if (FILE* file = std::fopen(argv[2], "w")) {
      std::fprintf(file, "%d\n", static_cast<int>(::getpid()));
      std::fclose(file);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (RequireTerminal() != TerminalCheck::Ready) {
    std::fputs((Utf8FromCp866(texts::kNotATerminal) + '\n').c_str(), stderr);
    return 2;
  }
  WritePid(argc, argv);
  auto session = TerminalSession::Start();
  if (!session)
    return 1;
  TextKit kit(*session, *session, SystemSleeper());

  kit.settings.screenFillChar = 0xB0;
  kit.settings.screenTextAttribute = 0x07;
  kit.ScreenClear();
  kit.ScreenWriteCentred(texts::kScreenTitle, 1, 0x1E);
  Menu menu = FilterKindMenu();
  const MenuChoice choice = MenuRun(kit, menu);

  kit.settings.windowShadowOn = true;
  kit.settings.windowExplodeOn = true;
  kit.settings.windowShadowAttribute = 0x0B;
  if (const auto window = WindowCreate({
          .rect = {30, 8, 76, 21},
          .bodyAttribute = 0x38,
          .frameAttribute = 0x3F,
          .headerAttribute = 0x4E,
          .header = texts::kParametersHeader,
          .explode = {.sound = Sound::On, .stepDelay = std::chrono::milliseconds(15)},
      }))
    kit.WindowShow(*window);
  Real cutoff = 50;
  FieldReadReal(kit,
                {.prompt = texts::kCutoffPrompt,
                 .row = 12,
                 .column = 33,
                 .width = 10,
                 .promptAttribute = 0x3F,
                 .fieldAttribute = 0x38},
                6, 0, 5000, cutoff);
  MenuRemove(kit, menu, MenuHoming::Keep);
  kit.WindowRemoveTop();

  const std::string result =
      "choice " + std::to_string(choice.key) + " cutoff " + std::to_string(cutoff);
  session->PrintAfterRestore(result);
  if (AskYesNo(kit, texts::kAskAgain, 13, 30, 0x0F, 'N') == Answer::Yes)
    std::exit(3);
  return 0;
}
