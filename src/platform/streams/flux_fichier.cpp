/*
 * Opens files through the trusted-path helper and carries out the share modes with
 * open-file-description locks on four bytes near the largest file offset. The constructor decodes
 * the mode, opens the file, and rejects directories. It then takes and checks the locks and, for
 * fmCreate, empties the file last; any failure closes the descriptor and raises. Read and Write
 * split transfers into bounded system calls and retry interrupted ones. They record the errno of a
 * failed transfer in derniereErreur_ so that DetailErreur can add it to the next error message.
 */
#include "platform/streams/flux_fichier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

#include "platform/files/chemin_fiable.h"
#include "platform/files/place_disque.h"
#include "platform/streams/flux_erreurs.h"

namespace plateforme {

namespace {

// The four lock bytes, one per thing an opening does or forbids, placed far past any real file end.
enum Verrou { kAccesLecture = 0, kAccesEcriture = 1, kInterditLecture = 2, kInterditEcriture = 3 };
// The lock bytes are max-8 to max-5, so they never overlap real file data.
constexpr off_t kPremierOctetVerrou = std::numeric_limits<off_t>::max() - 8;
// For each lock, the lock of another opening that it cannot live with.
constexpr Verrou kConflit[4] = {kInterditLecture, kInterditEcriture, kAccesLecture, kAccesEcriture};

// Largest count handed to one read or write call.
constexpr std::int64_t kMorceauMax = std::int64_t{1} << 30;

std::string TexteErreur(int erreur) {
    return std::error_code(erreur, std::generic_category()).message();
}

// The result of decoding a mode: whether to create, read or write, and which of the four lock
// bytes this opening takes.
struct ModeDecode {
    bool creer = false;
    bool lecture = false;
    bool ecriture = false;
    bool verrous[4] = {false, false, false, false};
};

bool DecoderMode(std::uint16_t mode, ModeDecode& m) {
    std::uint16_t partage = 0;
    // fmCreate fills the whole high byte, so the open-mode nibble must stay 0. Example: fmCreate |
    // fmShareDenyWrite (0xFF20) creates and reads and writes, and takes the read-access,
    // write-access and deny-writers locks.
    if ((mode & fmCreate) == fmCreate) {
        if ((mode & 0x000F) != 0 || (mode & 0x00F0) == fmShareNoLock) return false;
        m.creer = m.lecture = m.ecriture = true;
        partage = mode & 0x00F0;
    } else {
        // Outside fmCreate any high bit is invalid, as is an open-mode nibble of 3 or more.
        if ((mode & 0xFF00) != 0) return false;
        switch (mode & 0x000F) {
            case fmOpenRead:
                m.lecture = true;
                break;
            case fmOpenWrite:
                m.ecriture = true;
                break;
            case fmOpenReadWrite:
                m.lecture = m.ecriture = true;
                break;
            default:
                return false;
        }
        partage = mode & 0x00F0;
    }
    m.verrous[kAccesLecture] = m.lecture;
    m.verrous[kAccesEcriture] = m.ecriture;
    // A share nibble that combines flags, such as 0x30, falls to default and is rejected.
    switch (partage) {
        case 0:
        case fmShareExclusive:
            m.verrous[kInterditLecture] = m.verrous[kInterditEcriture] = true;
            break;
        case fmShareDenyWrite:
            m.verrous[kInterditEcriture] = true;
            break;
        case fmShareDenyNone:
            break;
        case fmShareNoLock:
            if (m.creer || m.ecriture) return false;
            // With fmShareNoLock no lock is set at all, so PrendreVerrous neither takes nor checks
            // anything.
            m.verrous[kAccesLecture] = false;
            break;
        default:
            return false;
    }
    return true;
}

struct flock OctetVerrou(Verrou v, short type) {
    struct flock f {};
    f.l_type = type;
    f.l_whence = SEEK_SET;
    f.l_start = kPremierOctetVerrou + v;
    f.l_len = 1;
    return f;
}

// Publishes this opening's locks, then looks for another opening's lock that conflicts. Answers the empty
// text on success, else the reason of the failure.
std::string PrendreVerrous(int descripteur, const ModeDecode& m) {
    // Every lock is published before any check is made. Two openings racing each other therefore
    // each see the other's locks, and the worst outcome is that both fail.
    for (int v = 0; v < 4; ++v) {
        if (!m.verrous[v]) continue;
        struct flock f = OctetVerrou(static_cast<Verrou>(v), F_RDLCK);
        if (fcntl(descripteur, F_OFD_SETLK, &f) == -1)
            return "verrou de partage refusé (" + TexteErreur(errno) + ")";
    }
    for (int v = 0; v < 4; ++v) {
        if (!m.verrous[v]) continue;
        // A would-be write lock conflicts with any lock that another opening holds on the byte.
        struct flock f = OctetVerrou(kConflit[v], F_WRLCK);
        // F_OFD_GETLK ignores locks held through this same open file description, so only other
        // openings are reported. l_type stays F_UNLCK when the conflicting byte is free.
        if (fcntl(descripteur, F_OFD_GETLK, &f) == -1)
            return "verrou de partage refusé (" + TexteErreur(errno) + ")";
        if (f.l_type != F_UNLCK) return "le fichier est ouvert ailleurs avec un partage qui l'interdit";
    }
    return {};
}

}  // namespace

bool CreerFichierSiAbsent(const std::string& nomFichier) {
    TPlaceFichier place;
    std::string refus;
    const int descripteur =
        OuvrirParChemin(nomFichier, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666, place, refus);
    if (descripteur >= 0) {
        ::close(descripteur);
        return true;
    }
    // O_EXCL makes the open fail with EEXIST when the file already exists; that case answers false
    // instead of raising.
    if (errno == EEXIST) return false;
    throw EFCreateError("Impossible de créer le fichier \"" + nomFichier +
                        "\" : " + (refus.empty() ? TexteErreur(errno) : refus));
}

TFileStream::TFileStream(const std::string& nomFichier, std::uint16_t mode) : nomFichier_(nomFichier) {
    ModeDecode m;
    const bool valide = DecoderMode(mode, m);
    // Throwing from the constructor skips the destructor, so echec must close the descriptor
    // itself. It raises EFCreateError for fmCreate and EFOpenError otherwise.
    auto echec = [&](const std::string& raison) {
        if (descripteur_ >= 0) ::close(descripteur_);
        descripteur_ = -1;
        const std::string texte =
            (m.creer ? "Impossible de créer le fichier \"" : "Impossible d'ouvrir le fichier \"") +
            nomFichier_ + "\" : " + raison;
        if (m.creer) throw EFCreateError(texte);
        throw EFOpenError(texte);
    };
    if (!valide) echec("mode d'ouverture invalide (" + std::to_string(mode) + ")");

    // Read locks need a descriptor open for reading, hence O_RDWR for every writing mode. A file read or
    // written is reached through trusted links only, never through another account's, and is never waited
    // on (chemin_fiable.h): a regular file, or for a writing mode a character device (a trace sent to
    // /dev/null).
    int drapeaux = (m.ecriture ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY;
    // There is no O_TRUNC here: the file is emptied only after the locks succeed.
    if (m.creer) drapeaux |= O_CREAT;
    {
        TPlaceFichier place;
        std::string refus;
        descripteur_ = OuvrirParChemin(nomFichier_, drapeaux, 0666, place, refus, m.ecriture);
        if (descripteur_ < 0) echec(refus.empty() ? TexteErreur(errno) : refus);
    }

    struct stat etat {};
    if (fstat(descripteur_, &etat) != 0) echec(TexteErreur(errno));
    // A directory can be opened read-only, so it is rejected here with the EISDIR text.
    if (S_ISDIR(etat.st_mode)) echec(TexteErreur(EISDIR));

    if (const std::string raison = PrendreVerrous(descripteur_, m); !raison.empty()) echec(raison);
    // Truncating after the locks means a file that another opening protects is never emptied.
    if (m.creer && ftruncate(descripteur_, 0) != 0) echec(TexteErreur(errno));

    // These flags are set only once everything has succeeded; before that, Read and Write would
    // refuse.
    lecture_ = m.lecture;
    ecriture_ = m.ecriture;
}

TFileStream::~TFileStream() {
    if (descripteur_ >= 0) ::close(descripteur_);
}

std::string TFileStream::DetailErreur() const {
    std::string texte = "fichier \"" + nomFichier_ + "\"";
    if (derniereErreur_ != 0) texte += " (" + TexteErreur(derniereErreur_) + ")";
    return texte;
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
    VerifierNombre(count);
    derniereErreur_ = 0;
    if (count == 0) return 0;
    if (!lecture_) {
        derniereErreur_ = EBADF;
        return 0;
    }
    auto* octets = static_cast<std::uint8_t*>(buffer);
    std::int64_t total = 0;
    // Each read call asks for at most 1 GiB. EINTR retries without counting anything, 0 means end
    // of file, and any other failure stops the loop with errno kept.
    while (total < count) {
        const ssize_t n = ::read(descripteur_, octets + total,
                                 static_cast<std::size_t>(std::min(count - total, kMorceauMax)));
        if (n > 0) {
            total += n;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            derniereErreur_ = errno;
            break;
        }
    }
    return total;
}

// A stream opened without write access answers 0 with EBADF, even though its descriptor is O_RDWR
// for fmOpenWrite.
std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
    VerifierNombre(count);
    derniereErreur_ = 0;
    if (count == 0) return 0;
    if (!ecriture_) {
        derniereErreur_ = EBADF;
        return 0;
    }
    const auto* octets = static_cast<const std::uint8_t*>(buffer);
    std::int64_t total = 0;
    while (total < count) {
        // PlaceDisque decides how many bytes this call may write; an answer of 0 is treated as a
        // full disk and recorded as ENOSPC.
        const std::size_t permis =
            PlaceDisque(static_cast<std::size_t>(std::min(count - total, kMorceauMax)));
        if (permis == 0) {
            derniereErreur_ = ENOSPC;
            break;
        }
        const ssize_t n = ::write(descripteur_, octets + total, permis);
        if (n > 0) {
            total += n;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            derniereErreur_ = errno;
            break;
        }
    }
    return total;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    int depuis = SEEK_SET;
    switch (origin) {
        case soBeginning:
            depuis = SEEK_SET;
            break;
        case soCurrent:
            depuis = SEEK_CUR;
            break;
        case soEnd:
            depuis = SEEK_END;
            break;
        default:
            throw EStreamError("Origine de déplacement inconnue : " +
                               std::to_string(static_cast<int>(origin)));
    }
    const off_t position = ::lseek(descripteur_, offset, depuis);
    if (position < 0) {
        const int erreur = errno;
        // The system error already goes into this message, so derniereErreur_ is cleared to keep
        // DetailErreur from adding a stale one.
        derniereErreur_ = 0;
        throw EStreamError(Message("Position de flux hors limites : " + std::to_string(offset) + " (" +
                                   TexteErreur(erreur) + ")"));
    }
    return position;
}

// fstat answers the size without moving the position, unlike the base class's seeks.
std::int64_t TFileStream::Size() {
    struct stat etat {};
    if (fstat(descripteur_, &etat) != 0)
        throw EStreamError(Message("Taille du flux illisible (" + TexteErreur(errno) + ")"));
    return etat.st_size;
}

void TFileStream::SetSize(std::int64_t size) {
    VerifierNombre(size);
    // The position is read before truncating because ftruncate does not move it; a position past
    // the new end is brought back to the end afterwards.
    const std::int64_t position = Seek(0, soCurrent);
    if (!ecriture_ || ftruncate(descripteur_, size) != 0) {
        derniereErreur_ = ecriture_ ? errno : EBADF;
        throw EWriteError(Message("Erreur d'écriture dans le flux"));
    }
    if (position > size) Seek(size, soBeginning);
}

}  // namespace plateforme
