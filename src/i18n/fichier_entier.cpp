#include "i18n/fichier_entier.h"

#include <fstream>
#include <sstream>

namespace detail {

std::optional<std::string> LireFichierEntier(const std::string& Chemin) {
    std::ifstream fichier(Chemin, std::ios::binary);
    if (!fichier) return std::nullopt;
    std::ostringstream contenu;
    contenu << fichier.rdbuf();
    if (fichier.bad()) return std::nullopt;
    return std::move(contenu).str();
}

}  // namespace detail
