#include "module_files.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace filtr::testing {

std::filesystem::path TestModulePath() {
  return FILTR_TEST_MODULE;
}

std::filesystem::path WindowDisplayModulePath() {
  return FILTR_WINDOW_DISPLAY_MODULE;
}

std::filesystem::path MissingModulePath() {
  return std::filesystem::temp_directory_path() /
         ("filtr_no_such_folder_" + std::to_string(getpid())) / "libfiltr_window_display.so";
}

NotAModuleFile::NotAModuleFile()
    : path_(std::filesystem::temp_directory_path() /
            ("filtr_not_a_module_" + std::to_string(getpid()) + ".so")) {
  std::ofstream(path_) << "not a shared library\n";
}

NotAModuleFile::~NotAModuleFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

Residence ResidenceOf(const std::filesystem::path& module) {
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle)
    return Residence::NotLoaded;
  dlclose(handle);  // NOLOAD counted one more reference
  return Residence::Loaded;
}

Unloading UnloadingInThisRun() {
  const char* preload = std::getenv("LD_PRELOAD");
  if (preload && std::string_view(preload).find("keep_libraries_loaded") != std::string_view::npos)
    return Unloading::ClosingKeepsLoaded;
  return Unloading::ClosingUnloads;
}

}  // namespace filtr::testing
