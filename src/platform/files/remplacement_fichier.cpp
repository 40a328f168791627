#include "platform/files/remplacement_fichier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "platform/files/place_disque.h"
#include "platform/streams/flux_erreurs.h"

namespace plateforme {

namespace {

std::string TexteRaison(int erreur) {
    return std::error_code(erreur, std::generic_category()).message();
}

std::string DossierDe(const std::string& nom) {
    const std::size_t barre = nom.rfind('/');
    if (barre == std::string::npos) return ".";
    if (barre == 0) return "/";
    return nom.substr(0, barre);
}

// Creates the new file beside Nom; answers its descriptor, or -1 with errno set.
int CreerTemporaire(const std::string& nom, std::string& temporaire) {
    static std::atomic<unsigned> compteur{0};
    const std::size_t barre = nom.rfind('/');
    const std::string debut = barre == std::string::npos ? std::string() : nom.substr(0, barre + 1);
    const std::string fichier = barre == std::string::npos ? nom : nom.substr(barre + 1);
    for (int essai = 0; essai < 100; ++essai) {
        temporaire = debut + "." + fichier + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(compteur.fetch_add(1)) + ".tmp";
        int fd = -1;
        do {
            fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes every byte; answers 0 or the errno of the failure.
int EcrireContenu(int fd, std::string_view octets) {
    while (!octets.empty()) {
        const std::size_t permis = PlaceDisque(octets.size());
        if (permis == 0) return ENOSPC;
        const ssize_t n = ::write(fd, octets.data(), permis);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

void SynchroniserDossier(const std::string& dossier) {
    const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void RemplacerFichier(const std::string& Nom, std::string_view Contenu) {
    const std::string garde = " ; l'ancien contenu est gardé";
    std::string temporaire;
    const int fd = CreerTemporaire(Nom, temporaire);
    if (fd < 0)
        throw EFCreateError("Impossible de créer le fichier \"" + Nom + "\" : " + TexteRaison(errno) + garde);
    int erreur = 0;
    struct stat ancien {};
    if (::stat(Nom.c_str(), &ancien) == 0 && S_ISREG(ancien.st_mode) &&
        ::fchmod(fd, ancien.st_mode & 07777) != 0)
        erreur = errno;
    if (erreur == 0) erreur = EcrireContenu(fd, Contenu);
    if (erreur == 0 && ::fsync(fd) != 0) erreur = errno;
    if (::close(fd) != 0 && erreur == 0) erreur = errno;
    if (erreur == 0 && ::rename(temporaire.c_str(), Nom.c_str()) != 0) erreur = errno;
    if (erreur != 0) {
        ::unlink(temporaire.c_str());
        throw EWriteError("Impossible d'écrire le fichier \"" + Nom + "\" : " + TexteRaison(erreur) + garde);
    }
    SynchroniserDossier(DossierDe(Nom));
}

}  // namespace plateforme
