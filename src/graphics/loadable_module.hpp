// A shared library opened while the program runs (dlopen), and owned: the
// handle closes the library when it is destroyed, so nothing the library
// made (an object whose code is the library's) may outlive its handle.
// Opening binds every symbol at once, so a library that cannot work fails
// to open instead of failing later, at a call.
#pragma once

#include <optional>
#include <string>

namespace filtr {

class LoadableModule {
 public:
  // The library in that file; nullopt when the file is missing or is no
  // library this process can load.
  static std::optional<LoadableModule> Open(const std::string& path);
  ~LoadableModule();
  LoadableModule(LoadableModule&& other) noexcept;
  LoadableModule& operator=(LoadableModule&& other) noexcept;
  LoadableModule(const LoadableModule&) = delete;
  LoadableModule& operator=(const LoadableModule&) = delete;

  // The function the library exports under that (extern "C") name, as the
  // type the caller knows it by; nullptr when it exports none.
  template <typename Function>
  Function* FunctionNamed(const char* name) const {
    return reinterpret_cast<Function*>(Symbol(name));
  }

 private:
  explicit LoadableModule(void* handle) : handle_(handle) {}
  void* Symbol(const char* name) const;
  void Close();

  void* handle_;
};

}  // namespace filtr
