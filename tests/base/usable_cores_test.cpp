// The cores a process may use follow its affinity mask, as taskset and a
// container's CPU set give it: the machine's other cores are not counted.
#include "base/usable_cores.hpp"

#include <gtest/gtest.h>
#include <sched.h>

namespace filtr {
namespace {

TEST(UsableCoresTest, FollowsTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
  EXPECT_EQ(UsableCores(), CPU_COUNT(&all));
  // One core of those allowed, then the mask as it was.
  int first = 0;
  while (!CPU_ISSET(first, &all))
    ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  EXPECT_EQ(UsableCores(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
}

}  // namespace
}  // namespace filtr
