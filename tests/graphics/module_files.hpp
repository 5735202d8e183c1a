// Test support for the loadable modules: the fixture module and the window
// display module as built, files that are no module, and whether a module
// is loaded in this process now.
#pragma once

#include <filesystem>

namespace filtr::testing {

// The fixture module (test_module.cpp), which exports
// filtr_test_module_answer, returning 42, and nothing else.
std::filesystem::path TestModulePath();

// The window display module of this build.
std::filesystem::path WindowDisplayModulePath();

// A file name that no file has, in a folder that does not exist.
std::filesystem::path MissingModulePath();

// A file of text under a module's name; it is removed when the test ends.
class NotAModuleFile {
 public:
  NotAModuleFile();
  ~NotAModuleFile();
  NotAModuleFile(const NotAModuleFile&) = delete;
  NotAModuleFile& operator=(const NotAModuleFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

enum class Residence : bool { NotLoaded, Loaded };

// Whether the module in that file is loaded in this process, asked without
// loading it.
Residence ResidenceOf(const std::filesystem::path& module);

enum class Unloading : bool { ClosingUnloads, ClosingKeepsLoaded };

// The sanitizer runs preload a dlclose that keeps every library loaded
// (tests/sanitizers), so a closed module stays in the process there.
Unloading UnloadingInThisRun();

}  // namespace filtr::testing
