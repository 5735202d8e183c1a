// A fresh, empty directory that is the current directory while the object
// lives; the report writes "filtr.txt" there. The former current directory
// comes back and the directory is removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace filtr {

class TempWorkingDirectory {
 public:
  TempWorkingDirectory();
  ~TempWorkingDirectory();
  TempWorkingDirectory(const TempWorkingDirectory&) = delete;
  TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The whole content of a file as bytes; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

}  // namespace filtr
