// Lock files between the processes of the program: a plain file that only the accounts allowed to write its
// folder may open, locked with flock (which the system drops when the process ends, however it ends), so that
// no other account of the machine can hold the program's start or its saves.
//
// OuvrirFichierVerrou(Nom, Mefiance): opens the lock file Nom for reading and writing (never read-only: a
// lock is taken only by an account that may write it), without following a symbolic link, creating it when
// missing in one step (O_CREAT | O_EXCL | O_NOFOLLOW). A new file has mode 0600, plus group read and write
// where the folder gives its group write and the file has the folder's group (a process that is not the
// superuser gives it that group when it belongs to it); made by the superuser, it takes the folder's owner and
// group (proprietaire_herite.h), so that the folder's account can open it too.
//   A file found there is used only when it can be trusted: a plain file, owned by this account, the
//   superuser or the folder's owner, that "others" may not open at all, and whose group may open it only
//   under the rule above. One this account owns (any, for the superuser) is first brought to that rule: the
//   superuser gives one of his own in another account's folder, or in a folder of another group, the folder's
//   owner and group, then the bits outside the rule are dropped (an older lock file of mode 0644). A process that opened the file before that keeps its
//   descriptor: the repair bars only the opens that follow.
//   Answers the descriptor (close-on-exec), or -1 with errno set: the system's error of the open (ENOENT: a
//   missing folder; EACCES: no right to make or open it; ELOOP: a link), or EPERM for a file not trusted, with
//   Mefiance (when not null) the reason in UTF-8 ("d'autres comptes peuvent l'ouvrir", ...).
//
// PrendreVerrou(Descripteur, Exclusif, Attendre): takes the lock (flock, shared or exclusive) without ever
// blocking: tried at once, then, with Attendre, again every 20 ms for at most kBorneAttenteVerrouMs (a held
// lock is another copy of the program in its read or save, a matter of milliseconds; one held longer is a
// copy stopped or hung), ending at the first try after a stop request (ArretDemande, signal_arret.h), so that
// the wait answers SIGTERM, SIGINT, SIGHUP and the window's end within a second. Answers Tenu (held), Occupe
// (held elsewhere, no longer waited for), Arret (held elsewhere and a stop was requested) or Impossible (the
// system refused the lock: a file system without locks; errno set).
//
// TBorneVerrouEssai(Ms): for tests only, while it lives the wait lasts at most Ms milliseconds.
//
// Thread-safe.
#pragma once

#include <string>

namespace plateforme {

inline constexpr int kBorneAttenteVerrouMs = 1000;

// Who takes part in a lock file (see above).
enum class EPorteeVerrou {
    Ecrivains,  // the accounts that may write its folder
    Programme,  // those, and in a folder only the superuser writes, every account that runs the program
};

int OuvrirFichierVerrou(const std::string& Nom, std::string* Mefiance,
                        EPorteeVerrou Portee = EPorteeVerrou::Ecrivains);

enum class EPriseVerrou { Tenu, Occupe, Arret, Impossible };

EPriseVerrou PrendreVerrou(int Descripteur, bool Exclusif, bool Attendre);

class TBorneVerrouEssai {
  public:
    explicit TBorneVerrouEssai(int Ms);
    ~TBorneVerrouEssai();
    TBorneVerrouEssai(const TBorneVerrouEssai&) = delete;
    TBorneVerrouEssai& operator=(const TBorneVerrouEssai&) = delete;

  private:
    int ancienne_;
};

}  // namespace plateforme
