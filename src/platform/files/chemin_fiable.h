// Writing by name without writing through another account's symbolic link.
//
// A program run by the superuser writes in folders other accounts may write (the program folder and the
// settings folder of a service that runs as its own account, a folder shared through its group): whoever
// holds such an account could put a symbolic link where the program writes a file, and have the superuser
// write, append to or create the file the link names (any file of the machine). Every file the program
// writes, appends to or creates by name is therefore reached here, one component of its path at a time,
// each one opened without following a link (O_PATH | O_NOFOLLOW); a symbolic link, in the middle of the
// path or at its end, is followed only when it can be trusted:
//   - its owner is the superuser, or this process's own account (for the superuser: only his own links);
//     the administrator's links (made by root: a settings file kept elsewhere, a folder moved to another
//     disk) keep working, and another account's link is never followed, whatever folder it lies in;
//   - at most kLiensMax links in a chain (ELOOP past them: a loop).
// The file itself is then opened or created relative to the folder reached (openat), without following a
// link (O_NOFOLLOW): a link put there after the check is never followed either; the open then fails with
// ELOOP and the path is judged again (a trusted link is followed, another is refused).
//
// TPlaceFichier: where a name leads: the folder reached (a descriptor, O_PATH, closed with the object), the
// last name in it (never a link when it was judged; it may be missing) and the path as text (the name asked
// when no link was followed, else the path of the file the links lead to), for messages and for files made
// beside it; LienAuBout tells whether the last name asked was itself a link (followed).
//
// ResoudreChemin(Nom, Place, Refus): fills Place for Nom. Answers 0, or the system's error number: ENOENT (a
// folder on the way is missing), ENOTDIR, ELOOP, ENAMETOOLONG, or EACCES for a link not followed, Refus then
// saying which link and whose (UTF-8: "le lien symbolique \"<path>\" est d'un autre compte (<name>, uid <n>)
// : il n'est pas suivi") and Place.Chemin naming that link. An empty Nom answers ENOENT; a Nom that names a
// folder ("/", ".", "a/..") answers EISDIR. With SuivreLeBout false, a link at the end of the path is not
// followed, whoever owns it: Place is then that link (LienAuBout true), to be replaced, never written
// through.
//
// OuvrirParChemin(Nom, Drapeaux, Mode, Place, Refus, Peripheriques): ResoudreChemin, then
// openat(Place.Dossier, Place.Nom, Drapeaux | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, Mode) (EINTR tried again;
// a link that appeared meanwhile makes it judge the path again, a few times), then GarderFichierOrdinaire
// (fichier_ordinaire.h): a regular file only (or a character device when Peripheriques), O_NONBLOCK cleared
// unless asked, so that no fifo, socket or device is ever waited on. Answers the descriptor, or -1 with errno
// set (EACCES with Refus for a link not followed, or for what is no regular file, said; EISDIR for a folder;
// Refus is empty otherwise). O_CREAT and O_EXCL keep their meaning: O_CREAT | O_EXCL never opens an existing
// name (EEXIST), a link at the name (even a trusted one, even dangling) included. Place stays filled when the
// path was resolved, even when the open failed (a missing file to create by another way).
//
// Both take at most two descriptors at once: the folder's (kept by Place) and a component's, or the folder's
// and the file's (the one OuvrirParChemin answers).
//
// LienFiable(Proprietaire): whether a link owned by that account is followed (see above).
//
// Thread-safe.
#pragma once

#include <sys/types.h>

#include <string>

namespace plateforme {

inline constexpr int kLiensMax = 40;

class TPlaceFichier {
  public:
    TPlaceFichier() = default;
    ~TPlaceFichier();
    TPlaceFichier(TPlaceFichier&& Autre) noexcept;
    TPlaceFichier& operator=(TPlaceFichier&& Autre) noexcept;
    TPlaceFichier(const TPlaceFichier&) = delete;
    TPlaceFichier& operator=(const TPlaceFichier&) = delete;

    int Dossier = -1;         // the folder reached (O_PATH), -1 when none
    std::string Nom;          // the last name, in Dossier
    std::string Chemin;       // the path as text (see above)
    bool LienAuBout = false;  // the last name of the path asked was a (trusted) link, followed
};

bool LienFiable(uid_t Proprietaire);

int ResoudreChemin(const std::string& Nom, TPlaceFichier& Place, std::string& Refus,
                   bool SuivreLeBout = true);

int OuvrirParChemin(const std::string& Nom, int Drapeaux, unsigned Mode, TPlaceFichier& Place,
                    std::string& Refus, bool Peripheriques = false);

}  // namespace plateforme
