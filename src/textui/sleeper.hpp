// Waits of the opening effects, behind an interface so that tests run
// without sleeping.
#pragma once

#include <chrono>

namespace filtr {

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// Sleeps for real.
Sleeper& SystemSleeper();

}  // namespace filtr
