#include "graphics/window_display_module.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "graphics/loadable_module.hpp"
#include "graphics/window_display_entry.hpp"

namespace filtr {

namespace {

// The window system to ask for: only a real one, never a console or dummy
// driver, so that a terminal without one fails detection at once.
const char* WindowSystem() {
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"))
    return chosen;
  if (std::getenv("WAYLAND_DISPLAY"))
    return "wayland";
  if (std::getenv("DISPLAY"))
    return "x11";
  return nullptr;
}

// The module's file: the one the environment names, the one beside the
// running program (as it is built), or the installed one (FILTR_WINDOW_
// DISPLAY_MODULE_INSTALLED: its folder from the program's, "../lib/filtr");
// empty when the program's own file is unknown.
std::filesystem::path ModulePath() {
  if (const char* chosen = std::getenv("FILTR_WINDOW_DISPLAY_MODULE"))
    return chosen;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return {};
  const std::filesystem::path beside = program.parent_path() / FILTR_WINDOW_DISPLAY_MODULE_FILE;
  if (std::filesystem::exists(beside, error))
    return beside;
  return program.parent_path() / FILTR_WINDOW_DISPLAY_MODULE_INSTALLED /
         FILTR_WINDOW_DISPLAY_MODULE_FILE;
}

// The module's window, with the module held for as long as the window
// lives.
class ModuleWindowDisplay final : public Display {
 public:
  ModuleWindowDisplay(LoadableModule module, std::unique_ptr<Display> window)
      : module_(std::move(module)), window_(std::move(window)) {}

  // A window whose window system went away leaves SDL with state it can no
  // longer take down: the module, and SDL with it, stays loaded until the
  // process ends.
  ~ModuleWindowDisplay() override {
    if (window_->State() != DisplayState::Lost)
      return;
    window_.reset();
    static auto* const kept = new std::vector<LoadableModule>;  // never destroyed
    kept->push_back(std::move(module_));
  }
  ModuleWindowDisplay(const ModuleWindowDisplay&) = delete;
  ModuleWindowDisplay& operator=(const ModuleWindowDisplay&) = delete;

  void Show(const Framebuffer& frame) override { window_->Show(frame); }
  std::optional<Key> TakeKey() override { return window_->TakeKey(); }
  DisplayState State() const override { return window_->State(); }

 private:
  // In this order, so that the window, whose code is the module's, is
  // destroyed before the module is closed.
  LoadableModule module_;
  std::unique_ptr<Display> window_;
};

}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(const std::string& title) {
  const char* system = WindowSystem();
  if (!system)
    return nullptr;
  const std::filesystem::path path = ModulePath();
  if (path.empty())
    return nullptr;
  auto module = LoadableModule::Open(path.string());
  if (!module)
    return nullptr;
  auto* open = module->FunctionNamed<WindowDisplayEntry>(kWindowDisplayEntry);
  if (!open)
    return nullptr;
  std::unique_ptr<Display> window(open(title.c_str(), system));
  if (!window)
    return nullptr;
  return std::make_unique<ModuleWindowDisplay>(std::move(*module), std::move(window));
}

}  // namespace filtr
