/*
 * Implements the static week-set routines that work beside TypeDomaineHebdomadaire. Each routine
 * reads weeks through Contient and builds its results through Inclure, without touching the bytes
 * directly. Comparer walks from week 52 down to week 0, while the other week routines walk 1 to
 * 52, so bits 53 to 55 are never read and week 0 is read only by Comparer. EnveloppeDomaine is
 * built on PremiereSemaine and DerniereSemaine. EnChaineIntervalles works on the wider 256-member
 * form that Elargir produces.
 */
#include "foundation/system/domaine_hebdomadaire.h"

TV_DEFINIR_CLASSE(TMethodesDomaine, TClasseNonInstanciable)

namespace {

// Highest real week; every loop stops here, so the stored bits 53 to 55 are never visited.
constexpr std::int32_t kDerniereSemaine = 52;
// Highest index of a std::bitset<256>; clamping N to it keeps every test() call within range.
constexpr std::int32_t kDernierMembre = 255;

}  // namespace

std::int32_t TMethodesDomaine::Comparer(const TypeDomaineHebdomadaire& A,
                                        const TypeDomaineHebdomadaire& B) noexcept {
    // Walking downward makes the first difference found the highest one. For {1,2,40} against
    // {3,4,39,40}, the first difference is at 39, held only by B, so the answer is 1. Week 0 comes
    // last and decides only when weeks 1 to 52 all agree.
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
    // Starting at 1 means member 0 is never looked at.
    std::int32_t n = 1;
    while (n <= dernier) {
        if (!Ensemble.test(static_cast<std::size_t>(n))) {
            ++n;
            continue;
        }
        const std::int32_t debut = n;
        // Extends the run while the next member is present and not past dernier. For {4,5,6},
        // debut is 4 and n stops at 6, giving "4..6".
        while (n + 1 <= dernier && Ensemble.test(static_cast<std::size_t>(n + 1)))
            ++n;
        if (!premier) texte += ',';
        premier = false;
        texte += std::to_string(debut);
        if (n > debut) {
            texte += "..";
            texte += std::to_string(n);
        }
        // Steps past the run's last member, which is known to be set, so the next test is on a new
        // index.
        ++n;
    }
    texte += ']';
    return texte;
}

void TMethodesDomaine::EnveloppeDomaine(TypeDomaineHebdomadaire& Ensemble) noexcept {
    const std::int32_t premiere = PremiereSemaine(Ensemble);
    const std::int32_t derniere = DerniereSemaine(Ensemble);
    // Resetting before filling also drops week 0 and weeks 53 to 55.
    Ensemble = TypeDomaineHebdomadaire{};
    // premiere is 0 only when no week 1 to 52 is present; derniere is then 0 too, and the reset
    // set is the answer.
    if (premiere == 0) return;
    for (std::int32_t semaine = premiere; semaine <= derniere; ++semaine)
        Ensemble.Inclure(semaine);
}

std::int32_t TMethodesDomaine::PremiereSemaine(const TypeDomaineHebdomadaire& Ensemble) noexcept {
    for (std::int32_t semaine = 1; semaine <= kDerniereSemaine; ++semaine)
        if (Ensemble.Contient(semaine)) return semaine;
    return 0;
}

std::int32_t TMethodesDomaine::DerniereSemaine(const TypeDomaineHebdomadaire& Ensemble) noexcept {
    for (std::int32_t semaine = kDerniereSemaine; semaine >= 1; --semaine)
        if (Ensemble.Contient(semaine)) return semaine;
    return 0;
}

std::int32_t TMethodesDomaine::NombreSemaines(const TypeDomaineHebdomadaire& Ensemble) noexcept {
    std::int32_t nombre = 0;
    for (std::int32_t semaine = 1; semaine <= kDerniereSemaine; ++semaine)
        if (Ensemble.Contient(semaine)) ++nombre;
    return nombre;
}

TypeDomaineHebdomadaire TMethodesDomaine::PremieresSemaines(const TypeDomaineHebdomadaire& Ensemble,
                                                            std::int32_t N) noexcept {
    TypeDomaineHebdomadaire resultat;
    // Each taken week decrements N, so the scan ends once N reaches 0; with N <= 0 nothing is
    // taken.
    for (std::int32_t semaine = 1; semaine <= kDerniereSemaine && N > 0; ++semaine)
        if (Ensemble.Contient(semaine)) {
            resultat.Inclure(semaine);
            --N;
        }
    return resultat;
}

std::string TMethodesDomaine::EnChaineBinaire(const TypeDomaineHebdomadaire& Ensemble) {
    std::string texte(kDerniereSemaine, '0');
    for (std::int32_t semaine = 1; semaine <= kDerniereSemaine; ++semaine)
        if (Ensemble.Contient(semaine)) texte[static_cast<std::size_t>(semaine - 1)] = '1';
    return texte;
}
