/*
 * Reads a file's metadata with stat and access, following symbolic links. An empty name is refused
 * before any system call, and each function answers none or false on failure.
 */
#include "platform/files/etat_fichier.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace plateforme {

std::optional<std::int64_t> DateModificationFichier(const std::string& Nom) {
    struct stat etat {};
    if (Nom.empty() || ::stat(Nom.c_str(), &etat) != 0) return std::nullopt;
    return static_cast<std::int64_t>(etat.st_mtim.tv_sec);
}

std::optional<TProprietaireFichier> ProprietaireFichier(const std::string& Nom) {
    struct stat etat {};
    if (Nom.empty() || ::stat(Nom.c_str(), &etat) != 0) return std::nullopt;
    TProprietaireFichier proprietaire;
    proprietaire.Superutilisateur = etat.st_uid == 0;
    // getpwuid_r: the reentrant reader, with a buffer sized as the system advises.
    const long conseil = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> tampon(conseil > 0 ? static_cast<std::size_t>(conseil) : 16384);
    passwd compte{};
    passwd* trouve = nullptr;
    // Doubles the buffer while getpwuid_r answers ERANGE, starting from the advised size (or
    // 16384) and stopping at 1 MiB. Any other result ends the loop, and trouve stays null when no
    // account has that user number or the lookup failed, which leaves Compte empty.
    while (::getpwuid_r(etat.st_uid, &compte, tampon.data(), tampon.size(), &trouve) == ERANGE &&
           tampon.size() < (1u << 20))
        tampon.resize(tampon.size() * 2);
    if (trouve != nullptr) proprietaire.Compte = trouve->pw_name;
    return proprietaire;
}

bool LisibleEtModifiable(const std::string& Nom) {
    return !Nom.empty() && ::access(Nom.c_str(), R_OK | W_OK) == 0;
}

bool DossierOuvertEnEcriture(const std::string& Nom) {
    struct stat etat {};
    return !Nom.empty() && ::stat(Nom.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode) &&
           ::access(Nom.c_str(), W_OK | X_OK) == 0;
}

}  // namespace plateforme
