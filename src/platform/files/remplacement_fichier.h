// Writing a settings file whole or not at all, keeping what its administrator set up.
//
// RemplacerFichier(Nom, Contenu) makes Contenu the content of the file Nom stands for, created when missing.
// Nom may be a symbolic link (or a chain of them; a relative link is read from its own folder): the file at
// the end of the chain is what is written, the links stay as they are (a link to a missing file creates
// that file). A link, at the end of Nom or on its way, is followed only when it is the superuser's or this
// process's own (for the superuser: only his own), in whatever folder it lies (chemin_fiable.h): another
// account's link is refused (EFCreateError, saying which link and whose), so that nobody who may write the
// folder makes a save write a file of his choosing; the new file is made, and renamed, in the folder that
// trusted path reaches, never through a link.
//
// An existing file is written only when this process may open it for writing (tried without emptying it,
// so that the superuser, whom the system refuses nothing, is treated as the system treats him): a file it
// may not write (mode 0444, another user's, a read-only file system) is refused, with EFCreateError, and
// left as it is; so is anything but a regular file at the name (a fifo, a socket, a device: never waited on,
// never replaced; chemin_fiable.h), the message saying what it is.
//
// Where the folder allows it, the file is replaced whole or not at all, so that whatever stops the program
// or the machine meanwhile (a kill, a full disk, a power cut) leaves either the old content whole or the
// new one whole, never a part:
//   1. the bytes go to a new file beside the file (same folder, hence same file system), named
//      "." + the file's name + "." + the process number + "-" + a number + ".tmp", created exclusively;
//   2. it takes the owner, group and mode of the file it replaces, where this process may give them (the
//      superuser may; another user keeps at least the mode, and the group when he belongs to it, and the
//      new file is his); a new file gets 0666 less the umask, and, made by the superuser, the owner and
//      group of its folder, with group write where the folder gives its group write (proprietaire_herite.h:
//      a window run by root keeps the file writable by the service account whose folder it is);
//   3. it is forced to the disk (fsync) and closed;
//   4. it is renamed over the file in one step;
//   5. the folder is forced to the disk, so that the rename survives a power cut (a file system that
//      refuses to sync a folder is not an error: the file is in place).
// A file this process may write in a folder where it may not create or rename files (a writable file in a
// root-owned folder) is written in place instead, as it always could be: the room for the new content is
// reserved first (posix_fallocate), so that a full disk refuses the save before any byte changes; then the
// bytes are written over the old ones, the file is cut to their size and forced to the disk. That case is
// NOT whole or nothing: a kill, a power cut or a failing disk during the write leaves a mixture. Its owner,
// group and mode stay those of the file.
//
// Errors: a file that cannot be had for writing (the file refused, a missing folder, no right to create it)
// raises EFCreateError; a failed write (a full disk), sync, close, owner or mode change or rename raises
// EWriteError. Their message (UTF-8, platform/streams/flux_erreurs.h) names Nom, gives the reason and says
// that the old content is kept, or, for a write in place that failed after its first byte, that the file
// may be incomplete. On any failure the new file is removed and, but for that last case, the file is left
// as it was.
//
// RemplacerFichierPrive(Nom, Contenu): the same replacement whole or not at all (steps 1, 3, 4 and 5), for a
// file that only its owner is to read, never through a link: its folder reached through trusted links only
// (as above), a symbolic link at Nom (any), a file there that
// another name also leads to (more than one link), or anything but a plain file is refused (EFCreateError,
// saying which) and left as it is; the file is never written in place. The new file is made with mode 0600,
// given, when the superuser makes it, the owner and group of its folder (proprietaire_herite.h), and keeps
// mode 0600 whatever that folder gives its group. Errors as above.
//
// SupprimerRestesRemplacement(Nom): removes the new files that a replacement of Nom (or of the file its
// links lead to) left behind when its process was killed: the names of step 1 in the folder of Nom and in
// the folder of the file it stands for, whose process number is no live process. Run at start; errors are
// ignored (what cannot be removed stays).
//
// CibleLiens(Nom): the file Nom stands for (the end of its chain of trusted links), Nom itself when it is no
// link; at a link not followed, that link.
//
// TPanneRemplacementEssai(Etape, Erreur): for tests only, while it lives, every system call of that step
// fails with the error number Erreur instead of being made. At most one at a time.
//
// Thread-safe; two calls on one name at once leave one of the two contents whole.
#pragma once

#include <string>
#include <string_view>

namespace plateforme {

void RemplacerFichier(const std::string& Nom, std::string_view Contenu);

void RemplacerFichierPrive(const std::string& Nom, std::string_view Contenu);

void SupprimerRestesRemplacement(const std::string& Nom);

std::string CibleLiens(const std::string& Nom);

enum class EEtapeRemplacement {
    Ouverture,        // the existing file opened for writing (the check, and the write in place)
    Creation,         // the new file created beside it
    Proprietaire,     // fchown of the new file
    Droits,           // fchmod of the new file
    Reservation,      // posix_fallocate, in place
    Ecriture,         // each write
    Troncature,       // ftruncate, in place
    Synchronisation,  // fsync
    Fermeture,        // close
    Renommage,        // rename over the file
};

class TPanneRemplacementEssai {
  public:
    TPanneRemplacementEssai(EEtapeRemplacement Etape, int Erreur);
    ~TPanneRemplacementEssai();
    TPanneRemplacementEssai(const TPanneRemplacementEssai&) = delete;
    TPanneRemplacementEssai& operator=(const TPanneRemplacementEssai&) = delete;
};

}  // namespace plateforme
