// Who holds a lock file, and whether that process is working, for a wait that must tell a slow holder (a
// disk that takes its time, a queue of copies taking their turns) from a stopped or hung one.
//
// TenantVerrou(Nom): the process id of the holder of the flock lock on the file Nom (its device and inode,
// the name's own, a link not followed), as the system lists it in /proc/locks (a waiter's "->" entry is not a
// holder); 0 when none is found: the lock is free, or its holder is outside this process's view (another pid
// namespace), or the system has no /proc.
//
// EtatProcessus(Pid): Actif when one of its threads is running or waits for the disk (the states R and D of
// /proc/<pid>/task/*/stat: a slow disk is work); else Arrete when one is stopped (T, t: SIGSTOP, a
// debugger); else Absent when it is gone (no /proc entry, or only zombies left); else Inactif (every thread
// asleep: it waits for an event, which may be the answer of its file system, as a process waiting for a
// network or FUSE file system sleeps; no longer a sign of a stuck process). A pid of 0 or below, or an
// unreadable entry, answers Inconnu.
//
// Thread-safe.
#pragma once

#include <sys/types.h>
#include <string>

namespace plateforme {

pid_t TenantVerrou(const std::string& Nom);

enum class EEtatProcessus { Actif, Inactif, Arrete, Absent, Inconnu };

EEtatProcessus EtatProcessus(pid_t Pid);

}  // namespace plateforme
