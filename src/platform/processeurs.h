// The processors a thread may use, and the priority of a worker thread.
//
// ProcesseursPermis answers how many processors the process may run on: its affinity (taskset, a cgroup's
// cpuset), at least 1 (1 when the system does not say).
//
// AbaisserPrioriteFilCourant raises the calling thread's niceness by Increment (Linux gives each thread its
// own): it then yields to the process's other threads when processors are short. Raising niceness needs no
// privilege; false when the system refused (the thread keeps its priority).
#pragma once

#include <cstddef>

namespace plateforme {

std::size_t ProcesseursPermis() noexcept;
bool AbaisserPrioriteFilCourant(int Increment) noexcept;

}  // namespace plateforme
