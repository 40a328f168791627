// For the tests that run as root: another account of the machine ("daemon", a forked child that becomes it)
// holds, on a file it may read, the bytes by which TFileStream openings deny readers and writers: read
// locks, which a descriptor open for reading is enough to take. The child holds them until the end of the
// scope (killed then). Tenu() answers whether the hold took, and refuses a TFileStream opening that checks
// the sharing (so that the tests built on it show something).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <limits>
#include <optional>
#include <string>

#include "platform/files/compte_essai_test.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"

namespace partage_essai {

class TPartageTenu {
  public:
    TPartageTenu(const std::string& Chemin, const compte_essai::TCompte& Compte) {
        // Opened read-only here, as the account may do on a file every account may read: the open file
        // description then belongs to the child alone, once the parent's copy is closed.
        const int fd = ::open(Chemin.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        compte_essai::TCanalEssai canal;
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(Compte)) ::_exit(100);
            // The "denies readers" and "denies writers" bytes, where TFileStream places them.
            const off_t premier = std::numeric_limits<off_t>::max() - 8;
            bool tenu = true;
            for (const off_t octet : {premier + 2, premier + 3}) {
                struct flock f {};
                f.l_type = F_RDLCK;
                f.l_whence = SEEK_SET;
                f.l_start = octet;
                f.l_len = 1;
                tenu = tenu && ::fcntl(fd, F_OFD_SETLK, &f) == 0;
            }
            canal.Ecrire(tenu ? 'T' : 'E');
            for (;;)
                ::pause();
        }
        ::close(fd);
        if (enfant < 0) return;
        garde_.emplace(enfant);
        if (canal.Lire() != 'T') return;
        try {
            plateforme::TFileStream verifie(Chemin, plateforme::fmOpenRead | plateforme::fmShareDenyNone);
        } catch (const plateforme::EFOpenError&) {
            tenu_ = true;
        }
    }

    bool Tenu() const { return tenu_; }

  private:
    std::optional<compte_essai::TEnfantTenant> garde_;
    bool tenu_ = false;
};

}  // namespace partage_essai
