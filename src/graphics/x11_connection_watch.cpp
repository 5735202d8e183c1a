#include "graphics/x11_connection_watch.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace filtr {

namespace {

using SetIoErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIoErrorExitHandler = void (*)(::Display*, XIOErrorExitHandler, void*);

struct ConnectionWatch {
  SetIoErrorHandler setHandler = nullptr;
  XIOErrorHandler previous = nullptr;
  bool watching = false;
  X11Connection state = X11Connection::Up;
};

ConnectionWatch g_watch;

// Called instead of exit: returning lets the program go on.
void GoOnAfterLoss(::Display*, void*) {}

int OnConnectionLost(::Display*) {
  g_watch.state = X11Connection::Lost;
  return 0;
}

}  // namespace

void WatchX11Connection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (g_watch.watching || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return;
  // The Xlib that SDL has loaded; looked up, so that the module need not
  // link Xlib itself.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib)
    return;
  const auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  const auto setExitHandler =
      reinterpret_cast<SetIoErrorExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
  dlclose(xlib);  // SDL keeps it loaded
  if (!setHandler || !setExitHandler)
    return;
  // Xlib reads the exit handler before it calls the I/O error handler.
  setExitHandler(info.info.x11.display, GoOnAfterLoss, nullptr);
  g_watch.setHandler = setHandler;
  g_watch.previous = setHandler(OnConnectionLost);
  g_watch.watching = true;
}

void StopWatchingX11Connection() {
  if (g_watch.watching && g_watch.state == X11Connection::Up)
    g_watch.setHandler(g_watch.previous);
  g_watch.watching = false;
}

X11Connection X11ConnectionState() {
  return g_watch.state;
}

}  // namespace filtr
