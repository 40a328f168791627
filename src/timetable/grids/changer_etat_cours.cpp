/*
 * Sets the new state and the not-placed place on the current course row. A placed course is first
 * narrowed to the asked weeks and split over them. The row is then written twice: after the state
 * change, and again after the parent's state is recomputed from its children.
 */
#include "timetable/grids/changer_etat_cours.h"

#include "dataengines/xi/xi.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/split/compactage_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/references_reseau.h"

namespace {

// Writes the current row and records a replication change for the courses table; when the write
// fails, nothing is recorded and false is returned.
bool MettreAJourCours() {
    if (!XiModifier(VelCours::Table)) return false;
    NoterChangementReplique(GM_Modification, kIndiceTableCours);
    return true;
}

}  // namespace

bool ChangerEtatCours(TypeEtatCours NouvelEtat, const TypeDomaineHebdomadaire& Semaines,
                      const TypeDomaineHebdomadaire& SemainesReference) {
    return ChangerEtatCours(NouvelEtat, Semaines, SemainesReference, &FractionnerCoursCourant);
}

bool ChangerEtatCours(TypeEtatCours NouvelEtat, const TypeDomaineHebdomadaire& Semaines,
                      const TypeDomaineHebdomadaire& SemainesReference,
                      const TFractionnementCours& Fractionner) {
    if (VelCours::Table == nullptr) return false;
    const std::uint32_t numero = XiNumeroCourant(VelCours::Table);
    if (numero == 0 || !XiLireNumero(VelCours::Table, numero)) return false;
    // Only a placed course is narrowed and split: Domaine 1-6 asked with weeks 1-3 gives S = 1-3,
    // and the split is asked for 3 weeks.
    const bool retrait = EstEtatPlace(LigneCours()->Etat);
    if (!retrait) {
        if (LigneCours()->Etat == NouvelEtat) return false;
    } else {
        const TypeDomaineHebdomadaire s = Semaines * LigneCours()->Domaine;
        if (s.EstVide()) return false;
        TGardeCompactage maintien;
        const bool fractionne = Fractionner(s, NombreSemainesDomaine(s), SemainesReference);
        // A failed split may leave another row current, so reading the number again puts the whole
        // course back under the row.
        if (!fractionne) XiLireNumero(VelCours::Table, numero);
        LigneCours()->Domaine = LigneCours()->SemainesAuChoix != 0 ? TypeDomaineHebdomadaire{} : s;
    }
    LigneCours()->Etat = NouvelEtat;
    LigneCours()->Place = PlacesParSemaine();
    MettreAJourCours();
    XiModifier(VelCours::Table);
    EtatParentDepuisEnfants();
    MettreAJourCours();
    if (retrait && LigneCours()->SemainesAuChoix != 0 && LigneCours()->ModeCours != 2)
        MettreAJourDomainesPotentielsEnfants();
    return true;
}
