// A test-only shim, loaded with LD_PRELOAD into the real program, that turns
// every sleep into no wait at all: the opening effects of the windows and
// menus pace themselves with sleeps, which only slow a long scripted run.
// Waits for input (poll with a timeout) are not sleeps and stay as they are.
#include <time.h>

extern "C" {

int nanosleep(const timespec*, timespec* remaining) {
  if (remaining != nullptr)
    *remaining = timespec{};
  return 0;
}

int clock_nanosleep(clockid_t, int, const timespec*, timespec* remaining) {
  if (remaining != nullptr)
    *remaining = timespec{};
  return 0;
}

}  // extern "C"
