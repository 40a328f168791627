/*
 * Connects a base's control file to the preferences codec. Reading collects the parameters section
 * into memory in chunks of up to 4096 bytes before decoding it. Writing encodes the whole block
 * first, so its size can be checked against the limit before any byte goes out.
 */
#include "timetable/parameters/controle_base_parametres.h"

#include <algorithm>
#include <vector>

#include "timetable/parameters/preferences.h"

TV_DEFINIR_CLASSE(TVelNetControleBaseAvecParametres, TVelNetControleBase)

TErreur* LireSectionPreferences(TNetControleBase& Controle, IFormatter* Formatter, int32_t Limite) {
    std::vector<uint8_t> bloc;
    uint8_t tampon[4096];
    // The loop stops at Limite bytes or at the first short read, so a section that ends early is
    // decoded from what arrived. A Limite of zero or less reads nothing at all.
    while (static_cast<int64_t>(bloc.size()) < Limite) {
        const int32_t voulus = static_cast<int32_t>(
            std::min<int64_t>(sizeof tampon, Limite - static_cast<int64_t>(bloc.size())));
        const int32_t lus = Formatter->Lire(tampon, voulus);
        if (lus > 0) bloc.insert(bloc.end(), tampon, tampon + lus);
        if (lus < voulus) break;
    }
    TNetBase* base = Controle.GetBase();
    // The loading state is removed only if this call added it, so a read made during an ongoing
    // load leaves EB_Chargement set.
    const bool avait = base != nullptr && base->AEtat(EB_Chargement);
    if (base != nullptr) base->AjouterEtat(EB_Chargement);
    LirePreferences(bloc.data(), bloc.size(), base, Controle.GetNomFichier());
    if (base != nullptr && !avait) base->RetirerEtat(EB_Chargement);
    return nullptr;
}

TErreur* EcrireSectionPreferences(TNetControleBase& Controle, IFormatter* Formatter, int32_t Limite) {
    const std::vector<uint8_t> bloc = EcrirePreferences(Controle.GetBase());
    const auto taille = static_cast<int32_t>(bloc.size());
    // A block larger than Limite is refused before the formatter is called.
    if (taille > Limite || Formatter->Ecrire(bloc.data(), taille) != taille)
        return TErreur::Creer("EcrireParametres " + Controle.GetNomFichier() + " : Erreur écriture");
    return nullptr;
}
