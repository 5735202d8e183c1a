// The processor cores this process may run on: those of its affinity mask
// (taskset, a container's CPU set), not every core of the machine; at least
// one.
#pragma once

namespace filtr {

int UsableCores();

}  // namespace filtr
