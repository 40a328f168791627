/*
 * Counts the processors in the process's affinity mask; a failed query or a count of 0 answers 1.
 */
#include "platform/processeurs.h"

#include <sched.h>

namespace plateforme {

std::size_t ProcesseursPermis() noexcept {
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) != 0) return 1;
    const int n = CPU_COUNT(&ensemble);
    return n > 0 ? static_cast<std::size_t>(n) : 1;
}

}  // namespace plateforme
