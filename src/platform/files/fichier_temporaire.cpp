/*
 * Copies the model into a writable buffer, lets mkostemp make the file, closes its descriptor and
 * answers the name it wrote.
 */
#include "platform/files/fichier_temporaire.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace plateforme {

std::string CreerFichierTemporaire(const std::string& Modele, std::string& Erreur) {
    // mkostemp rewrites the six X in place, so it needs this mutable copy ending in a NUL.
    std::vector<char> nom(Modele.begin(), Modele.end());
    nom.push_back('\0');
    const int fd = ::mkostemp(nom.data(), O_CLOEXEC);
    if (fd < 0) {
        Erreur = std::error_code(errno, std::generic_category()).message();
        return {};
    }
    ::close(fd);
    return std::string(nom.data());
}

std::string DossierTemporaire() {
    const char* dossier = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return dossier != nullptr && *dossier != '\0' ? std::string(dossier) : std::string("/tmp");
}

}  // namespace plateforme
