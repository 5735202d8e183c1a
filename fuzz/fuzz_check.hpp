// The checks of the fuzz targets.
//
// A broken property prints what was promised and aborts, which libFuzzer
// reports like a crash: it stops, and saves the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace filtr {

inline void FuzzCheck(bool holds, const char* promise) {
  if (holds)
    return;
  std::fprintf(stderr, "fuzz check failed: %s\n", promise);
  std::abort();
}

}  // namespace filtr
