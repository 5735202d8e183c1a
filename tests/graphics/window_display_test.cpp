// The graphics screen as a window, under a private X server, shown by the
// window display module as built: a screenshot of the window equals the
// framebuffer, and the window's keys (closing it too) reach the key wait.
// Without the module, or with one that cannot work, InitGraph reports the
// graphics as not detected, exactly as it does without a window system.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <utility>

#include "base/cp866.hpp"
#include "graphics/embedded_images.hpp"
#include "graphics/graph_status.hpp"
#include "graphics/graphics_key_source.hpp"
#include "graphics/graphics_library.hpp"
#include "module_files.hpp"
#include "xvfb_server.hpp"

namespace filtr {
namespace {

constexpr const char* kTitle = "filtr";

// The threads of this process.
std::ptrdiff_t ThreadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(begin(tasks), end(tasks));
}

// No terminal keys: the window is the only source.
class NoKeys final : public KeySource {
 public:
  std::optional<Key> ReadKey(std::optional<std::chrono::milliseconds>) override {
    return std::nullopt;
  }
};

class WindowDisplayTest : public ::testing::Test {
 protected:
  // The X server as the only window system, and the module as built.
  void StartServer(int screenWidth, int screenHeight) {
    server_.emplace(screenWidth, screenHeight);
    ASSERT_TRUE(server_->Running()) << "Xvfb (Debian's xvfb) is needed";
    setenv("DISPLAY", server_->Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    UseModule(testing::WindowDisplayModulePath());
    ASSERT_GE(library_.RegisterBGIdriver(EgaVgaDriverImage()), 0);
    ASSERT_GE(library_.RegisterBGIfont(SysvFontImage()), 0);
  }

  static void UseModule(const std::filesystem::path& module) {
    setenv("FILTR_WINDOW_DISPLAY_MODULE", module.c_str(), 1);
  }

  // InitGraph's driver number, and then its GraphResult.
  std::pair<int, int> InitGraph() {
    int driver = kDetectDriver;
    int mode = 0;
    library_.InitGraph(driver, mode, "", nullptr);
    return {driver, library_.GraphResult()};
  }

  void OpenWindow(int screenWidth, int screenHeight) {
    StartServer(screenWidth, screenHeight);
    ASSERT_EQ(InitGraph().second, 0);
  }

  void DrawAndShow() {
    for (int c = 1; c < 16; ++c) {
      library_.SetColor(static_cast<Colour>(c));
      library_.Rectangle(5 * c, 5 * c, 639 - 5 * c, 479 - 5 * c);
      library_.Ellipse(320, 240, 0, 360, 12 * c, 9 * c);
    }
    library_.SetTextStyle(library_.InstallUserFont("SYSV"), TextDirection::Horizontal, 4);
    library_.OutTextXY(23, 462, Cp866String{"Результаты помещены в файл  FILTR.TXT"});
    library_.Present();
  }

  // The pixels of the screenshot that differ from the framebuffer, or
  // nothing when there is no window to take.
  std::optional<int> WrongPixels(int scale) {
    const auto shot = testing::ScreenshotOfWindow(server_->Display(), kTitle);
    if (!shot)
      return std::nullopt;
    EXPECT_EQ(shot->width, Framebuffer::kWidth * scale);
    EXPECT_EQ(shot->height, Framebuffer::kHeight * scale);
    if (shot->width != Framebuffer::kWidth * scale || shot->height != Framebuffer::kHeight * scale)
      return shot->width * shot->height;
    int wrong = 0;
    for (int y = 0; y < shot->height; ++y) {
      for (int x = 0; x < shot->width; ++x)
        wrong += shot->At(x, y) != RgbOf(library_.Frame().At(x / scale, y / scale));
    }
    return wrong;
  }

  // The window is mapped and exposed when the X server gets to it, which on
  // a loaded machine may take a while: its events are taken (an exposure
  // redraws it) until the screenshot shows the frame or the patience ends.
  void ExpectScreenshotShowsFrame(int scale) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::optional<int> wrong;
    do {
      library_.TakeDisplayKey();
      wrong = WrongPixels(scale);
    } while (wrong != 0 && std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(wrong) << "no window titled " << kTitle << " (xwd is in x11-apps)";
    EXPECT_EQ(*wrong, 0);
  }

  std::optional<testing::XvfbServer> server_;
  GraphicsLibrary library_{DetectionOptions{.terminalGraphics = TerminalGraphicsProbe::Skip}};
};

TEST_F(WindowDisplayTest, ScreenshotOfTheWindowEqualsTheFramebuffer) {
  OpenWindow(1024, 768);
  DrawAndShow();
  ExpectScreenshotShowsFrame(1);
}

TEST_F(WindowDisplayTest, LargeScreenEnlargesByAWholeFactor) {
  OpenWindow(1600, 1200);
  DrawAndShow();
  ExpectScreenshotShowsFrame(2);
}

TEST_F(WindowDisplayTest, WindowKeysAndClosingReachTheKeyWait) {
  OpenWindow(1024, 768);
  NoKeys terminalKeys;
  GraphicsKeySource keys(library_, terminalKeys);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "Ж", sizeof text.text.text);
  SDL_PushEvent(&text);
  EXPECT_EQ(keys.ReadKey(std::chrono::milliseconds(1000)), Key::Char(0x86));

  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.keysym.sym = SDLK_e;
  press.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&press);
  EXPECT_EQ(keys.ReadKey(std::chrono::milliseconds(1000)), Key::Ctrl('E'));

  press.key.keysym.sym = SDLK_F10;
  press.key.keysym.mod = KMOD_NONE;
  SDL_PushEvent(&press);
  EXPECT_EQ(keys.ReadKey(std::chrono::milliseconds(1000)), (Key{Key::Kind::Function, 10}));

  EXPECT_EQ(keys.ReadKey(std::chrono::milliseconds(50)), std::nullopt);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(keys.ReadKey(std::chrono::milliseconds(1000)), Key::Of(Key::Kind::Escape));
}

// A renderer's threads (an OpenGL driver starts one per core) would still be
// running, or ending, when the process exits, where the leak checker of the
// sanitised build stops every thread and can crash on one that is halfway
// gone. The window is drawn without them.
TEST_F(WindowDisplayTest, TheWindowRunsNoThreadBesideTheProgram) {
  const std::ptrdiff_t before = ThreadCount();
  OpenWindow(1024, 768);
  DrawAndShow();
  ExpectScreenshotShowsFrame(1);
  EXPECT_EQ(ThreadCount(), before);
}

TEST_F(WindowDisplayTest, CloseGraphRemovesTheWindow) {
  OpenWindow(1024, 768);
  DrawAndShow();
  ExpectScreenshotShowsFrame(1);
  library_.CloseGraph();
  EXPECT_FALSE(testing::ScreenshotOfWindow(server_->Display(), kTitle));
}

constexpr std::pair<int, int> kNotDetected{static_cast<int>(GraphStatus::NotDetected),
                                           static_cast<int>(GraphStatus::NotDetected)};

TEST_F(WindowDisplayTest, WithoutAWindowSystemNothingIsLoaded) {
  StartServer(1024, 768);
  unsetenv("DISPLAY");
  EXPECT_EQ(InitGraph(), kNotDetected);
  EXPECT_EQ(testing::ResidenceOf(testing::WindowDisplayModulePath()),
            testing::Residence::NotLoaded);
}

TEST_F(WindowDisplayTest, WithoutTheModuleTheGraphicsAreNotDetected) {
  StartServer(1024, 768);
  UseModule(testing::MissingModulePath());
  EXPECT_EQ(InitGraph(), kNotDetected);
}

TEST_F(WindowDisplayTest, AModuleThatIsNoLibraryCountsAsNoWindow) {
  StartServer(1024, 768);
  const testing::NotAModuleFile notAModule;
  UseModule(notAModule.Path());
  EXPECT_EQ(InitGraph(), kNotDetected);
}

TEST_F(WindowDisplayTest, AModuleWithoutTheEntryPointCountsAsNoWindow) {
  StartServer(1024, 768);
  UseModule(testing::TestModulePath());
  EXPECT_EQ(InitGraph(), kNotDetected);
}

TEST_F(WindowDisplayTest, AWindowSystemSdlCannotOpenCountsAsNoWindow) {
  StartServer(1024, 768);
  setenv("SDL_VIDEODRIVER", "no_such_video_driver", 1);
  EXPECT_EQ(InitGraph(), kNotDetected);
  if (testing::UnloadingInThisRun() == testing::Unloading::ClosingKeepsLoaded)
    GTEST_SKIP() << "dlclose keeps libraries loaded in this run";
  // The module that could not open a window is closed again.
  EXPECT_EQ(testing::ResidenceOf(testing::WindowDisplayModulePath()),
            testing::Residence::NotLoaded);
}

TEST_F(WindowDisplayTest, AFailedModuleLeavesTheNextWindowWorking) {
  StartServer(1024, 768);
  UseModule(testing::MissingModulePath());
  ASSERT_EQ(InitGraph(), kNotDetected);
  UseModule(testing::WindowDisplayModulePath());
  ASSERT_EQ(InitGraph().second, 0);
  DrawAndShow();
  ExpectScreenshotShowsFrame(1);
}

}  // namespace
}  // namespace filtr
