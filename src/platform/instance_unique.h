// The single-instance check: whether another instance of the program, for the same name, already runs.
//
// InstanceDejaLancee(NomSemaphore, NomClasse) answers true when another instance holds the name, and then
// asks that instance to come to the front; false when this process now holds it (for the rest of its life).
//
// The name: NomSemaphore, or when empty the file name of the running executable; cut to 246 bytes, so that
// the entries' names below fit the system's 255; a "/" in it becomes "_". It names two entries of the user's
// runtime folder (XDG_RUNTIME_DIR, a folder only the user can enter; Qt's fallback is a private folder of the
// same kind, never a world-writable one):
//   "<name>.verrou"    a lock file; the instance holds an exclusive lock on it (flock) while it lives, which
//                      the system drops when the process ends, however it ends;
//   "<name>.instance"  a local socket the holder listens on; a refused instance connects to it, which asks
//   the
//                      holder to come to the front (SetSurDemandePremierPlan; by default nothing happens, as
//                      a headless program has no window).
// So another local user cannot block the start by taking the name: each user has his own runtime folder.
// NomClasse is accepted and unused: no window is searched for.
//
// Failure handling: when the runtime folder or the lock file cannot be made, the answer is false (no other
// instance), as for a name that cannot be created. REQUIRES: the platform application exists (the local
// socket lives on the main thread's event loop); main thread.
#pragma once

#include <functional>
#include <string>

namespace plateforme {

bool InstanceDejaLancee(const std::string& NomSemaphore, const std::string& NomClasse);

// What the holder does when a refused instance asks it to come to the front. Main thread.
void SetSurDemandePremierPlan(std::function<void()> Hook);

}  // namespace plateforme
