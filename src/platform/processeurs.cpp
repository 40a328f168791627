#include "platform/processeurs.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace plateforme {

std::size_t ProcesseursPermis() noexcept {
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) != 0) return 1;
    const int n = CPU_COUNT(&ensemble);
    return n > 0 ? static_cast<std::size_t>(n) : 1;
}

bool AbaisserPrioriteFilCourant(int Increment) noexcept {
    const auto fil = static_cast<id_t>(gettid());
    errno = 0;
    const int actuelle = getpriority(PRIO_PROCESS, fil);
    if (actuelle == -1 && errno != 0) return false;
    return setpriority(PRIO_PROCESS, fil, actuelle + Increment) == 0;
}

}  // namespace plateforme
