/*
 * Declares the eight keys of the courses table over the fields of its current-row buffer, installs
 * the unit's routines, and gives lookups, new-course defaults and state helpers around that
 * buffer. Creer first builds the table through the shared unit routines and then defines the keys,
 * so the keys exist before any row is read. InstallerUnitesCours puts the five routines at the
 * courses' index and registers the after-load pass that revalidates course places. The functions
 * without a row argument work on the row LigneCours returns.
 */
#include "timetable/courses/vel_cours.h"

#include <cstring>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/base/vel_ouver.h"
#include "timetable/calendar/ponderations.h"
#include "timetable/courses/net_cours.h"
#include "timetable/courses/passe_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/curricula/vel_typologie_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/unite_ligne.h"
#include "timetable/sites/sites.h"

namespace {

// Each key field is bound to the address of a field in the current-row buffer, so the keys compare
// whatever that buffer holds. The count given to XiDefinirCle equals the number of fields declared
// after it, and each size equals the field's type: 1 for a byte and 4 for a 32-bit value.
void DefinirCles() {
    TypeTableXi t = VelCours::Table;
    TypeArticleCours* l = VelCours::Ligne();
    // Field numbers run from 1 in the order of comparison, so the marks are compared first and
    // ValeurCours1 last.
    XiDefinirCle(t, kCleCoursMarques, 6, false);
    XiDefinirChampCle(t, kCleCoursMarques, 1, &l->Marque3, 1, ComparerOctetInverse);
    XiDefinirChampCle(t, kCleCoursMarques, 2, &l->Marque1, 1, ComparerOctetInverse);
    XiDefinirChampCle(t, kCleCoursMarques, 3, &l->Marque2, 1, ComparerOctetInverse);
    XiDefinirChampCle(t, kCleCoursMarques, 4, &l->Etat, 1, ComparerOctet);
    XiDefinirChampCle(t, kCleCoursMarques, 5, &l->Genre, 1, ComparerOctet);
    XiDefinirChampCle(t, kCleCoursMarques, 6, &l->ValeurCours1, 4, ComparerLongInt);

    XiDefinirCle(t, kCleCoursMatiere, 1, false);
    XiDefinirChampCle(t, kCleCoursMatiere, 1, &l->Matiere, 4, ComparerCardinal);

    XiDefinirCle(t, kCleCoursCles, 9, false);
    XiDefinirChampCle(t, kCleCoursCles, 1, &l->Marque3, 1, ComparerOctetInverse);
    XiDefinirChampCle(t, kCleCoursCles, 2, &l->Marque1, 1, ComparerOctetInverse);
    XiDefinirChampCle(t, kCleCoursCles, 3, &l->Marque2, 1, ComparerOctetInverse);
    XiDefinirChampCle(t, kCleCoursCles, 4, &l->CleCours1, 4, ComparerLongInt);
    XiDefinirChampCle(t, kCleCoursCles, 5, &l->CleCours2, 4, ComparerLongInt);
    XiDefinirChampCle(t, kCleCoursCles, 6, &l->CleCours3, 4, ComparerLongInt);
    XiDefinirChampCle(t, kCleCoursCles, 7, &l->Genre, 1, ComparerOctet);
    XiDefinirChampCle(t, kCleCoursCles, 8, &l->CleCours4, 4, ComparerLongInt);
    XiDefinirChampCle(t, kCleCoursCles, 9, &l->CleCours5, 4, ComparerLongInt);

    XiDefinirCle(t, kCleCoursNumero, 1, false);
    XiDefinirChampCle(t, kCleCoursNumero, 1, &l->Numero, 4, ComparerLongInt);

    XiDefinirCle(t, kCleCoursPlace, 3, false);
    XiDefinirChampCle(t, kCleCoursPlace, 1, &l->Marque3, 1, ComparerOctetInverse);
    XiDefinirChampCle(t, kCleCoursPlace, 2, &l->Marque2, 1, ComparerOctetInverse);
    XiDefinirChampCle(t, kCleCoursPlace, 3, &l->Place, 4, ComparerCardinal);

    XiDefinirCle(t, kCleCoursModificateur, 1, false);
    // The text fields are compared over the whole short-text size, its length byte included.
    XiDefinirChampCle(t, kCleCoursModificateur, 1, &l->CodeModificateur, TTexteCourt<3>::Taille,
                      ComparerChaineCourte);

    XiDefinirCle(t, kCleCoursGenre, 1, false);
    XiDefinirChampCle(t, kCleCoursGenre, 1, &l->Genre, 1, ComparerOctet);

    XiDefinirCle(t, kCleCoursProtection, 2, false);
    XiDefinirChampCle(t, kCleCoursProtection, 1, &l->CodeProtection, TTexteCourt<3>::Taille,
                      ComparerChaineCourte);
    XiDefinirChampCle(t, kCleCoursProtection, 2, &l->Protege, 1, ComparerOctet);
}

using R = TRoutinesUnite<VelCours, TypeArticleCours, kIndiceTableCours>;

}  // namespace

void VelCours::Creer() {
    // The keys need the table that R::Creer makes, so they are defined after it.
    R::Creer();
    DefinirCles();
}

bool VelCours::ApresChargement() {
    // The table is reset only when a reset is permitted, and the function answers false in both
    // cases.
    if (!ReinitialisationPermise()) return false;
    ReinitialiserTableCours();
    return false;
}

bool ChercherCoursParNumero(std::uint32_t NumeroReseau) {
    return VelCours::TrouverParNumero(NumeroReseau);
}

// Both do nothing before the table exists, so calling them then has no effect.
void SauverCoursCourant() {
    if (VelCours::Table != nullptr) XiSauverPointeur(VelCours::Table);
}

void RestaurerCoursCourant() {
    if (VelCours::Table != nullptr) XiRestaurerPointeur(VelCours::Table);
}

// The three lookups below read without moving the current course.
std::uint32_t NumeroCours(std::uint32_t NumeroReseau) {
    // Network number 0 stands for no course and answers record 0 without a search.
    if (NumeroReseau == 0) return 0;
    // A zeroed key image with only Numero set is searched on the Numero key through the row
    // reader, which leaves the current row in place.
    TypeArticleCours image{};
    image.Numero = static_cast<std::int32_t>(NumeroReseau);
    return VelCours::Lecteur().Premiere(kCleCoursNumero, image).Numero;
}

std::uint32_t NumeroReseauCours(std::uint32_t Enregistrement) {
    // Record numbers that have no row answer 0.
    const TypeArticleCours* l = VelCours::Lecteur().Ligne(Enregistrement);
    return l != nullptr ? static_cast<std::uint32_t>(l->Numero) : 0;
}

bool CoursExiste(std::uint32_t Enregistrement) {
    return VelCours::Lecteur().Ligne(Enregistrement) != nullptr;
}

void ReinitialiserCours() {
    // Without a table there is no buffer, and nothing is done.
    if (LigneCours() != nullptr) DefautsNouveauCours(*LigneCours());
}

void DefautsNouveauCours(TypeArticleCours& Ligne) {
    // The memset inside the base defaults would clear these two references, so they are set after
    // it.
    DefautsNouveauCoursSansReferences(Ligne);
    Ligne.Ponderation1 = NumeroPonderationNeutre();
    Ligne.Typologie = TypologieParDefaut();
}

void DefautsNouveauCoursSansReferences(TypeArticleCours& Ligne) {
    TypeArticleCours* l = &Ligne;
    // The whole row is zeroed first, so every field not set below, such as Duree, the week sets,
    // the texts and the stamps, starts at 0.
    std::memset(static_cast<void*>(l), 0, sizeof(TypeArticleCours));
    l->Genre = GC_Simple;
    l->Etat = EC_Nouveau;
    l->Place = PlacesParSemaine();
    l->Marque2 = 1;
    l->Marque3 = 1;
    l->ModeCours = 0;
    l->Matiere = 1;
    l->Protege = 0;
    l->Site = TSites::SiteIndefini;
    l->Transitoire = 0;
}

TypeDomaineHebdomadaire DomaineEffectifCours(const TypeArticleCours& Cours) {
    // For example, state 5 answers Domaine and state 3, a new course, answers DomainePotentiel.
    return EstEtatPlace(Cours.Etat) ? Cours.Domaine : Cours.DomainePotentiel;
}

TypeDomaineHebdomadaire DomaineEffectifCours() {
    const TypeArticleCours* l = LigneCours();
    // Without a current row the empty week set is returned.
    return l != nullptr ? DomaineEffectifCours(*l) : TypeDomaineHebdomadaire{};
}

std::int32_t RangEtatCours(TypeEtatCours Etat) {
    // State 0 ranks highest at 6, so combining it with any state answers 0. State 4 ranks lowest
    // of 0..5 at 1.
    static constexpr std::int32_t kRangs[6] = {6, 2, 4, 5, 1, 3};
    // States 6 and above rank 0, which is below every listed state.
    return Etat < 6 ? kRangs[Etat] : 0;
}

TypeEtatCours CombinerEtatsCours(TypeEtatCours a, TypeEtatCours b) {
    // On equal ranks b wins, so two states that are both out of range answer b.
    return RangEtatCours(a) > RangEtatCours(b) ? a : b;
}

std::uint32_t SiteDuCours() {
    const TypeArticleCours* l = LigneCours();
    return l != nullptr ? l->Site : TSites::SiteIndefini;
}

void InstallerUnitesCours() {
    // Whatever routines were held at the courses' index are overwritten.
    RoutinesTables()[VelCours::IndiceTable] =
        TRoutinesTable{&VelCours::Declarer, &VelCours::Creer, &VelCours::Liberer, &SauverCoursCourant,
                       &RestaurerCoursCourant};
    DefinirPasseApresChargement(&RevaliderPlacesCoursApresChargement);
}
