/*
 * Routes EntreeEnCours and TerminerSaisie to installed function pointers, falling back to answers
 * that report no entry open and nothing ended.
 */
#include "ui/lists/saisie_en_cours.h"

namespace {

bool AucuneEntree() { return false; }
bool AucuneFin(bool) { return false; }

TTestEntreeEnCours TestCourant = AucuneEntree;
TFinSaisieEnCours FinCourante = AucuneFin;

}  // namespace

bool EntreeEnCours() { return TestCourant(); }

bool TerminerSaisie(bool Annuler) { return FinCourante(Annuler); }

void InstallerSaisieEnCours(TTestEntreeEnCours Test, TFinSaisieEnCours Fin) {
    TestCourant = Test ? Test : AucuneEntree;
    FinCourante = Fin ? Fin : AucuneFin;
}
