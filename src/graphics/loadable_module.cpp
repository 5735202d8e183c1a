/*
 * Keeps a dlopen handle with one owner: a move leaves null behind, and with a null handle Symbol
 * returns nullptr and Close does nothing.
 */
#include "graphics/loadable_module.hpp"

#include <dlfcn.h>

#include <utility>

namespace filtr {

std::optional<LoadableModule> LoadableModule::Open(const std::string& path) {
  // Local: the library's symbols stay out of the lookups of everything else.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return std::nullopt;
  return LoadableModule(handle);
}

LoadableModule::~LoadableModule() {
  Close();
}

LoadableModule::LoadableModule(LoadableModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

LoadableModule& LoadableModule::operator=(LoadableModule&& other) noexcept {
  // Without this test, moving an object onto itself would close its library and leave it with a
  // null handle.
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

void* LoadableModule::Symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

void LoadableModule::Close() {
  if (handle_)
    dlclose(std::exchange(handle_, nullptr));
}

}  // namespace filtr
