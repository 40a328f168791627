// The single-instance check: whether another instance of the program, for the same name, already runs.
//
// InstanceDejaLancee(NomSemaphore, NomClasse) answers true when another instance holds the name, and then
// asks that instance to come to the front; false when this process now holds it (for the rest of its life).
//
// The name: NomSemaphore, or when empty the file name of the running executable; cut to 246 bytes, so that
// the entries' names below fit the system's 255; a "/" in it becomes "_". It names two entries:
//   "<name>.verrou"    a lock file of the program folder (DossierProgramme), the same file for every account
//                      that runs the program from that folder (the system service as well as a desktop run,
//                      in either order); the instance holds an exclusive lock on it (flock) while it lives,
//                      which the system drops when the process ends, however it ends: a file left by an
//                      ended process blocks nothing. It is the program's lock file of
//                      platform/files/fichier_verrou.h: in a service's folder or a folder shared through its
//                      group, only the accounts that may write the folder open it (mode 0600 or 0660), so
//                      that no other account can hold it; in a folder only the superuser writes, the file the
//                      superuser's run made (0644) is opened for reading by the accounts that cannot write it
//                      (the service), so that any account that runs the program from it takes part: when the
//                      lock is held by a process of another account, that process and account are said
//                      ("Instance unique : le verrou <path> est tenu par le processus <pid> du compte <name>
//                      (uid <n>)"), so that an account outside the program's holding it is seen. A symbolic
//                      link, a hard link or anything but a plain file there is never followed nor used;
//   "<name>.instance"  a local socket in the user's runtime folder (XDG_RUNTIME_DIR, a folder only the user
//                      can enter; Qt's fallback is a private folder of the same kind, never a world-writable
//                      one), on which the holder listens; a refused instance connects to its own, which asks
//                      a holder of the same account to come to the front (SetSurDemandePremierPlan; by
//                      default nothing happens, as a headless program has no window). A holder of another
//                      account is not reached: the answer is true all the same.
// NomClasse is accepted and unused: no window is searched for.
//
// Failure handling: when the lock file cannot be made nor opened, or cannot be trusted, the answer is false
// (no other instance), as for a name that cannot be created, and the reason is said in a line on the standard
// error stream ("Instance unique : le verrou <path> n'est pas sûr (<why>) : une seconde instance ne sera pas
// refusée": a link, a folder, a file this account cannot open, a missing file it cannot make, another
// account's file...); only a missing program folder goes unsaid. Without a runtime folder the holder only
// does without its socket. A socket that cannot be made (its path longer than the system's 107 bytes: a
// runtime folder of more than 65 bytes for a 32-byte name; or refused by the system) is done without as well,
// and said in a line on the standard error stream ("Instance unique : prise locale <path> impossible (<why>)
// : ..."); the lock still refuses a second instance. REQUIRES: the platform application exists (the local
// socket lives on the main thread's event loop); main thread.
#pragma once

#include <functional>
#include <string>

namespace plateforme {

bool InstanceDejaLancee(const std::string& NomSemaphore, const std::string& NomClasse);

// What the holder does when a refused instance asks it to come to the front. Main thread.
void SetSurDemandePremierPlan(std::function<void()> Hook);

}  // namespace plateforme
