#include "foundation/containers/arrays/valeur_hebdomadaire.h"

#include "foundation/containers/ensemble_erreur.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfValeurHebdomadaire, TCustomArray)

namespace {

// The slot of week Semaine. A week outside the year would make a write grow the array past its 52 slots.
std::int32_t PlaceSemaine(std::uint8_t Semaine) {
    if (Semaine < 1 || Semaine > TFixedArrayOfValeurHebdomadaire::NombreSemaines) throw ERangeError();
    return std::int32_t{Semaine} - 1;
}

}  // namespace

TFixedArrayOfValeurHebdomadaire::TFixedArrayOfValeurHebdomadaire()
    : TTemplateFixedArray(NombreSemaines, false, false) {}

std::int32_t TFixedArrayOfValeurHebdomadaire::LireSemaine(std::uint8_t Semaine) {
    return LirePlace(PlaceSemaine(Semaine));
}

void TFixedArrayOfValeurHebdomadaire::EcrireSemaine(std::uint8_t Semaine, std::int32_t Valeur) {
    EcrirePlace(Valeur, PlaceSemaine(Semaine));
}

void TFixedArrayOfValeurHebdomadaire::AffecterDomaine(std::int32_t Valeur,
                                                      const TypeDomaineHebdomadaire& Domaine) {
    for (std::int32_t semaine = 1; semaine <= NombreSemaines; ++semaine)
        EcrirePlace(Domaine.Contient(semaine) ? Valeur : 0, semaine - 1);
}

void TFixedArrayOfValeurHebdomadaire::DomaineValeursPositives(const TypeDomaineHebdomadaire& Domaine,
                                                              TypeDomaineHebdomadaire& Resultat) {
    // Built aside: Resultat may be Domaine itself.
    TypeDomaineHebdomadaire positives;
    for (std::int32_t semaine = 1; semaine <= NombreSemaines; ++semaine)
        if (Domaine.Contient(semaine) && LirePlace(semaine - 1) > 0) positives.Inclure(semaine);
    Resultat = positives;
}

void InitialiserModuleValeurHebdomadaire() {
    EnregistrerClasse(TFixedArrayOfValeurHebdomadaire::Classe());
}
