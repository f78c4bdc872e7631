#pragma once
// How many CPUs the process may run on, for as many batch lines at once.

#include <cstddef>

namespace quillon {

// The CPUs of the process's affinity mask (taskset, a container's cpuset), at least 1; the
// machine's count when the mask cannot be read.
std::size_t UsableCpuCount();

}  // namespace quillon
