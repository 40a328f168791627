// Lock files between the processes of the program: a plain file that only the accounts taking part may open
// (those allowed to write its folder), locked with flock (which the system drops when the process ends,
// however it ends), so that no other account of the machine can hold the program's saves.
//
// OuvrirFichierVerrou(Nom, Mefiance): opens the lock file Nom without following a symbolic link (its folder
// reached through trusted links only: platform/files/chemin_fiable.h; another account's link on the way is
// refused, EACCES, Mefiance saying which link and whose), for reading and writing. The accounts that take
// part are those that may write the folder (the superuser, its owner, the members of its group where it
// gives its group write); no other account can open the file.
//   A missing file is made whole before it has its name: an unnamed file of the folder (O_TMPFILE) given its
//   owner, group and mode, then linked at the name (never over a file made meanwhile, which is then opened),
//   so that a process killed meanwhile leaves nothing; where the file system has no unnamed files, it is made
//   at its name in one step (O_CREAT | O_EXCL) and given them at once. Its mode: 0600; 0660 where the folder
//   gives its group write and the file has the folder's group (a process that is not the superuser gives it
//   that group when it belongs to it).
//   Made by the superuser, it takes the folder's owner and group (proprietaire_herite.h). A file found there
//   is used only when it can be trusted: a plain file with no other link (st_nlink 1), owned by an account
//   that may write the folder anyway (the superuser, the folder's owner, a member of the folder's group where
//   it gives its group write) or by this account, with no mode bit for its group or "others" beyond the mode
//   above. A trusted file this account owns (any trusted file, for the superuser) is first brought to that
//   mode and owner: the superuser gives one of his own in another account's folder, or in a folder of another
//   group, the folder's owner and group (a lock file left as his by a process killed before it was given, by
//   an earlier version), then the bits outside the rule are dropped (an older lock file of mode 0644). A file
//   that is not trusted is never changed, nor one another name leads to (a hard link planted there). A
//   process that opened the file before a repair keeps its descriptor: the repair bars only the opens that
//   follow. A file removed or replaced while it was opened (no name left) is opened again. Answers the
//   descriptor (close-on-exec), or -1 with errno set: the system's error of the open (ENOENT: a missing
//   folder; EACCES: no right to make or open it; ELOOP: a symbolic link; EISDIR: a folder), EEXIST when the
//   name changed while it was opened at every try, or EPERM for a file not trusted. Mefiance (when not null)
//   is then the reason in UTF-8 for whatever stands at the name and cannot be used ("c'est un lien
//   symbolique", "c'est un dossier", "ce n'est pas un fichier ordinaire", "ce compte ne peut pas l'ouvrir
//   (uid <n>, mode <mode>)", "il a <n> liens : ...", "il est d'un autre compte (uid <n>)", "d'autres comptes
//   peuvent l'ouvrir", the name changed while it was opened (chemin_fiable.h: TexteNomChange), ...); it stays
//   empty where nothing is there, and where this account may not write the folder (it takes no part).
//
// PrendreVerrou(Descripteur, Exclusif, Attendre): takes the lock (flock, shared or exclusive) without ever
// blocking: tried at once, then, with Attendre, again every 20 ms for at most kBorneAttenteVerrouMs (a held
// lock is another copy of the program in its read or save, a matter of milliseconds; one held longer is a
// copy stopped or hung), ending at the first try after a stop request (ArretDemande, signal_arret.h), so that
// the wait answers SIGTERM, SIGINT, SIGHUP and the window's end within a second. Answers Tenu (held), Occupe
// (held elsewhere, no longer waited for), Arret (held elsewhere and a stop was requested) or Impossible (the
// system refused the lock: a file system without locks; errno set).
//
// AttendreVerrou(Descripteur): takes the exclusive lock, waiting as long as it takes (a blocking flock, which
// the system wakes when the holder lets it go or ends: the waiters take their turns), for a helper thread
// that nobody waits for. Answers Tenu, or Impossible with errno set.
//
// BorneAttenteVerrou(): the bound of a wait for a lock (kBorneAttenteVerrouMs, or the test's).
//
// TBorneVerrouEssai(Ms): for tests only, while it lives the wait lasts at most Ms milliseconds.
//
// Thread-safe.
#pragma once

#include <chrono>
#include <string>

namespace plateforme {

inline constexpr int kBorneAttenteVerrouMs = 1000;

int OuvrirFichierVerrou(const std::string& Nom, std::string* Mefiance);

enum class EPriseVerrou { Tenu, Occupe, Arret, Impossible };

EPriseVerrou PrendreVerrou(int Descripteur, bool Exclusif, bool Attendre);

EPriseVerrou AttendreVerrou(int Descripteur);

std::chrono::milliseconds BorneAttenteVerrou();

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
