#include "driver/design_loop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "base/cp866.hpp"
#include "faulty_file_system.hpp"
#include "graphics/embedded_images.hpp"
#include "kit_fixture.hpp"

namespace filtr {
namespace {

std::string Golden(const std::string& path) {
  std::ifstream in(std::string(FILTR_SOURCE_DIR) + "/tests/" + path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr Key kEnter = Key::Of(Key::Kind::Enter);
constexpr Key kEscape = Key::Of(Key::Kind::Escape);
constexpr Key kDown = Key::Of(Key::Kind::Down);
constexpr Key kEnd = Key::Of(Key::Kind::End);

// The scripted keys, with the screen as it was each time a key was read.
class WatchedKeys final : public KeySource {
 public:
  explicit WatchedKeys(ScriptedKeys& keys) : keys_(keys) {}
  void Watch(const TextKit& kit) { kit_ = &kit; }
  // Like the terminal, once it has handed out Closed it stays closed.
  std::optional<Key> ReadKey(std::optional<std::chrono::milliseconds> timeout) override {
    if (kit_ != nullptr)
      screens.push_back(kit_->screen());
    if (closed_)
      return Key::Of(Key::Kind::Closed);
    const std::optional<Key> key = keys_.ReadKey(timeout);
    closed_ = key && key->kind == Key::Kind::Closed;
    return key;
  }
  std::vector<TextScreen> screens;

 private:
  ScriptedKeys& keys_;
  const TextKit* kit_ = nullptr;
  bool closed_ = false;
};

// The design loop on the virtual screen with scripted keys, no display for
// graphics (so every cycle takes the "graphics did not start" path) and the
// report in a file system in memory.
class DesignLoopTest : public ::testing::Test {
 protected:
  int Run() {
    ResultsFile report(files);
    DesignLoopPorts ports{
        .kit = kit,
        .kitKeys = kitKeys,
        .terminalKeys = watched,
        .terminal = nullptr,
        .graphics = graphics,
        .images = images,
        .report = report,
        .keepAfterExit = [this](std::string_view line) { kept.push_back(Utf8FromCp866(line)); },
    };
    const int code = RunDesignLoop(ports, state);
    EXPECT_TRUE(keys.Empty()) << "the program ended before its keys were used";
    return code;
  }

  // A default design of the kind chosen by `kind` keys: Butterworth,
  // two-sided, every field accepted as shown.
  void DefaultDesign(std::initializer_list<Key> kind, int fields) {
    keys.Add(kind);
    keys.Add({kEnter});         // Butterworth
    keys.Add({kDown, kEnter});  // two-sided
    for (int i = 0; i < fields; ++i)
      keys.Add({kEnter});
  }
  void Answer(char letter) { keys.Add({Key::Char(letter)}); }

  // The screen at the last key read (the question, or the last key).
  const TextScreen& LastScreen() const { return watched.screens.back(); }
  // The UTF-8 text of `length` cells of a row from a column on.
  static std::string Text(const TextScreen& screen, int row, int column, int length) {
    return Utf8FromCp866(screen.RowBytes(row).substr(column - 1, length));
  }
  static std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
      out += text;
    return out;
  }

  ScriptedKeys keys;
  WatchedKeys watched{keys};
  SwitchableKeySource kitKeys{watched};
  CountingDisplay display;
  AddingSleeper sleeper;
  TextKit kit{kitKeys, display, sleeper};
  GraphicsLibrary graphics{
      {.terminalGraphics = TerminalGraphicsProbe::Skip, .window = WindowProbe::Skip}};
  GraphicsImages images{EgaVgaDriverImage(), SysvFontImage(), RgotFontImage()};
  FaultyFileSystem files;
  DesignState state;
  std::vector<std::string> kept;

  void SetUp() override { watched.Watch(kit); }
};

const std::initializer_list<Key> kLowPass = {kEnter};
const std::initializer_list<Key> kHighPass = {kDown, kEnter};
const std::initializer_list<Key> kPolynomial = {kEnd, kEnter, kEnter};

TEST_F(DesignLoopTest, DefaultDesignsWriteTheirReports) {
  struct Case {
    std::initializer_list<Key> kind;
    int fields;
    const char* golden;
  };
  const Case cases[] = {
      {kLowPass, 4, "report/golden/lowpass_butterworth_n3.txt"},
      {kHighPass, 4, "e2e/golden/highpass_butterworth_default.txt"},
      {kPolynomial, 5, "report/golden/bandpass_polynomial_n3.txt"},
      {{kEnd, kEnter, kDown, kEnter}, 5, "e2e/golden/coupled_bandpass_butterworth_default.txt"},
  };
  for (const Case& c : cases) {
    files = FaultyFileSystem();
    state = DesignState();
    DefaultDesign(c.kind, c.fields);
    Answer('n');
    EXPECT_EQ(Run(), 0) << c.golden;
    EXPECT_EQ(files.contents(), Golden(c.golden)) << c.golden;
    EXPECT_EQ(state.graphStatus, -2);
  }
}

TEST_F(DesignLoopTest, ScreenAtTheQuestionAfterACycleWithoutGraphics) {
  DefaultDesign(kLowPass, 4);
  keys.Add({Key::Char('x')});  // ignored
  keys.Add({kEnter});          // the default: no
  EXPECT_EQ(Run(), 0);
  const TextScreen& menus = watched.screens.front();
  EXPECT_EQ(Text(menus, 1, 21, 40), " РАСЧЕТ ФИЛЬТРОВ ЧЕБЫШЕВА И БАТТЕРВОРТА ");
  EXPECT_EQ(menus.At(21, 1).attribute, 0x1E);
  EXPECT_EQ(menus.At(60, 1).attribute, 0x1E);
  EXPECT_EQ(Text(menus, 1, 1, 20), Repeat("░", 20));
  EXPECT_EQ(menus.At(1, 1).attribute, 0x07);
  const TextScreen& screen = watched.screens[watched.screens.size() - 2];
  EXPECT_EQ(Text(screen, 13, 30, 21), "Еще посчитаем?  [N]  ");
  EXPECT_EQ(screen.At(30, 13).attribute, 0x0F);
  // The notice lines start on row 24; the second line end scrolls the whole
  // screen up one row, the title with it.
  EXPECT_EQ(Text(screen, 23, 1, 46), "Ошибка графики: Graphics hardware not detected");
  EXPECT_EQ(Text(screen, 24, 1, 44), "Результаты расчета помещены в файл filtr.txt");
  EXPECT_EQ(screen.At(1, 24).attribute, 0x07);
  // The menus and the form are gone: the background shows where they were.
  EXPECT_EQ(Text(screen, 3, 5, 13), "░░░░░░░░░░░░░");
  EXPECT_EQ(Text(screen, 10, 30, 47), Repeat("░", 47));
  // The end of the program: a cleared screen and the closing notice.
  const TextScreen& end = kit.screen();
  EXPECT_EQ(Text(end, 22, 27, 28), "Расчет окончен. До свидания!");
  EXPECT_EQ(end.At(27, 22).attribute, 0x0A);
  EXPECT_EQ(Text(end, 1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(kept, std::vector<std::string>{"Расчет окончен. До свидания!"});
}

TEST_F(DesignLoopTest, SecondCycleStartsFromTheValuesOfTheFirst) {
  keys.Add({kEnter, kEnter, kDown, kEnter});  // lowpass, Butterworth, two-sided
  keys.Type("5"), keys.Add({kEnter});         // sections
  keys.Type("70"), keys.Add({kEnter});        // cutoff
  keys.Add({kEnter, kEnter});
  Answer('Y');
  keys.Add({kEnter, kEnter, kDown, kEnter});  // the menus open on their first items again
  keys.Add({kEnter, kEnter, kEnter, kEnter});
  Answer('n');
  EXPECT_EQ(Run(), 0);
  // The second form shows the values of the first: the screen when the
  // first key of the second form was read (menus 4, form 7, answer 1, menus 4).
  const TextScreen& form = watched.screens[16];
  EXPECT_EQ(Text(form, 10, 68, 1), "5");
  EXPECT_EQ(Text(watched.screens[17], 12, 65, 9), "70.000000");
  EXPECT_EQ(state.parameters.sectionCount, 5);
  // Only the second report is left, and it is the five-section one.
  EXPECT_NE(files.contents().find(" L2 = "), std::string::npos);
  EXPECT_EQ(std::count(files.calls().begin(), files.calls().end(), "create filtr.txt"), 2);
}

TEST_F(DesignLoopTest, EscOnTheBandPassHeadingRunsTheMenuAgain) {
  keys.Add({kEnd, kEscape});          // the heading: no design yet
  keys.Add({kEnter, kDown, kEnter});  // the same menu again: quasi-polynomial
  keys.Add({kEnter, kDown, kEnter});
  keys.Add({kEnter, kEnter, kEnter, kEnter, kEnter});
  Answer('n');
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(state.filterKind, FilterKind::BandPassQuasiPolynomial);
  EXPECT_EQ(files.contents(), Golden("e2e/golden/coupled_bandpass_butterworth_default.txt"));
}

TEST_F(DesignLoopTest, RefusedDesignKeepsTheValuesAndWritesNoReport) {
  keys.Add({kEnter, kEnter, kDown, kEnter});
  keys.Add({kEnter});
  keys.Type("0"), keys.Add({kEnter});  // cutoff 0 is accepted by the field
  keys.Add({kEnter, kEnter});
  Answer('n');
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(files.calls().empty());
  EXPECT_EQ(state.parameters.cutoffMHz, 0);
  const TextScreen& question = watched.screens.back();
  EXPECT_EQ(Text(question, 24, 1, 35), "Частота среза не может быть равна 0");
}

TEST_F(DesignLoopTest, OneSidedDesignsUseTheResistanceRatio) {
  keys.Add({kEnter, kEnter, kEnter});  // lowpass, Butterworth, one-sided
  keys.Add({kEnter, kEnter, kEnter, kEnter, kEnter});
  Answer('n');
  EXPECT_EQ(Run(), 0);
  EXPECT_NEAR(state.g[4], 13.333333, 5e-7);
  EXPECT_NE(files.contents().find(" R \xA8\xE1\xE2. =  1000.0 "), std::string::npos);
}

TEST_F(DesignLoopTest, ReportFailuresStopAtOnceWithTheRuntimeError) {
  struct Case {
    FileFault fault;
    int code;
    const char* line;
  };
  const Case cases[] = {
      {{FileStep::Create, EACCES}, 5, "Runtime error 005 at ResultsFile::Open (create filtr.txt)."},
      {{FileStep::Write, ENOSPC, 3},
       101,
       "Runtime error 101 at ResultsFile::WriteBody (write filtr.txt)."},
      {{FileStep::Flush, EIO}, 101, "Runtime error 101 at ResultsFile::Finish (flush filtr.txt)."},
  };
  for (const Case& c : cases) {
    files = FaultyFileSystem(c.fault);
    kept.clear();
    keys.Add({kEnter, kEnter, kDown, kEnter, kEnter, kEnter, kEnter, kEnter});
    EXPECT_EQ(Run(), c.code) << c.line;  // no question follows
    EXPECT_EQ(kept, std::vector<std::string>{c.line});
    EXPECT_NE(kit.screen().DumpText().find(c.line), std::string::npos) << c.line;
  }
}

TEST_F(DesignLoopTest, RegistrationFailuresEndTheProgram) {
  std::vector<std::uint8_t> damaged(EgaVgaDriverImage().begin(), EgaVgaDriverImage().end());
  damaged[damaged.size() / 2] ^= 0x5A;
  struct Case {
    bool driver;
    int code;
    const char* prefix;
  };
  for (const Case c : {Case{true, 1, "Ошибка регистрации драйвера: "},
                       Case{false, 0, "Ошибка регистрации шрифта: "}}) {
    GraphicsImages good = images;
    if (c.driver) {
      images.driver = damaged;
    } else {
      images.rgotFont = damaged;
    }
    kept.clear();
    keys.Add({kEnter, kEnter, kDown, kEnter, kEnter, kEnter, kEnter, kEnter});
    EXPECT_EQ(Run(), c.code);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].rfind(c.prefix, 0), 0u) << kept[0];
    EXPECT_TRUE(files.calls().empty());  // the last report stays as it was
    images = good;
  }
}

// Keys that end for good (the terminal has gone) before the form is done
// leave a design nobody entered: no report, the exit code of a hang-up.
struct KeysEndCase {
  const char* where;
  std::vector<Key> keys;  // before the end of the keys
};

// Failure messages name the case, not its bytes.
void PrintTo(const KeysEndCase& c, std::ostream* out) {
  *out << c.where;
}

class DesignLoopKeysEndTest : public DesignLoopTest,
                              public ::testing::WithParamInterface<KeysEndCase> {};

TEST_P(DesignLoopKeysEndTest, EndsTheRunWithoutAReport) {
  for (const Key key : GetParam().keys)
    keys.Add({key});
  keys.Add({Key::Of(Key::Kind::Closed)});
  EXPECT_EQ(Run(), kExitTerminalGone);
  EXPECT_TRUE(files.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialogue, DesignLoopKeysEndTest,
                         ::testing::Values(KeysEndCase{"kind menu on the bandpass heading", {kEnd}},
                                           KeysEndCase{"response menu", {kEnter}},
                                           KeysEndCase{"parameter form",
                                                       {kEnter, kEnter, kDown, kEnter, kEnter}}),
                         [](const ::testing::TestParamInfo<KeysEndCase>& info) {
                           std::string name = info.param.where;
                           for (char& c : name)
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace filtr
