/*
 * Blocks the calling thread for the asked time, through one shared sleeper built on first use.
 */
#include "textui/sleeper.hpp"

#include <thread>

namespace filtr {

namespace {

class ThreadSleeper final : public Sleeper {
 public:
  void Sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace

Sleeper& SystemSleeper() {
  static ThreadSleeper sleeper;
  return sleeper;
}

}  // namespace filtr
