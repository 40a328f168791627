#include "foundation/system/domaine_hebdomadaire.h"

TV_DEFINIR_CLASSE(TMethodesDomaine, TClasseNonInstanciable)

namespace {

constexpr std::int32_t kDerniereSemaine = 52;
constexpr std::int32_t kDernierMembre = 255;

}  // namespace

std::int32_t TMethodesDomaine::Comparer(const TypeDomaineHebdomadaire& A,
                                        const TypeDomaineHebdomadaire& B) noexcept {
    for (std::int32_t semaine = kDerniereSemaine; semaine >= 0; --semaine) {
        const bool dansA = A.Contient(semaine);
        if (dansA != B.Contient(semaine)) return dansA ? -1 : 1;
    }
    return 0;
}

std::string TMethodesDomaine::EnChaineIntervalles(const std::bitset<256>& Ensemble, std::int32_t N) {
    const std::int32_t dernier = N > kDernierMembre ? kDernierMembre : N;
    std::string texte = "[";
    bool premier = true;
    std::int32_t n = 1;
    while (n <= dernier) {
        if (!Ensemble.test(static_cast<std::size_t>(n))) {
            ++n;
            continue;
        }
        const std::int32_t debut = n;
        while (n + 1 <= dernier && Ensemble.test(static_cast<std::size_t>(n + 1)))
            ++n;
        if (!premier) texte += ',';
        premier = false;
        texte += std::to_string(debut);
        if (n > debut) {
            texte += "..";
            texte += std::to_string(n);
        }
        ++n;
    }
    texte += ']';
    return texte;
}
