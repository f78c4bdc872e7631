/*
 * Counts the CPUs in the calling thread's affinity mask; the fallback, hardware_concurrency(), may
 * return 0 and is raised to 1.
 */
#include "app/UsableCpuCount.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace quillon {

std::size_t UsableCpuCount() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) return static_cast<std::size_t>(std::max(1, CPU_COUNT(&mask)));
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

}  // namespace quillon
