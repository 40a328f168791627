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
// The file itself is then opened, created or removed relative to the folder reached (openat, unlinkat),
// without following a link (O_NOFOLLOW; but for a link of the system's process files, below): a link put
// there after the check is never followed either; the open then fails with ELOOP and the path is judged again
// (a trusted link is followed, another is refused).
//
// TPlaceFichier: where a name leads: the folder reached (a descriptor, O_PATH, closed with the object), the
// last name in it (never a link when it was judged, but for LienDuSysteme; it may be missing) and the path as
// text (the name asked when no link was followed, else the path of the file the links lead to), for messages
// and for files made beside it; LienAuBout tells whether the last name asked was itself a link (followed).
// LienDuSysteme: the path ends at a trusted link of the system's process files (/proc: /dev/stderr leads to
// /proc/self/fd/2), whose text names no file ("pipe:[...]", "socket:[...]", a removed file): the system
// follows it to what it stands for (the process's open pipe, terminal, file); Place is then that link, and
// the open follows it as the system does (nobody but the system makes the links of that folder).
//
// ResoudreChemin(Nom, Place, Refus): fills Place for Nom. Answers 0, or the system's error number: ENOENT (a
// folder on the way is missing), ENOTDIR, ELOOP, ENAMETOOLONG, or EACCES for a link not followed, Refus then
// saying which link and whose (UTF-8: "le lien symbolique \"<path>\" est d'un autre compte (<name>, uid <n>)
// : il n'est pas suivi") and Place.Chemin naming that link. An empty Nom answers ENOENT; a Nom that names a
// folder ("/", ".", "a/..") answers EISDIR. A Nom that ends with "/" (or "/.") names a folder, as the system
// has it: a file there answers ENOTDIR, a folder or a missing name EISDIR (never the file without its "/").
// With SuivreLeBout false, a link at the end of the path is not followed, whoever owns it: Place is then that
// link (LienAuBout true), to be replaced or removed, never written through.
//
// OuvrirParChemin(Nom, Drapeaux, Mode, Place, Refus, Peripheriques): ResoudreChemin, then
// openat(Place.Dossier, Place.Nom, Drapeaux | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, Mode) (O_NOFOLLOW left out
// for LienDuSysteme; EINTR tried again; a link that appeared meanwhile makes it judge the path again, a few
// times), then GarderFichierOrdinaire (fichier_ordinaire.h): a regular file only (or a character device when
// Peripheriques, and the process's own pipe reached by LienDuSysteme), O_NONBLOCK cleared unless asked, so
// that no fifo, socket or device is ever waited on. Answers the descriptor, or -1 with errno set (EACCES with
// Refus for a link not followed, or for what is no regular file, said; EISDIR for a folder; Refus is empty
// otherwise). O_CREAT and O_EXCL keep their meaning: O_CREAT | O_EXCL never opens an existing name (EEXIST),
// a link at the name (even a trusted one, even dangling) included. Place stays filled when the path was
// resolved, even when the open failed (a missing file to create by another way). When a link keeps being put
// at the name after it was judged, every try, the open answers ELOOP and Refus says so (TexteNomChange), not
// the system's loop.
//
// CreerParChemin(Nom, Drapeaux, Mode, Place, Refus): makes the file Nom, which is missing, as OuvrirParChemin
// with O_CREAT | O_EXCL, but for a trusted link at the end that leads to no file: the file it names is made
// (as open(O_CREAT) without O_EXCL does), exclusively where the link leads; another account's link is never
// followed (EACCES, Refus). Answers the new file's descriptor, or -1 with errno (EEXIST: a file, or a link to
// one, stands at the name; tried once: the caller judges again).
//
// SupprimerParChemin(Nom, Refus): removes the name Nom (unlinkat) in its folder reached as above, so that
// nobody's link on the way makes it remove a file of another folder (another account's link is refused:
// EACCES, Refus); a link at the end is itself removed, never followed. Answers 0 or the system's error number
// (ENOENT: nothing to remove; EISDIR: a folder, never removed).
//
// TexteNomChange(Chemin): why an open failed when the name changed while it was opened (another process
// replacing or removing it between the judgement of the path and the open, at every try): "le nom
// \"<Chemin>\" a changé pendant son ouverture (un autre processus l'a remplacé ou retiré)", UTF-8.
//
// TCourseCheminEssai(Action): for tests only, while it lives and on the thread that made it, Action runs with
// the place found each time a path has been judged and before the file is opened, made or removed there (the
// moment another process may change the name: OuvrirParChemin, CreerParChemin, SupprimerParChemin, and the
// units that call PointDeCourseChemin(Place) at such a moment), so that a test plays a race at a set step. At
// most one at a time.
//
// Each takes at most two descriptors at once: the folder's (kept by Place) and a component's, or the folder's
// and the file's (the one OuvrirParChemin answers).
//
// LienFiable(Proprietaire): whether a link owned by that account is followed (see above).
//
// Thread-safe.
#pragma once

#include <sys/types.h>

#include <functional>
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

    int Dossier = -1;            // the folder reached (O_PATH), -1 when none
    std::string Nom;             // the last name, in Dossier
    std::string Chemin;          // the path as text (see above)
    bool LienAuBout = false;     // the last name of the path asked was a (trusted) link, followed
    bool LienDuSysteme = false;  // Nom is a trusted link of /proc, followed by the open itself
};

bool LienFiable(uid_t Proprietaire);

int ResoudreChemin(const std::string& Nom, TPlaceFichier& Place, std::string& Refus,
                   bool SuivreLeBout = true);

int OuvrirParChemin(const std::string& Nom, int Drapeaux, unsigned Mode, TPlaceFichier& Place,
                    std::string& Refus, bool Peripheriques = false);

int CreerParChemin(const std::string& Nom, int Drapeaux, unsigned Mode, TPlaceFichier& Place,
                   std::string& Refus);

int SupprimerParChemin(const std::string& Nom, std::string& Refus);

std::string TexteNomChange(const std::string& Chemin);

void PointDeCourseChemin(const TPlaceFichier& Place);

class TCourseCheminEssai {
  public:
    explicit TCourseCheminEssai(std::function<void(const TPlaceFichier&)> Action);
    ~TCourseCheminEssai();
    TCourseCheminEssai(const TCourseCheminEssai&) = delete;
    TCourseCheminEssai& operator=(const TCourseCheminEssai&) = delete;

  private:
    std::function<void(const TPlaceFichier&)> action_;
};

}  // namespace plateforme
