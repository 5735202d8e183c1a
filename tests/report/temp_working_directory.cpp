/*
 * Makes a directory of its own, changes into it, and undoes both on destruction.
 */
#include "temp_working_directory.hpp"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace filtr {

TempWorkingDirectory::TempWorkingDirectory() : previous_(std::filesystem::current_path()) {
  // mkdtemp replaces the X characters in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "filtr_report_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TempWorkingDirectory::~TempWorkingDirectory() {
  // The error_code overloads do not throw on file system errors; the directory is left before it
  // is removed.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace filtr
