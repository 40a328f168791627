// The single-instance check: whether another instance of the program, for the same name, already runs.
//
// InstanceDejaLancee(NomSemaphore, NomClasse, Porteur) answers true when another process holds the name, and
// then asks that process to come to the front when it is of this account; false when this process now holds
// it (for the rest of its life).
//
// The name: NomSemaphore, or when empty the file name of the running executable; cut to kLongueurNomInstance
// bytes. It is held as a listening local socket in the system's abstract namespace, "@tv-instance/<name>"
// (NomAbstraitInstance; `ss -xlp` shows it with its process): no file, no folder, no mode, so that every
// account of the machine meets the same name whatever its groups, the folders it may write or the order in
// which they start. The system gives a name to one socket at a time and frees it when its process ends,
// however it ends: nothing is left behind to block a later start.
//
// When the name is held, the refused process connects to it: the system names the holder (its process, its
// account), which is said in a line on the standard error stream ("Instance unique : @tv-instance/<name> est
// tenu par le processus <pid> du compte <account> (uid <n>)") and given in Porteur (when not null) for the
// caller's own message. That connection is the request to come to the front: the holder hears it
// (SetSurDemandePremierPlan; by default nothing happens, as a headless program has no window) only from a
// process of its own account; a connection from any other account is closed unheard. A holder that does not
// answer (its queue full, or a name held without listening) still refuses, and is looked for among the
// processes: the inode of the name's socket in /proc/net/unix, then the process that holds that socket among
// its descriptors (/proc/<pid>/fd: the superuser sees every process's, another account its own), with its
// effective uid (/proc/<pid>/status); found, it is named as a holder that answers is. Not found (another
// account's process, seen by an account that is not the superuser; a process of another pid namespace; a
// search cut after 3 s, as processes holding a great many descriptors would make it, or by a stop request),
// Porteur.Connu is false and the line says "par un processus qui ne répond pas".
//
// What another account can do: the abstract namespace has no rights, so any local account (of the same
// network namespace) may take a name first, and keep the program from starting under it while its process
// lives; it cannot take a name an instance holds, nor bring that instance to the front. The refusal names
// its process and account, for the administrator to end it.
//
// The namespace is the network namespace's: a process in a namespace of its own (a systemd unit with
// PrivateNetwork=, a container) meets none of the host's names. The program's service unit has none.
//
// NomClasse is accepted and unused: no window is searched for.
//
// Failure handling: a socket that cannot be made nor named for another reason than a held name counts as no
// other instance (false), said in a line on the standard error stream ("Instance unique : prise
// @tv-instance/<name> impossible (<why>) : une seconde instance ne sera pas refusée"). REQUIRES: the
// platform application exists when the name is taken (the holder listens on the main thread's event loop);
// main thread.
//
// IdentiteDossier(Chemin): what a folder is, not how it is spelt: its device, inode and, where the file
// system keeps it, its birth time, as text ("<major>:<minor>:<inode>:<seconds>.<nanoseconds>", in hex), read
// with the links followed: a symbolic link, "./", "..", doubled "/" or a bind mount lead to the same text,
// and a folder made later with the inode number of a removed one has another. Empty when the folder cannot
// be read (missing, out of this account's reach).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace plateforme {

// The longest name kept: the abstract address holds 107 bytes, "tv-instance/" included.
inline constexpr std::size_t kLongueurNomInstance = 107 - sizeof("tv-instance/") + 1;

// The process that holds the name, as the system gives it.
struct TPorteurInstance {
    bool Connu = false;  // false: the holder did not answer, nothing else is known
    long Pid = 0;        // 0 for a process of another pid namespace
    unsigned Uid = 0;
    std::string Compte;  // the account's name, "?" when the system has none for that uid
};

bool InstanceDejaLancee(const std::string& NomSemaphore, const std::string& NomClasse,
                        TPorteurInstance* Porteur = nullptr);

// The name held for NomSemaphore in the abstract namespace, without its leading NUL: "tv-instance/<name>".
std::string NomAbstraitInstance(const std::string& NomSemaphore);

std::string IdentiteDossier(const std::string& Chemin);

// What the holder does when a refused instance of its account asks it to come to the front. Main thread.
void SetSurDemandePremierPlan(std::function<void()> Hook);

}  // namespace plateforme
