// The processors the process may use.
//
// ProcesseursPermis answers how many processors the process may run on: its affinity (taskset, a cgroup's
// cpuset), at least 1 (1 when the system does not say).
#pragma once

#include <cstddef>

namespace plateforme {

std::size_t ProcesseursPermis() noexcept;

}  // namespace plateforme
