// TFichierEnAjout: a file written only at its end (or a character device such as /dev/null) and kept open
// between writes, for the journals that add a line per request. Each Ouvrir checks that the path still names
// the open file (one stat): when the file was removed, renamed or replaced meanwhile, or another name is
// asked, the old descriptor is closed and the path opened again (created when missing, in one step, with its
// folder's owner and group, and group write where the folder gives it, when the superuser creates it:
// proprietaire_herite.h), so lines never go to a file that is no longer there. Other programs may read the
// file at any time; every line reaches the file with one write (O_APPEND), so lines of several writers never
// interleave within a line. A line cut short (a write stopped by a full disk, a kill) is never glued to the
// next one: when the open file does not end with a line end (LF), the next write starts with CR LF.
//
// The file is reached through trusted links only and opened without following a link (chemin_fiable.h): a
// symbolic link of another account on its path, planted to have the superuser append to a file of its
// choosing, is refused (EACCES, and Refus says which link and whose). A trusted link that leads to no file
// has the file it names created; one to the process's own standard error (/dev/stderr) writes there, a
// pipe included, as the process writes it (opened for writing only: its reader gone, EPIPE). Nothing else at
// the name is waited on: a fifo, a socket or a block device is refused at once (EACCES, Refus saying what it
// is), a folder answers EISDIR.
//
// Errors are answered as errno values (0: success): ENOENT from Ouvrir means a missing folder.
//
// One thread at a time uses an object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plateforme {

class TFichierEnAjout {
  public:
    TFichierEnAjout() = default;
    ~TFichierEnAjout();
    TFichierEnAjout(const TFichierEnAjout&) = delete;
    TFichierEnAjout& operator=(const TFichierEnAjout&) = delete;

    // Makes Nom the open file (see above); Vide tells whether it is empty (new or not).
    int Ouvrir(const std::string& Nom, bool& Vide);
    // Writes Octets at the end of the open file, whole (after CR LF when the file ends with a cut line).
    int Ecrire(std::string_view Octets);
    void Fermer();
    bool Ouvert() const { return descripteur_ >= 0; }
    const std::string& Nom() const { return nom_; }
    // Why the last Ouvrir failed where the system's error does not say it (empty otherwise): a link on the
    // path refused (which and whose), the name changing at every try.
    const std::string& Refus() const { return refus_; }

  private:
    std::string nom_;
    std::string refus_;
    int descripteur_ = -1;
    std::uint64_t peripherique_ = 0;
    std::uint64_t inode_ = 0;
    bool ligneCoupee_ = false;  // the file does not end with a line end
};

}  // namespace plateforme
